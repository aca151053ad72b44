/*
 * Tests the fixed binary layout of a code-plug file. Encoding places chosen members at known
 * offsets, and decoding followed by re-encoding reproduces any byte pattern.
 */
#include <gtest/gtest.h>

#include "codeplug/DatLayout.h"

using namespace pz;

TEST(DatLayout, MembersSitAtTheirFileOffsets) {
    CodePlugRecord p;
    SetField(p.FileTag, "V200");
    p.ChannelCount = 0x0102;
    p.Channels[1].Number = 0x0304;
    SetField(p.Channels[1].RxFreq, "43812500");
    p.Channels[1].TxOffsetDir = 2;
    p.Channels[1].Reserved54 = -2;
    p.Channels[1].SignalLogic = 0x0506;
    p.FmPresets[0].EmptyFlag = 1;
    SetField(p.TestFreqs[0].Freq1, "43510000");
    SetField(p.ModelInfo.Platform, "PZ640K");
    p.ModelInfo.BandCode = 32;
    p.Features.OptFeatures.StepIndex = 0x0708;
    p.Features.OptFeatures.AlarmKey = 0x090A;
    p.Features.Dtmf.DtmfSignal = 1;
    p.Features.Dtmf.Codes[15].Length = 3;
    SetField(p.Features.EmbMsg.Line[3], "LAST");

    DatImage b = EncodeCodePlug(p);
    const std::size_t ch1 = 6 + kChannelRecordSize;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[0]), 4), "V200");
    // Integers are stored low byte first: 0x0102 gives 0x02 then 0x01.
    EXPECT_EQ(b[4], 0x02);
    EXPECT_EQ(b[5], 0x01);
    EXPECT_EQ(b[ch1], 0x04);
    EXPECT_EQ(b[ch1 + 1], 0x03);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[ch1 + 4]), 8), "43812500");
    EXPECT_EQ(b[ch1 + 12], 2);
    // Reserved54 = -2 appears as 0xFE 0xFF, two's complement with the low byte first.
    EXPECT_EQ(b[ch1 + 38], 0xFE);
    EXPECT_EQ(b[ch1 + 39], 0xFF);
    EXPECT_EQ(b[ch1 + 75], 0x06);
    EXPECT_EQ(b[kFmPresetsOffset], 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[kTestFreqsOffset]), 8), "43510000");
    // The seven-byte platform field holds PZ640K padded with one blank.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[kModelInfoOffset]), 7), "PZ640K ");
    EXPECT_EQ(b[kModelInfoOffset + 7], 32);
    EXPECT_EQ(b[kFeaturesOffset], 0x08);
    EXPECT_EQ(b[kFeaturesOffset + 86], 0x0A);
    EXPECT_EQ(b[kDtmfOffset + 12], 1);
    // DTMF code entries start 96 bytes into the DTMF block and are 18 bytes apart, so entry 15's
    // length sits at 96 + 270.
    EXPECT_EQ(b[kDtmfOffset + 96 + 15 * 18], 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[kEmbMsgOffset + 48]), 4), "LAST");

    EXPECT_EQ(DecodeCodePlug(b), p);
}

TEST(DatLayout, AnyBytesRoundTrip) {
    DatImage bytes;
    // The pattern i*7+3 wraps at 256 and gives the bytes varied values. The round trip then shows
    // that decoding loses none of them.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    EXPECT_EQ(EncodeCodePlug(DecodeCodePlug(bytes)), bytes);
}
