/*
 * Tests how channel cells typed into the grid are stored. This covers frequency parsing and band
 * clamping, the transmit frequency and offset rules, tones and busy lock, names and ID codes,
 * deleting channels, and how option references and pickers follow the channel list. Each test
 * starts from a new document in the 400 - 470 MHz band and records the numbers of channels
 * announced as changed. Frequencies are checked through FieldValue, which gives the stored digits,
 * and through Tx, which formats the transmit frequency from the receive frequency, offset and
 * direction.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/Defaults.h"
#include "channels/ChannelFields.h"
#include "channels/ChannelTable.h"
#include "channels/GridText.h"
#include "codec/MessageIds.h"

using namespace pz;
using pz::test::SessionFixture;

namespace {

struct ChannelTest : ::testing::Test {
    SessionFixture f{"400 - 470 MHz"};
    std::vector<int> redrawn; // channels announced as changed
    ChangeNotifier::Subscription listening;
    void SetUp() override {
        NewDocument(f.s);
        listening = f.s.changes.Subscribe([this](const ChangeEvent& e) {
            if (e.What == Change::Channel) redrawn.push_back(e.Number);
        });
    }
    // Looks a channel up by its number rather than its slot; the EXPECT names the number when the
    // channel is absent.
    ChannelRecord& Ch(int number) {
        int slot = FindChannel(f.s.doc.CodePlug, number);
        EXPECT_GE(slot, 0) << "channel " << number;
        return f.s.doc.CodePlug.Channels[slot];
    }
    std::string Tx(int number) {
        const auto& c = Ch(number);
        return TxFreText(f.s.band(), FieldValue(c.RxFreq), FieldValue(c.TxOffset), c.TxOffsetDir, false, nullptr);
    }
    auto& Opt() { return f.s.doc.CodePlug.Features.OptFeatures; }
};

} // namespace

TEST_F(ChannelTest, TypingIntoAnEmptyRowCreatesASnappedChannel) {
    // 438.1234 comes back as 43812000. The new channel gets power 2, ID code "000" with a maximum
    // length of 10, no offset and no tones, and channel 7 is announced once.
    SetChannelCell(f.s, 7, kColRxFreq, "438.1234");
    const auto& c = Ch(7);
    EXPECT_EQ(FieldValue(c.RxFreq), "43812000");
    EXPECT_EQ(c.TxPower, 2);
    EXPECT_EQ(FieldValue(c.IdCode), "000");
    EXPECT_EQ(c.IdCode[3], '\0');
    EXPECT_EQ(c.IdCodeMaxLen, 10);
    EXPECT_EQ(c.TxOffsetDir, 0);
    EXPECT_EQ(FieldValue(c.TxOffset), "0000000");
    EXPECT_EQ(c.RxTone, 0);
    EXPECT_EQ(redrawn, std::vector<int>{7});
    EXPECT_TRUE(f.prompter.shown.empty());

    // Other columns of an empty row do nothing.
    SetChannelCell(f.s, 8, kColTxPower, "1");
    EXPECT_EQ(FindChannel(f.s.doc.CodePlug, 8), -1);
}

TEST_F(ChannelTest, MalformedOrOutOfBandFrequenciesTakeTheBandEdgeWith9021) {
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {{"4.3.8", "40000000"}, {"5", "40000000"}, {"480", "47000000"}, {"abc", "40000000"}};
    int number = 10;
    for (const auto& c : cases) {
        f.prompter.shown.clear();
        SetChannelCell(f.s, number, kColRxFreq, c.typed);
        EXPECT_EQ(FieldValue(Ch(number).RxFreq), c.stored) << c.typed;
        EXPECT_EQ(f.prompter.Ids(), std::vector<int>{kMsgOutOfBand}) << c.typed;
        ++number;
    }
}

TEST_F(ChannelTest, ReceiveChangeKeepsTheTransmitFrequencyOrTheOffset) {
    // Without UseOffsetFre, a new receive frequency keeps the transmit frequency at 430 and the
    // offset becomes 439 - 430 = 9 MHz, minus. With UseOffsetFre the offset is kept instead, so
    // 440 gives a transmit frequency of 431.
    SetChannelCell(f.s, 1, kColRxFreq, "438");
    SetChannelCell(f.s, 1, kColTx, "430");
    EXPECT_EQ(Tx(1), "430.00000");
    SetChannelCell(f.s, 1, kColRxFreq, "439");
    EXPECT_EQ(Tx(1), "430.00000");
    EXPECT_EQ(FieldValue(Ch(1).TxOffset), "0900000");
    EXPECT_EQ(Ch(1).TxOffsetDir, kOffsetMinus);

    f.s.habits.UseOffsetFre = true;
    SetChannelCell(f.s, 1, kColRxFreq, "440");
    EXPECT_EQ(Tx(1), "431.00000");
    EXPECT_EQ(FieldValue(Ch(1).TxOffset), "0900000");
}

TEST_F(ChannelTest, KeptTransmitFrequencyOutOfBandIsClamped) {
    // With UseOffsetFre, "-1.5" is an offset: 402 - 1.5 = 400.5. A new receive frequency of 401
    // would give 399.5, below the band, so the transmit frequency is clamped to 400 with the
    // message.
    SetChannelCell(f.s, 1, kColRxFreq, "402");
    f.s.habits.UseOffsetFre = true;
    SetChannelCell(f.s, 1, kColTx, "-1.5");
    EXPECT_EQ(Tx(1), "400.50000");
    f.prompter.shown.clear();
    SetChannelCell(f.s, 1, kColRxFreq, "401");
    EXPECT_EQ(Tx(1), "400.00000");
    EXPECT_EQ(f.prompter.Ids(), std::vector<int>{kMsgOutOfBand});
}

TEST_F(ChannelTest, SignedOffsetIsLimitedToTheBand) {
    // 468 + 5 = 473 is above 470, so the transmit frequency is held at 470. An unsigned "5" stores
    // the 5 MHz offset but no direction.
    SetChannelCell(f.s, 1, kColRxFreq, "468");
    f.s.habits.UseOffsetFre = true;
    SetChannelCell(f.s, 1, kColTx, "+5");
    EXPECT_EQ(Tx(1), "470.00000");
    EXPECT_EQ(f.prompter.Ids(), std::vector<int>{kMsgOutOfBand});
    SetChannelCell(f.s, 1, kColTx, "5");
    EXPECT_EQ(Ch(1).TxOffsetDir, kOffsetNone) << "an unsigned offset means no shift";
    EXPECT_EQ(FieldValue(Ch(1).TxOffset), "0500000");
}

TEST_F(ChannelTest, SimplexByTypingTheReceiveFrequencyKeepsTheOldOffset) {
    // Typing the receive frequency as the transmit frequency makes the channel simplex through the
    // direction alone, and the 5 MHz offset from 443 stays stored.
    SetChannelCell(f.s, 1, kColRxFreq, "438");
    SetChannelCell(f.s, 1, kColTx, "443");
    SetChannelCell(f.s, 1, kColTx, "438");
    EXPECT_EQ(Ch(1).TxOffsetDir, kOffsetNone);
    EXPECT_EQ(FieldValue(Ch(1).TxOffset), "0500000");
}

TEST_F(ChannelTest, ToneRulesAndBusyLock) {
    // The first tone set in either direction is copied to the other. Clearing the receive tone
    // leaves the transmit tone, and busy lock 2 drops to 1.
    SetChannelCell(f.s, 1, kColRxTone, "1");
    EXPECT_EQ(Ch(1).TxTone, 1) << "a first tone goes to both directions";
    Ch(1).BusyLock = 2;
    SetChannelCell(f.s, 1, kColRxTone, "0");
    EXPECT_EQ(Ch(1).TxTone, 1);
    EXPECT_EQ(Ch(1).BusyLock, 1);
    SetChannelCell(f.s, 1, kColTxTone, "0");
    SetChannelCell(f.s, 1, kColTxTone, "60");
    EXPECT_EQ(Ch(1).RxTone, 60);

    Ch(1).RxTone = 0;
    Ch(1).BusyLock = 3;
    // Setting the optional-signal column with no receive tone brings busy lock 3 down to 1.
    SetChannelCell(f.s, 1, kColOptSignal, "1");
    EXPECT_EQ(Ch(1).BusyLock, 1);
    SetChannelCell(f.s, 1, kColTxPower, "x");
    EXPECT_EQ(Ch(1).TxPower, 2) << "a value that is not a number stores nothing";
}

TEST_F(ChannelTest, NamesAndIdCodes) {
    // "ab-cdefg" is stored as "ABCDE": upper-cased, the hyphen dropped, and cut to five
    // characters. The VFO's name stays empty.
    SetChannelCell(f.s, 1, kColName, "ab-cdefg");
    EXPECT_EQ(std::string(Ch(1).Name.data(), 5), "ABCDE");
    SetChannelCell(f.s, kVfoNumber, kColName, "VFO");
    EXPECT_EQ(FieldValue(Ch(kVfoNumber).Name), "");
    // Only the digits before the embedded NUL are kept, padded with spaces to ten.
    SetChannelCell(f.s, 1, kColIdCode,
                   std::string("12\0"
                               "99",
                               5));
    EXPECT_EQ(std::string(Ch(1).IdCode.data(), 10), "12        ");
    // Only digits, and no more than the channel's ID-code length.
    SetChannelCell(f.s, 1, kColIdCode,
                   "1a!\xc3\xa9"
                   "2");
    EXPECT_EQ(FieldValue(Ch(1).IdCode), "12");
    SetChannelCell(f.s, 1, kColIdCode, "12345678901234");
    EXPECT_EQ(FieldValue(Ch(1).IdCode), "1234567890");
    Ch(1).IdCodeMaxLen = 3;
    SetChannelCell(f.s, 1, kColIdCode, "98765");
    EXPECT_EQ(FieldValue(Ch(1).IdCode), "987");
}

TEST_F(ChannelTest, DeletingByClearingTheReceiveFrequency) {
    // With only two channels left, clearing channel 1 deletes nothing. With three, the VFO still
    // cannot be deleted but channel 1 can, and no message is shown.
    SetChannelCell(f.s, 1, kColRxFreq, "");
    EXPECT_EQ(f.s.doc.CodePlug.ChannelCount, 2) << "the last two channels stay";
    SetChannelCell(f.s, 2, kColRxFreq, "438");
    SetChannelCell(f.s, kVfoNumber, kColRxFreq, "");
    EXPECT_EQ(f.s.doc.CodePlug.ChannelCount, 3) << "the VFO stays";
    SetChannelCell(f.s, 1, kColRxFreq, "");
    EXPECT_EQ(FindChannel(f.s.doc.CodePlug, 1), -1);
    EXPECT_EQ(f.prompter.shown.size(), 0u);
}

TEST_F(ChannelTest, OptionReferencesFollowTheChannels) {
    SetChannelCell(f.s, 2, kColRxFreq, "438");
    SetChannelCell(f.s, 3, kColRxFreq, "439");
    Opt().PriorityCh = 2;
    Opt().CurUhfCh = 3;
    Opt().RadioWorkMode = 1;
    // Marking channel 2 to be skipped in scans clears the priority channel that pointed at it.
    // Deleting channel 3, the current channel, sets the work mode back to 0.
    SetChannelCell(f.s, 2, kColScanSkip, "1");
    EXPECT_EQ(Opt().PriorityCh, 0);
    SetChannelCell(f.s, 3, kColRxFreq, "");
    EXPECT_EQ(Opt().RadioWorkMode, 0);

    // Preset 7 sits at index 6. With only that preset filled, current FM channel 4 moves to 7;
    // once it is emptied, FM work mode goes to 0.
    Opt().CurFmCh = 4;
    Opt().FmWorkMode = 1;
    f.s.doc.CodePlug.FmPresets[6].EmptyFlag = 0;
    CheckChannelRefs(f.s);
    EXPECT_EQ(Opt().CurFmCh, 7);
    f.s.doc.CodePlug.FmPresets[6].EmptyFlag = 1;
    CheckChannelRefs(f.s);
    EXPECT_EQ(Opt().FmWorkMode, 0);

    int announced = 0;
    auto sub = f.s.changes.Subscribe([&](const ChangeEvent& e) { announced += e.What == Change::OptionRefs; });
    Opt().PriorityCh = 99;
    CheckChannelRefs(f.s);
    EXPECT_EQ(announced, 1) << "an open options window redraws from the revalidated record";
    EXPECT_EQ(Opt().PriorityCh, 0);
}

TEST_F(ChannelTest, BusyLockChoicesFollowTheGoverningTone) {
    // With a receive tone, the busy-lock list has three entries and 2 stays. With Reverse set, the
    // transmit tone governs; it is off, so the list has two entries and 2 is lowered to 1.
    Ch(1).BusyLock = 2;
    Ch(1).RxTone = 5;
    BusyLockChoices c = SyncBusyLock(f.s, 1, true);
    EXPECT_EQ(c.Entries, 3);
    EXPECT_EQ(c.Selected, 2);
    EXPECT_EQ(Ch(1).BusyLock, 2);

    Ch(1).Reverse = 1; // the transmit tone governs, and it is off
    c = SyncBusyLock(f.s, 1, true);
    EXPECT_EQ(c.Entries, 2);
    EXPECT_EQ(c.Selected, 1);
    EXPECT_EQ(Ch(1).BusyLock, 1);

    // A value the dialog's list does not offer shows and stores entry 0;
    // without the dialog it stays.
    Ch(1).BusyLock = 3;
    EXPECT_EQ(SyncBusyLock(f.s, 1).Selected, -1);
    EXPECT_EQ(Ch(1).BusyLock, 3);
    EXPECT_EQ(SyncBusyLock(f.s, 1, true).Selected, 0);
    EXPECT_EQ(Ch(1).BusyLock, 0);
    EXPECT_EQ(SyncBusyLock(f.s, 77, true).Entries, 0) << "no such channel";
}

TEST_F(ChannelTest, IdCodeLengthFollowsDtmfSignalling) {
    // Turning DTMF signalling on sets the maximum ID-code length to 3 and resets the seven-digit
    // code to "000", with one announcement. Channels created afterwards also get length 3.
    SetChannelCell(f.s, 1, kColIdCode, "1234567");
    int announced = 0;
    auto sub = f.s.changes.Subscribe([&](const ChangeEvent& e) { announced += e.What == Change::IdCodeLength; });
    f.s.doc.CodePlug.Features.Dtmf.DtmfSignal = 1;
    ApplyIdCodeLength(f.s);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(Ch(1).IdCodeMaxLen, 3);
    EXPECT_EQ(FieldValue(Ch(1).IdCode), "000");
    SetChannelCell(f.s, 4, kColRxFreq, "438");
    EXPECT_EQ(Ch(4).IdCodeMaxLen, 3);
}

TEST_F(ChannelTest, Pickers) {
    // The usable picker starts with Off and leaves out channel 3, which is skipped in scans;
    // AllChannelPicker still lists it. A DTMF code of length 2 at index 4 offers memory 5.
    SetChannelCell(f.s, 12, kColRxFreq, "438");
    SetChannelCell(f.s, 3, kColRxFreq, "438");
    SetChannelCell(f.s, 3, kColScanSkip, "1");
    EXPECT_EQ(UsableChannelPicker(f.s), (std::vector<std::string>{"Off", "1", "12"}));
    EXPECT_EQ(AllChannelPicker(f.s.doc.CodePlug), (std::vector<std::string>{"1", "3", "12"}));
    f.s.doc.CodePlug.Features.Dtmf.Codes[4].Length = 2;
    EXPECT_EQ(AutoDialMemPicker(f.s), (std::vector<std::string>{"Off", "5"}));
    f.s.doc.CodePlug.FmPresets[19].EmptyFlag = 0;
    EXPECT_EQ(FmPresetPicker(f.s.doc.CodePlug), std::vector<std::string>{"20"});
}

TEST_F(ChannelTest, AValidReceiveFrequencyRepairsADamagedOne) {
    // All-F and all-space frequencies count as damaged, for channel 1 and for the VFO. A valid
    // entry replaces them, and the channel becomes simplex despite the stored offset and direction
    // 2.
    for (const char* damaged : {"FFFFFFFF", "        "}) {
        SCOPED_TRACE(damaged);
        for (int n : {1, kVfoNumber}) {
            SetField(Ch(n).RxFreq, damaged);
            SetField(Ch(n).TxOffset, "0500000");
            Ch(n).TxOffsetDir = 2;
            SetChannelCell(f.s, n, kColRxFreq, "438.0125");
            EXPECT_EQ(FieldValue(Ch(n).RxFreq), "43801250");
            EXPECT_EQ(Tx(n), "438.01250") << "simplex: there was no transmit frequency to keep";
        }
    }
}

TEST_F(ChannelTest, HugeNumbersGoToTheUpperEdge) {
    f.prompter.shown.clear();
    // A seventeen-digit number and 400 nines are both clamped to 470, each with the message. A
    // signed offset of 400 nines also holds the transmit frequency at 470.
    SetChannelCell(f.s, 5, kColRxFreq, FormatFrequencyEntry("12345678901234567"));
    EXPECT_EQ(FieldValue(Ch(5).RxFreq), "47000000");
    SetChannelCell(f.s, 6, kColRxFreq, std::string(400, '9'));
    EXPECT_EQ(FieldValue(Ch(6).RxFreq), "47000000");
    EXPECT_EQ(f.prompter.Ids(), (std::vector<int>{kMsgOutOfBand, kMsgOutOfBand}));
    f.s.habits.UseOffsetFre = true;
    SetChannelCell(f.s, 6, kColRxFreq, "460");
    SetChannelCell(f.s, 6, kColTx, "+" + std::string(400, '9'));
    EXPECT_EQ(Tx(6), "470.00000");
}

TEST(ColumnNames, RoundTrip) {
    // Codes 1 to 21 map to field names and back, and an unknown name gives 0.
    for (int code = 1; code <= 21; ++code)
        EXPECT_EQ(ColumnCodeOfField(ColumnFieldName(code)), code);
    EXPECT_EQ(ColumnCodeOfField("Nonsense"), 0);
}

TEST(ChannelFields, OneTableServesGridDialogAndCommandLine) {
    // Every grid column 1..9 and every dialog control has exactly one field.
    for (int column = 1; column <= 9; ++column)
        EXPECT_NE(FieldByGridColumn(column), nullptr) << column;
    for (int i = 0; i < 10; ++i)
        EXPECT_NE(FieldByDialogIndex(FieldKind::List, i), nullptr) << i;
    for (int i = 0; i < 7; ++i)
        EXPECT_NE(FieldByDialogIndex(FieldKind::Check, i), nullptr) << i;
    // The grid's columns are the setter's codes 1..9, as the grid stores them.
    for (int column = 1; column <= 9; ++column)
        EXPECT_EQ(FieldByGridColumn(column)->Code, column);
    // A list field's values cover its list.
    pz::test::SessionFixture f;
    // For grid columns 4 to 9, each list has High + 1 items, so every value from 0 to High has an
    // entry.
    for (const auto& field : ChannelFields()) {
        if (field.GridColumn < 4 || field.GridColumn > 9) continue;
        EXPECT_EQ(static_cast<int>(GridListFor(f.s, field.GridColumn).Items.size()), field.High + 1) << field.Name;
    }
}
