/*
 * Tests the conversions between typed MHz text and the digit strings a channel stores. The
 * conversions cover band edges read from a band's text, receive frequencies as eight digits with
 * five decimals, offsets as seven digits plus a direction, clamping into the band, and snapping
 * onto the step raster. MakeBand fills a Band through LoadBandLimits, which every test depends on.
 * RecordingAlerts keeps raised alerts in lists, so tests can check which ones were raised.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "channels/Raster.h"
#include "codec/Frequency.h"
#include "codec/MessageIds.h"
#include "codeplug/CodePlug.h"

using namespace pz;

namespace {

struct RecordingAlerts : Alerts {
    std::vector<int> ids;
    std::vector<std::string> literals;
    void Alert(int id, Icon) override { ids.push_back(id); }
    void AlertLiteral(const std::string& t) override { literals.push_back(t); }
};

Band MakeBand(const std::string& text) {
    Band b;
    b.BandText = text;
    LoadBandLimits(b);
    return b;
}

} // namespace

TEST(LoadBandLimits, ReadsBothEdgesFromTheText) {
    struct Case {
        const char* text;
        double low, high;
    } cases[] = {{"400 - 470 MHz", 400, 470},
                 {"350 - 399.995 MHz", 350, 399.995},
                 {"244 - 247.9875 MHz", 244, 247.9875},
                 {"", 0, 0},
                 {"garbage", 0, 0}};
    for (const auto& c : cases) {
        Band b = MakeBand(c.text);
        EXPECT_DOUBLE_EQ(b.BandLow, c.low) << c.text;
        EXPECT_DOUBLE_EQ(b.BandHigh, c.high) << c.text;
    }
}

TEST(StoredFre, ConvertsBothWays) {
    Band b = MakeBand("400 - 470 MHz");
    RecordingAlerts alerts;
    // The stored digits read as three integer and five decimal digits. All F or all blanks means
    // no frequency, which is shown empty.
    EXPECT_EQ(StoredFreToText(b, "43812500", &alerts), "438.12500");
    EXPECT_EQ(StoredFreToText(b, "FFFFFFFF", &alerts), "");
    EXPECT_EQ(StoredFreToText(b, "        ", &alerts), "");
    EXPECT_TRUE(alerts.literals.empty());
    // A non-numeric stored value gives the band's low edge as plain text and raises a literal
    // alert.
    EXPECT_EQ(StoredFreToText(b, "43A12500", &alerts), "400");
    EXPECT_EQ(alerts.literals, std::vector<std::string>{"Not IsNumeric"});

    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {{"438.125", "43812500"},
                 {"438.1234567", "43812345"},
                 {"438", "43800000"},
                 {"438.5", "43850000"},
                 {"438.123456", "43812345"},
                 {"abc", "40000000"},
                 {"", ""}};
    // Typed text is cut, not rounded, to five decimals: 438.1234567 gives 43812345. Text that is
    // no number becomes the low edge, 40000000, and empty text stays empty.
    for (const auto& c : cases)
        EXPECT_EQ(TextToStoredFre(b, c.typed), c.stored) << c.typed;
}

TEST(StoredOffset, SignedTextAndTransmitColumn) {
    Band b = MakeBand("400 - 470 MHz");
    // Offsets are seven digits, two integer and five decimal. Direction 2 adds a '+', 1 a '-', and
    // 0 nothing. Unreadable text gives zero.
    EXPECT_EQ(StoredOffsetToText("0500000", 2), "+5.00000");
    EXPECT_EQ(StoredOffsetToText("0500000", 0), "5.00000");
    EXPECT_EQ(StoredOffsetToText("0060000", 1), "-0.60000");
    EXPECT_EQ(StoredOffsetToText("garbage", 1), "0.00000");
    EXPECT_EQ(StoredOffsetToText("0000000", 2), "0.00000") << "zero shows one way, whatever the direction";
    // TxFreText applies the offset to 438: 443 for direction 2, 433 for 1, 438 for 0. With its
    // fifth argument true, it returns the signed offset instead.
    EXPECT_EQ(TxFreText(b, "43800000", "0500000", 2, false, nullptr), "443.00000");
    EXPECT_EQ(TxFreText(b, "43800000", "0500000", 1, false, nullptr), "433.00000");
    EXPECT_EQ(TxFreText(b, "43800000", "0500000", 0, false, nullptr), "438.00000");
    EXPECT_EQ(TxFreText(b, "43800000", "0500000", 1, true, nullptr), "-5.00000");
    EXPECT_THROW(TxFreText(b, "", "0500000", 1, false, nullptr), FrequencyError);
}

TEST(TextToStoredOffset, DirectionAndMagnitudeFromTypedText) {
    Band b = MakeBand("400 - 470 MHz");
    struct Case {
        const char* text;
        bool isOffset;
        const char* oldDigits;
        uint8_t oldDir;
        const char* digits;
        uint8_t dir;
    } cases[] = {
        {"443", false, "0000000", 0, "0500000", 2},
        {"430", false, "0000000", 0, "0800000", 1},
        // Equal to the receive frequency: simplex, the old magnitude stays.
        {"438", false, "0700000", 2, "0700000", 0},
        {"5", true, "0000000", 0, "0500000", 0},
        {"-0.6", true, "0000000", 0, "0060000", 1},
        {"+5", true, "0000000", 0, "0500000", 2},
        {"abc", false, "0300000", 2, "0300000", 0},
        // The stored form has two integer digits: larger offsets are capped.
        {"150", true, "0000000", 0, "9999999", 0},
    };
    for (const auto& c : cases) {
        uint8_t dir = c.oldDir;
        // A typed transmit frequency sets the direction from its side of 438 and the magnitude
        // from the gap, so 443 gives 0500000 with direction 2. A typed offset takes its direction
        // from its sign, and no sign means 0.
        EXPECT_EQ(TextToStoredOffset(b, "43800000", c.text, c.isOffset, c.oldDigits, dir, nullptr), c.digits) << c.text;
        EXPECT_EQ(dir, c.dir) << c.text;
    }
}

TEST(LimitFreToBand, ClampsWithMessage9021) {
    Band b = MakeBand("400 - 470 MHz");
    RecordingAlerts alerts;
    // Values above the band become 470, and values below it or unreadable become 400, each with
    // one alert. 470, exactly on the edge, raises none, and a null alerts pointer records nothing,
    // so three alerts in all.
    EXPECT_EQ(FormatLimitedFre(b, "480", &alerts), "470.00000");
    EXPECT_EQ(FormatLimitedFre(b, "5", &alerts), "400.00000");
    EXPECT_EQ(FormatLimitedFre(b, "4.3.8", &alerts), "400.00000");
    EXPECT_EQ(FormatLimitedFre(b, "470", &alerts), "470.00000");
    EXPECT_EQ(FormatLimitedFre(b, "4.3.8", nullptr), "400.00000");
    EXPECT_EQ(alerts.ids, (std::vector<int>{kMsgOutOfBand, kMsgOutOfBand, kMsgOutOfBand}));
}

TEST(SnapChannelFre, MovesOntoTheRaster) {
    struct Case {
        const char* band;
        const char* rx;
        const char* offset;
        const char* rxAfter;
        int16_t rxKind;
        const char* offsetAfter;
        int16_t txKind;
    } cases[] = {
        {"400 - 470 MHz", "43812340", "0000000", "43812000", 0, "0000000", 0},
        {"400 - 470 MHz", "43800625", "0000000", "43800625", 1, "0000000", 0},
        {"400 - 470 MHz", "43801000", "0000000", "43801000", 0, "0000000", 0},
        {"400 - 470 MHz", "43800000", "0060000", "43800000", 0, "0060000", 0},
        {"400 - 470 MHz", "43800000", "0000625", "43800000", 0, "0000625", 1},
        {"400 - 470 MHz", "43800000", "0000733", "43800000", 0, "0000500", 0},
        {"244 - 247.9875 MHz", "24402000", "0002000", "24401250", 1, "0001250", 1},
    };
    for (const auto& c : cases) {
        Band b = MakeBand(c.band);
        ChannelRecord ch;
        SetField(ch.RxFreq, c.rx);
        SetField(ch.TxOffset, c.offset);
        ch.TxOffsetDir = 2;
        // In the 400-470 band, 43812340 moves to 43812000, 43800625 is kept as kind 1, and offset
        // 0000733 becomes 0000500. In the 244 band, 24402000 becomes 24401250, kind 1.
        SnapChannelFre(b, ch, nullptr);
        EXPECT_EQ(FieldValue(ch.RxFreq), c.rxAfter) << c.rx;
        EXPECT_EQ(ch.RxStepKind, c.rxKind) << c.rx;
        EXPECT_EQ(FieldValue(ch.TxOffset), c.offsetAfter) << c.offset;
        EXPECT_EQ(ch.TxStepKind, c.txKind) << c.offset;
        EXPECT_EQ(ch.TxOffsetDir, 2) << "the direction is kept";
    }
    ChannelRecord empty;
    SetField(empty.RxFreq, "FFFFFFFF");
    empty.RxStepKind = 7;
    // An empty receive frequency is left alone; even the step kind keeps its old value.
    SnapChannelFre(MakeBand("400 - 470 MHz"), empty, nullptr);
    EXPECT_EQ(empty.RxStepKind, 7);
}
