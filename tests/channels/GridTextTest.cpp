/*
 * Checks the text the channel grid shows and the helpers behind editing it. Row texts come from
 * cells set on a fresh 400 - 470 MHz document. The key filters and entry formatting are checked
 * for frequency and name cells, along with where the cursor goes next. GridRowTexts takes a row
 * number and a flag that turns the transmit column into an offset.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/Defaults.h"
#include "channels/ChannelTable.h"
#include "channels/GridText.h"

using namespace pz;

TEST(GridText, RowTextsFollowTheLanguageAndThePreference) {
    pz::test::SessionFixture f("400 - 470 MHz");
    NewDocument(f.s);
    SetChannelCell(f.s, 1, kColRxFreq, "438");
    SetChannelCell(f.s, 1, kColTx, "443");
    SetChannelCell(f.s, 1, kColRxTone, "52");
    // Only the receive tone was set, yet both tone columns show 023N.
    EXPECT_EQ(GridRowTexts(f.s, 1, false), (std::vector<std::string>{"1", "438.00000", "443.00000", "", "023N", "023N",
                                                                     "High", "No", "Off", "12.5K"}));
    // With the flag set, the transmit column shows 443 − 438 as +5.00000.
    EXPECT_EQ(GridRowTexts(f.s, 1, true)[2], "+5.00000");
    EXPECT_EQ(GridRowTexts(f.s, 7, false), (std::vector<std::string>{"7", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(GridRowTexts(f.s, kVfoNumber, false)[0], "VFO");
    f.s.lang.UseFile(f.s.paths.LanguageDir() / "chinese.ini");
    EXPECT_EQ(GridRowTexts(f.s, 1, false)[6], "高");
}

TEST(GridText, KeysAndFormats) {
    EXPECT_TRUE(AcceptFrequencyChar('5', false));
    EXPECT_TRUE(AcceptFrequencyChar('.', false));
    EXPECT_FALSE(AcceptFrequencyChar('+', false));
    EXPECT_TRUE(AcceptFrequencyChar('+', true));
    EXPECT_FALSE(AcceptFrequencyChar('e', true));
    EXPECT_EQ(AcceptNameChar('a'), 'A');
    EXPECT_EQ(AcceptNameChar('7'), '7');
    EXPECT_EQ(AcceptNameChar(' '), std::nullopt);
    EXPECT_EQ(AcceptNameChar('-'), std::nullopt);
    EXPECT_EQ(FormatFrequencyEntry("438.5"), "438.50000");
    // An entry is padded to three whole digits and five decimals, so 45 becomes 045.00000. One
    // with two dots is left as typed.
    EXPECT_EQ(FormatFrequencyEntry("45"), "045.00000");
    EXPECT_EQ(FormatFrequencyEntry("4.3.8"), "4.3.8");
    EXPECT_EQ(FormatTxEntry("-0.6"), "-0.60000");
    EXPECT_EQ(FormatTxEntry("430"), "430.00000");
}

TEST(GridText, CursorMoves) {
    // Column 9 is the last, so the next column wraps to column 1 of the next row. Past row 129,
    // both moves return to row 1.
    EXPECT_EQ(GridNextCol({5, 9}), (GridCell{6, 1}));
    EXPECT_EQ(GridNextCol({5, 2}), (GridCell{5, 3}));
    EXPECT_EQ(GridNextCol({129, 9}), (GridCell{1, 1}));
    EXPECT_EQ(GridNextLine({129, 1}), (GridCell{1, 1}));
    EXPECT_EQ(GridNextLine({4, 1}), (GridCell{5, 1}));
}
