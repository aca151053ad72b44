// Verifying a written radio byte for byte: a block the radio acknowledged
// but did not keep is caught wherever it lies, and named by the field that
// lives there.
#include <gtest/gtest.h>

#include <random>

#include "LinkHarness.h"
#include "TestSupport.h"
#include "app/Defaults.h"
#include "channels/ChannelTable.h"
#include "link/ImageCompare.h"

using namespace pz;
using pz::test::FakePort;
using pz::test::FakeTimer;
using pz::test::Pump;

namespace {

struct VerifyBytesTest : ::testing::Test {
    pz::test::SessionFixture f{"245 - 245.9875 MHz"};
    sim::RadioSim radio;
    FakePort port{radio};
    FakeTimer timer;
    TransferController t{f.s, port, timer};

    void SetUp() override { NewDocument(f.s); }
    // Writes the document, reads the radio back; the differences between the
    // bytes sent and the bytes the radio holds.
    std::vector<ImageDifference> WriteAndVerify() {
        t.announceSuccess = false;
        EXPECT_TRUE(t.BeginWrite());
        t.Run();
        Pump(t, port, timer);
        EXPECT_TRUE(t.LastSucceeded());
        const RadioBytes sent = t.LastBytes();
        EXPECT_TRUE(t.BeginVerify());
        t.Run();
        Pump(t, port, timer);
        EXPECT_TRUE(t.LastSucceeded());
        return CompareRadioBytes(sent, t.LastBytes());
    }
    // The radio's memory before the write: unlike anything a write sends.
    void FillRadio(uint8_t seed) {
        for (std::size_t a = 0; a < kRadioImageSize; ++a)
            radio.Memory[a] = static_cast<uint8_t>(seed + a * 7);
    }
    std::vector<std::string> Names(const std::vector<ImageDifference>& d) {
        std::vector<std::string> names;
        for (const auto& x : d)
            names.push_back(x.Where);
        return names;
    }
};

} // namespace

TEST_F(VerifyBytesTest, ALostBlockIsCaughtWhereverItLies) {
    SetChannelCell(f.s, 5, kColRxFreq, "245.1");
    for (int block = 0; block < kRadioImageSize; block += 16) {
        FillRadio(static_cast<uint8_t>(block));
        radio.faults.LoseWriteAt = block;
        const auto differences = WriteAndVerify();
        ASSERT_FALSE(differences.empty()) << "block " << block;
        for (const auto& d : differences) { // each names a field or filler the block holds
            EXPECT_GE(d.Last, block) << d.Where;
            EXPECT_LT(d.First, block + 16) << d.Where;
        }
    }
    radio.faults.LoseWriteAt = -1;
    EXPECT_TRUE(WriteAndVerify().empty());
}

TEST_F(VerifyBytesTest, DifferencesAreNamedByFieldOrAddress) {
    SetChannelCell(f.s, 5, kColRxFreq, "245.1");
    SetChannelCell(f.s, 5, kColIdCode, "123");
    ASSERT_TRUE(WriteAndVerify().empty());
    RadioBytes sent = t.LastBytes(), read = sent;
    read.Image[0x1228] ^= 0x01;              // the second test frequency
    read.Image[0x0840 + 16 * 4 + 1] ^= 0x10; // channel 5's ID code
    read.Image[16 * 4 + 7] ^= 0x04;          // channel 5's busy lock bits
    read.Image[16 * 4 + 7] ^= 0x80;          // and its receive tone's inversion bit
    read.Image[0x0800] ^= 0x10;              // channel 5 present
    read.Image[0x12E4] ^= 0xFF;              // filler
    read.Image[0x12E5] ^= 0xFF;
    read.Image[0x1050] ^= 0x01;     // the current FM frequency
    read.Image[0x1200 + 8] ^= 0x01; // the time-out timer
    const auto d = CompareRadioBytes(sent, read);
    EXPECT_EQ(Names(d), (std::vector<std::string>{"Channels[5].RxTone", "Channels[5].BusyLock", "Channels[5]",
                                                  "Channels[5].IdCode", "FmCurrentFreq", "OptFeatures.Tot",
                                                  "TestFreqs.2", "0x12E4..0x12E5"}));
    const std::string text = ImageDifferencesText(d);
    EXPECT_NE(text.find("TestFreqs.2 (0x1228..0x122F): \""), std::string::npos) << text;
    EXPECT_NE(text.find("0x12E4..0x12E5: \"FF FF\" -> \"00 00\""), std::string::npos) << text;
}

// Random documents, each written to a radio of random memory that loses one
// random block: every such write fails its verify.
TEST_F(VerifyBytesTest, RandomDocumentsAndLostBlocks) {
    std::mt19937 rng(19);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int run = 0; run < 40; ++run) {
        NewDocument(f.s);
        for (int i = pick(0, 20); i > 0; --i) {
            const int n = pick(1, 128);
            SetChannelCell(f.s, n, kColRxFreq, "245." + std::to_string(pick(0, 9875)));
            SetChannelCell(f.s, n, kColTxTone, std::to_string(pick(0, 282)));
            SetChannelCell(f.s, n, kColIdCode, std::to_string(pick(0, 99999)));
        }
        SetField(f.s.doc.CodePlug.TestFreqs[static_cast<std::size_t>(pick(0, 10))].Freq1,
                 "245" + std::to_string(pick(10000, 98750)));
        for (int a = 0; a < kRadioImageSize; ++a)
            radio.Memory[static_cast<std::size_t>(a)] = static_cast<uint8_t>(pick(0, 255));
        const int lost = 16 * pick(0, kRadioImageSize / 16 - 1);
        radio.faults.LoseWriteAt = lost;
        const auto differences = WriteAndVerify();
        EXPECT_FALSE(differences.empty()) << "run " << run << " lost block " << lost;
    }
}
