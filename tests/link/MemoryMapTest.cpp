/*
 * Checks the mapping between the edited document and the radio's memory image: EncodeDocument
 * fills a RadioImage from the session's code-plug, DecodeDocument fills the code-plug back from an
 * image, and DecodeRadioInfo turns an information image into texts. Each test edits a fresh
 * document through the fixture's session, encodes it and checks bytes at fixed addresses. Most
 * tests then decode and compare field by field, so a changed address or packing shows up either as
 * a wrong byte or as a value that does not come back.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/Defaults.h"
#include "channels/ChannelTable.h"
#include "link/MemoryMap.h"

using namespace pz;

namespace {

// Each test starts from a new document in the 400 - 470 MHz band; Ch finds a channel by its number
// rather than its index, and At copies count bytes starting at address.
struct MemoryMapTest : ::testing::Test {
    pz::test::SessionFixture f{"400 - 470 MHz"};
    RadioImage img;
    void SetUp() override { NewDocument(f.s); }
    ChannelRecord& Ch(int n) { return f.s.doc.CodePlug.Channels[FindChannel(f.s.doc.CodePlug, n)]; }
    std::vector<uint8_t> At(int address, int count) { return {img.begin() + address, img.begin() + address + count}; }
};

} // namespace

TEST_F(MemoryMapTest, ChannelBitmapsAndRecords) {
    SetChannelCell(f.s, 5, kColRxFreq, "435.1");
    SetChannelCell(f.s, 5, kColScanSkip, "1");
    EncodeDocument(f.s, img);
    EXPECT_EQ(img[0x0800], 0xEE);
    // Apart from the first byte, the rest of the bitmap at 0x0800 stays 0xFF.
    for (int a = 0x0801; a <= 0x080F; ++a)
        EXPECT_EQ(img[a], 0xFF) << a;
    EXPECT_EQ(img[0x0810], 0xFE) << "channel 5 skips scan";
    // The VFO lands at 0x0820 whatever its place in the table.
    EXPECT_EQ(At(0x0040, 3), (std::vector<uint8_t>{0x01, 0x53, 0xEC})) << "435.10 MHz is count 87020";
    // Channel 5's record starts at 16 × (5 − 1) = 0x0040, and its count is stored as 3 big-endian
    // bytes: 0x0153EC = 87020; the VFO's 0x0153D8 = 87000, and 87000 × 500 = 43500000, 435.00 MHz
    // in 10 Hz units.
    EXPECT_EQ(At(0x0820, 3), (std::vector<uint8_t>{0x01, 0x53, 0xD8})) << "the VFO at 435 MHz";
    EXPECT_EQ(At(0x1050, 4), (std::vector<uint8_t>{0x09, 0x05, 0x00, 0x00}));
    // The model text is padded with zeros to 8 bytes, and the 4-byte version follows at 0x12F8.
    EXPECT_EQ(At(0x12F0, 8), (std::vector<uint8_t>{'P', 'Z', '6', '4', '0', 0, 0, 0}));
    EXPECT_EQ(At(0x12F8, 4), (std::vector<uint8_t>{'V', '2', '0', '0'}));
    EXPECT_EQ(img[0x12FC], 0xFF);
}

TEST_F(MemoryMapTest, CountsTonesAndIdCodes) {
    // Kind 0 counts 500-unit steps and kind 1 counts 625-unit steps: 43510000 / 500 = 87020 and
    // 14652500 / 625 = 23444.
    EXPECT_EQ(StepCount(43510000, 0), 87020);
    EXPECT_EQ(StepCount(14652500, 1), 23444);
    Ch(1).RxTone = 200;
    Ch(1).TxTone = 40;
    SetChannelCell(f.s, 1, kColIdCode, "12345");
    EncodeDocument(f.s, img);
    EXPECT_EQ(img[5], 84);
    EXPECT_EQ(img[7] & 0x80, 0x80);
    EXPECT_EQ(img[6], 40);
    // The id code is packed two digits per byte with the high nibble first and a zero nibble as
    // padding, so 12345 becomes 12 34 50, and its length, 5, sits at 0x0848.
    EXPECT_EQ(At(0x0840, 3), (std::vector<uint8_t>{0x12, 0x34, 0x50}));
    EXPECT_EQ(img[0x0848], 5);

    img[8] |= 0x80; // an inversion bit on a CTCSS tone changes nothing
    DecodeDocument(f.s, img);
    EXPECT_EQ(Ch(1).RxTone, 200);
    EXPECT_EQ(Ch(1).TxTone, 40);
    EXPECT_EQ(FieldValue(Ch(1).IdCode), "12345");

    // With DtmfSignal at 1 the stored length drops to 3, and decoding keeps only the first three
    // digits and sets IdCodeMaxLen to 3.
    f.s.doc.CodePlug.Features.Dtmf.DtmfSignal = 1;
    EncodeDocument(f.s, img);
    EXPECT_EQ(img[0x0848], 3);
    DecodeDocument(f.s, img);
    EXPECT_EQ(FieldValue(Ch(1).IdCode), "123");
    EXPECT_EQ(Ch(1).IdCodeMaxLen, 3);

    // The range 0x0840 to 0x084F covers the digits and the length byte at 0x0848, so both read as
    // 0xFF here.
    for (int a = 0x0840; a < 0x0850; ++a)
        img[a] = 0xFF;
    DecodeDocument(f.s, img);
    EXPECT_EQ(FieldValue(Ch(1).IdCode), "000");
}

TEST_F(MemoryMapTest, TestFrequenciesOptionsAndDtmf) {
    auto& plug = f.s.doc.CodePlug;
    plug.Features.OptFeatures.BeepVolume = 2;
    plug.Features.OptFeatures.Tot = 4;
    plug.Features.Dtmf.Codes[0].Length = 5;
    SetField(plug.Features.Dtmf.Codes[0].Digits, "12*4#");
    EncodeDocument(f.s, img);
    EXPECT_EQ(img[0x1203] & 0x07, 3);
    EXPECT_EQ(img[0x1208], 60);
    EXPECT_EQ(At(0x1228, 8), (std::vector<uint8_t>(8, 0xFF))) << "an empty test frequency";
    // DTMF digits are packed as nibbles with '*' as E and '#' as F, so 1, 2, *, 4, # plus a zero
    // pad give 12 E4 F0; the length 5 sits at 0x1108.
    EXPECT_EQ(At(0x1100, 3), (std::vector<uint8_t>{0x12, 0xE4, 0xF0}));
    EXPECT_EQ(img[0x1108], 5);
    // Zeroed test-frequency bytes must decode to the same "FFFFFFFF" text as blank ones, and the
    // other fields checked below must stay untouched.
    for (int a = 0x1230; a < 0x1238; ++a)
        img[a] = 0x00;
    DecodeDocument(f.s, img);
    EXPECT_EQ(FieldValue(plug.TestFreqs[1].Freq1), "FFFFFFFF");
    EXPECT_EQ(FieldValue(plug.TestFreqs[2].Freq2), "FFFFFFFF");
    EXPECT_EQ(plug.Features.OptFeatures.BeepVolume, 2);
    EXPECT_EQ(plug.Features.OptFeatures.Tot, 4);
    EXPECT_EQ(FieldValue(plug.Features.Dtmf.Codes[0].Digits), "12*4#");
}

TEST_F(MemoryMapTest, DtmfBytesAndFmPresets) {
    auto& plug = f.s.doc.CodePlug;
    auto& d = plug.Features.Dtmf;
    d.DtmfRate = 7, d.FirstDigitTime = 200, d.FirstDigitDelay = 3, d.StarHashTime = 4, d.DKeySet = 5;
    d.SideTone = 1, d.DtmfSignal = 1, d.CallAlert = 2, d.AutoAnswer = 1, d.MiddleCode = 0xA, d.GroupCode = 0x5;
    d.AutoResetTime = 30;
    plug.FmPresets[2].EmptyFlag = 0;
    SetField(plug.FmPresets[2].Freq, "08810000");
    plug.FmPresets[9].EmptyFlag = 0;
    SetField(plug.FmPresets[9].Freq, "10795000");
    const CodePlugRecord before = plug;
    EncodeDocument(f.s, img);
    // The first five DTMF fields are stored as they are, 0xE1 holds the remaining flag fields,
    // MiddleCode and GroupCode share one byte as its high and low nibble (0xA5), and AutoResetTime
    // comes last.
    EXPECT_EQ(At(0x1210, 8), (std::vector<uint8_t>{7, 200, 3, 4, 5, 0xE1, 0xA5, 30}));
    // Preset i is bit i % 8 of byte i / 8, and a cleared bit means in use: preset 2 clears bit 2
    // of the first byte (0xFB), and preset 9 clears bit 1 of the second (0xFD).
    EXPECT_EQ(At(0x1040, 3), (std::vector<uint8_t>{0xFB, 0xFD, 0xFF})) << "a set bit is an empty preset";
    // Each preset's frequency takes 4 BCD bytes from 0x1060: preset 2 at 0x1068 and preset 9 at
    // 0x1060 + 4 × 9 = 0x1084.
    EXPECT_EQ(At(0x1068, 4), (std::vector<uint8_t>{0x08, 0x81, 0x00, 0x00}));
    EXPECT_EQ(At(0x1084, 4), (std::vector<uint8_t>{0x10, 0x79, 0x50, 0x00}));
    // The code-plug is reset before decoding, so every value compared below must come from the
    // image.
    plug = CodePlugRecord{};
    DecodeDocument(f.s, img);
    // DtmfFields gives a member pointer per DTMF field, so every listed field is compared without
    // naming it here.
    for (const auto& field : DtmfFields())
        EXPECT_EQ(plug.Features.Dtmf.*(field.Member), before.Features.Dtmf.*(field.Member)) << field.Name;
    EXPECT_EQ(plug.FmPresets[2].EmptyFlag, 0);
    EXPECT_EQ(FieldValue(plug.FmPresets[9].Freq), "10795000");
    EXPECT_EQ(plug.FmPresets[3].EmptyFlag, 1);
}

// Encoding a document and decoding the image gives the document back,
// wherever the memory map carries the field.
TEST_F(MemoryMapTest, RoundTrip) {
    SetChannelCell(f.s, 7, kColRxFreq, "438.00625");
    SetChannelCell(f.s, 7, kColTx, "430.5");
    SetChannelCell(f.s, 7, kColName, "RPT7");
    SetChannelCell(f.s, 7, kColTxTone, "180");
    for (int code : {kColTxPower, kColSpacing, kColPttId, kColRevTalkMode, kColScramble, kColWhisper, kColCompander,
                     kColSignalLogic})
        SetChannelCell(f.s, 7, code, "1");
    auto& plug = f.s.doc.CodePlug;
    plug.Features.OptFeatures.SqlLevel = 5;
    plug.Features.OptFeatures.PriorityCh = 7;
    plug.FmPresets[3].EmptyFlag = 0;
    SetField(plug.FmPresets[3].Freq, "09870000");
    SetField(plug.Features.EmbMsg.Line[2], "HELLO");
    SetField(plug.Features.OptFeatures.PowerOnText, "WELCOME     ");
    const CodePlugRecord before = plug;
    EncodeDocument(f.s, img);
    // The code-plug is reset, so a field that the memory map does not carry comes back at its
    // default and fails the comparison.
    f.s.doc.CodePlug = CodePlugRecord{};
    DecodeDocument(f.s, img);
    const ChannelRecord& a = Ch(7);
    const ChannelRecord& b = before.Channels[FindChannel(before, 7)];
    // TxOffset, TxOffsetDir and the step kind follow from the 438.00625 receive and 430.5 transmit
    // texts set above, so these compare the derived values.
    EXPECT_EQ(a.RxFreq, b.RxFreq);
    EXPECT_EQ(a.TxOffset, b.TxOffset);
    EXPECT_EQ(a.TxOffsetDir, b.TxOffsetDir);
    EXPECT_EQ(a.RxStepKind, b.RxStepKind);
    EXPECT_EQ(FieldValue(a.Name), "RPT7");
    EXPECT_EQ(a.TxTone, 180);
    for (auto m :
         {&ChannelRecord::TxPower, &ChannelRecord::Spacing, &ChannelRecord::PttId, &ChannelRecord::RevTalkMode,
          &ChannelRecord::Scramble, &ChannelRecord::Whisper, &ChannelRecord::Compander, &ChannelRecord::SignalLogic})
        EXPECT_EQ(a.*m, b.*m);
    EXPECT_EQ(plug.Features.OptFeatures.SqlLevel, 5);
    EXPECT_EQ(plug.Features.OptFeatures.PriorityCh, 7);
    EXPECT_EQ(plug.FmPresets[3].EmptyFlag, 0);
    EXPECT_EQ(FieldValue(plug.FmPresets[3].Freq), "09870000");
    EXPECT_EQ(FieldValue(plug.Features.EmbMsg.Line[2]), "HELLO");
    // The trailing spaces of "WELCOME     " do not survive the round trip.
    EXPECT_EQ(FieldValue(plug.Features.OptFeatures.PowerOnText), "WELCOME");
    EXPECT_EQ(plug.ChannelCount, before.ChannelCount);
    // The band is not reset with the code-plug, so decoding must keep the session's band text.
    EXPECT_EQ(f.s.band().BandText, "400 - 470 MHz");
}

TEST_F(MemoryMapTest, InformationTextsAreDecodedWhole) {
    // 中文测试 in GBK, twice: a serial number of 16 bytes, 8 characters.
    const std::string eight = "\xD6\xD0\xCE\xC4\xB2\xE2\xCA\xD4\xD6\xD0\xCE\xC4\xB2\xE2\xCA\xD4";
    // The image starts all 0xFF; the serial number at 0x30 takes 16 bytes and the repair reason at
    // 0x60 takes six copies, 96 bytes.
    InfoImage info{};
    info.fill(0xFF);
    std::copy(eight.begin(), eight.end(), info.begin() + 0x30);
    for (int i = 0; i < 6; ++i)
        std::copy(eight.begin(), eight.end(), info.begin() + 0x60 + 16 * i); // 96 bytes
    // The factory date at 0x40 is 'A' followed by a lone lead byte, which decodes as U+FFFD (EF BF
    // BD in UTF-8); the 0xFF fill after it adds no characters.
    info[0x40] = 'A';
    info[0x41] = 0xD6; // half a character at the end of a text
    DecodeRadioInfo(f.s, info);
    const std::string chinese = "中文测试中文测试";
    EXPECT_EQ(InfoText(f.s.doc.Info.SerialNo), chinese);
    std::string reason;
    for (int i = 0; i < 6; ++i)
        reason += chinese;
    EXPECT_EQ(InfoText(f.s.doc.Info.RepairReason), reason) << "48 characters";
    EXPECT_EQ(InfoText(f.s.doc.Info.FactoryDate), "A\xEF\xBF\xBD") << "a stray byte is never a character";
}

TEST_F(MemoryMapTest, EveryChannelFlagAndOptionTravels) {
    SetChannelCell(f.s, 9, kColRxFreq, "438.5");
    // Each flag at its largest value (the step kinds follow the raster).
    const std::pair<int16_t ChannelRecord::*, int16_t> flags[] = {
        {&ChannelRecord::Scramble, 1},  {&ChannelRecord::BusyLock, 3},    {&ChannelRecord::RevTalkMode, 1},
        {&ChannelRecord::TxInhibit, 1}, {&ChannelRecord::Talkaround, 1},  {&ChannelRecord::PttId, 3},
        {&ChannelRecord::Whisper, 1},   {&ChannelRecord::SignalLogic, 1}, {&ChannelRecord::Spacing, 2},
        {&ChannelRecord::OptSignal, 1}, {&ChannelRecord::Compander, 1},   {&ChannelRecord::Reverse, 1},
        {&ChannelRecord::TxPower, 2}};
    // Member pointers let one table both set each flag and check it after the round trip.
    for (const auto& [member, value] : flags)
        Ch(9).*member = value;
    auto& o = f.s.doc.CodePlug.Features.OptFeatures;
    o.VoicePrompt = 2;
    o.BeepVolume = 4;
    o.CtcssTailMode = 3;
    o.Tot = 16;
    o.VoxDelay = 9;
    o.AlarmKey = 1;
    // Snapshots are taken before encoding, because the code-plug is replaced before decoding.
    const ChannelRecord before = Ch(9);
    const OptFeatures optBefore = o;
    EncodeDocument(f.s, img);
    f.s.doc.CodePlug = CodePlugRecord{};
    DecodeDocument(f.s, img);
    for (const auto& [member, value] : flags)
        EXPECT_EQ(Ch(9).*member, before.*member) << "flag set to " << value;
    // The step kinds are compared too, since they follow the 438.5 raster rather than being set.
    EXPECT_EQ(Ch(9).RxStepKind, before.RxStepKind);
    EXPECT_EQ(Ch(9).TxStepKind, before.TxStepKind);
    const auto& o2 = f.s.doc.CodePlug.Features.OptFeatures;
    for (const auto& field : OptFeatureFields()) {
        if (std::string(field.Name) == "ScanMode") continue; // the radio has no place for it
        EXPECT_EQ(o2.*(field.Member), optBefore.*(field.Member)) << field.Name;
    }
    EXPECT_EQ(o2.AlarmKey, 1);
}
