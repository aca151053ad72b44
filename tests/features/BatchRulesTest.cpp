/*
 * Checks the batch-edit input rules and ApplyBatch on a fresh 400 - 470 MHz document. Each test
 * starts from DefaultBatchRequest with every attribute unselected, selects the attributes and a
 * channel range it needs, and applies. Apply always passes a random source returning 0.999, so a
 * random tone pick repeats run after run. Ch and Rx read the result back, with null or "-" meaning
 * the channel does not exist.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/Defaults.h"
#include "channels/ChannelTable.h"
#include "features/BatchRules.h"

using namespace pz;
using pz::test::SessionFixture;

namespace {

struct BatchTest : ::testing::Test {
    SessionFixture f{"400 - 470 MHz"};
    BatchRequest r;
    void SetUp() override {
        NewDocument(f.s);
        r = DefaultBatchRequest(f.s);
        r.Selected.fill(false);
    }
    void Range(int from, int to) {
        r.AllChannels = false;
        r.From = std::to_string(from);
        r.To = std::to_string(to);
    }
    void Apply() {
        ApplyBatch(f.s, r, [] { return 0.999; });
    }
    const ChannelRecord* Ch(int n) {
        const int slot = FindChannel(f.s.doc.CodePlug, n);
        return slot < 0 ? nullptr : &f.s.doc.CodePlug.Channels[slot];
    }
    std::string Rx(int n) { return Ch(n) ? FieldValue(Ch(n)->RxFreq) : "-"; }
};

} // namespace

// A 7 kHz step becomes 5. A frequency off the raster such as 438.003 snaps to 438.0, while
// 438.00625 stays. A free step prints with five decimals and a non-number gives 0. The range box
// clamps to 1..128 and drops decimals.
TEST(BatchInputRules, RastersAndDefaults) {
    Band band;
    band.BandText = "400 - 470 MHz";
    band.BandLow = 400;
    band.BandHigh = 470;
    EXPECT_EQ(StepData("7"), "5");
    EXPECT_EQ(StepData("6.25"), "6.25");
    EXPECT_EQ(StepData("12.5"), "12.5");
    EXPECT_DOUBLE_EQ(StepDataFre(band, 438.003), 438.0);
    EXPECT_DOUBLE_EQ(StepDataFre(band, 438.00625), 438.00625);
    EXPECT_EQ(StepDataFree("5.003"), "5.00000");
    EXPECT_EQ(StepDataFree("x"), "0.00000");
    EXPECT_EQ(DefaultData("x", "0"), "0");
    EXPECT_EQ(RangeBoxValue("300"), "128");
    EXPECT_EQ(RangeBoxValue("0"), "1");
    EXPECT_EQ(RangeBoxValue("x"), "1");
    EXPECT_EQ(RangeBoxValue("5.7"), "5");
}

TEST_F(BatchTest, ReceiveFrequenciesCreateTheChannelsOfTheRange) {
    r.Selected[kBatchRx] = true;
    r.RxStart = "438";
    r.RxStep = "12.5";
    Range(5, 8);
    Apply();
    // Steps of 12.5 kHz from 438 give channel 6 438.0125 MHz, stored in 10 Hz units as 43801250.
    // Channel 9 is outside the range and is never created.
    EXPECT_EQ(Rx(5), "43800000");
    EXPECT_EQ(Rx(6), "43801250");
    EXPECT_EQ(Rx(7), "43802500");
    EXPECT_EQ(Rx(8), "43803750");
    EXPECT_EQ(Rx(9), "-");
    // A step of 7 kHz is corrected to 5; the other attributes skip missing channels.
    r.RxStep = "7";
    r.Selected[kBatchPower] = true;
    // Lists is indexed from kBatchPower, so the power choice is entry 0.
    r.Lists[kBatchPower - kBatchPower] = 0;
    Range(5, 6);
    Apply();
    // With the step cut to 5 kHz, channel 6 receives 438.005.
    EXPECT_EQ(Rx(6), "43800500");
    EXPECT_EQ(Ch(6)->TxPower, 0);
}

TEST_F(BatchTest, TransmitModes) {
    r.Selected[kBatchRx] = true;
    r.RxStart = "438";
    Range(1, 2);
    Apply();
    r.Selected[kBatchRx] = false;
    r.Selected[kBatchTx] = true;
    r.TxMode = BatchTxMode::Offset;
    r.TxOffset = "5";
    r.TxMinus = true;
    Apply();
    EXPECT_EQ(Ch(1)->TxOffsetDir, 1);
    // A 5 MHz offset downward is stored as 0500000 with direction 1.
    EXPECT_EQ(FieldValue(Ch(1)->TxOffset), "0500000");
    r.TxMode = BatchTxMode::Start;
    r.TxStart = "440";
    r.TxStep = "25";
    Apply();
    // Both channels receive 438.000. Channel 2 sends 440 plus one 25 kHz step, 440.025, which is
    // 2.025 MHz above: 0202500 with direction 2.
    EXPECT_EQ(Ch(2)->TxOffsetDir, 2);
    EXPECT_EQ(FieldValue(Ch(2)->TxOffset), "0202500");
    r.TxMode = BatchTxMode::Default;
    Apply();
    EXPECT_EQ(Ch(2)->TxOffsetDir, 0);
}

TEST_F(BatchTest, TonesWrapAndCopy) {
    r.Selected[kBatchRx] = r.Selected[kBatchRxTone] = r.Selected[kBatchTxTone] = true;
    r.RxStart = "438";
    // 282 is the last of 283 tone entries, so one step on wraps to 0.
    r.RxToneStart = 282;
    r.RxToneInterval = "1";
    r.TxToneSame = true;
    Range(1, 2);
    Apply();
    EXPECT_EQ(Ch(1)->RxTone, 282);
    EXPECT_EQ(Ch(2)->RxTone, 0) << "wraps to the first entry";
    EXPECT_EQ(Ch(2)->TxTone, 0) << "the same as the new decode tone";
    EXPECT_EQ(Ch(1)->TxTone, 282);
    r.RxToneRandom = true;
    Apply();
    // 0.999 of 283 entries falls on index 282.
    EXPECT_EQ(Ch(1)->RxTone, 282) << "0.999 of 283 entries";
}

TEST_F(BatchTest, NumberedNamesAndIdCodes) {
    r.Selected[kBatchRx] = r.Selected[kBatchName] = r.Selected[kBatchIdCode] = true;
    r.RxStart = "438";
    r.NameNumbered = true;
    r.NameText = "CH";
    r.NameStart = "98";
    r.NameStep = "1";
    // Start 7 is shorter than three digits and becomes 000. The interval 12345 is cut to 123, so
    // channel 2 gets 123.
    r.IdStart = "7";
    r.IdInterval = "12345";
    Range(1, 3);
    Apply();
    EXPECT_EQ(FieldValue(Ch(1)->Name), "CH98");
    EXPECT_EQ(FieldValue(Ch(3)->Name), "CH00") << "after 99 comes 00";
    EXPECT_EQ(FieldValue(Ch(1)->IdCode), "000") << "a start shorter than 3 becomes 000";
    EXPECT_EQ(FieldValue(Ch(2)->IdCode), "123") << "the step is cut to the start's length";
    r.NameStart = "00001";
    Apply();
    EXPECT_EQ(FieldValue(Ch(1)->Name), "00001") << "a five-digit number drops the text";
    // A text given in small letters makes names in capitals, numbered or fixed.
    r.NameText = "ab";
    r.NameStart = "1";
    Apply();
    EXPECT_EQ(FieldValue(Ch(2)->Name), "AB2");
    r.NameNumbered = false;
    Apply();
    EXPECT_EQ(FieldValue(Ch(3)->Name), "AB");
}

TEST_F(BatchTest, BusyLockLastAndDeleteOutsideKeepsTheVfo) {
    r.Selected[kBatchRx] = r.Selected[kBatchBusyLock] = true;
    r.RxStart = "438";
    r.Lists[kBatchBusyLock - kBatchPower] = 2;
    // All channels with receive selected creates every channel up to 128.
    r.AllChannels = true;
    Apply();
    EXPECT_EQ(Ch(1)->BusyLock, 1) << "no tone: busy lock 2 becomes 1";
    EXPECT_NE(Ch(128), nullptr);
    r.Selected.fill(false);
    Range(10, 20);
    // Channels outside 10 to 20 are deleted, except the VFO at 129.
    r.DeleteOutside = true;
    Apply();
    EXPECT_EQ(Ch(9), nullptr);
    EXPECT_NE(Ch(10), nullptr);
    EXPECT_EQ(Ch(21), nullptr);
    EXPECT_NE(Ch(129), nullptr) << "the VFO is never removed";
}
