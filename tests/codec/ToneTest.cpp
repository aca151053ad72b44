/*
 * Tests the tone list box and the generic list-box helpers. It checks the tone list's layout by
 * index, how tone texts map back to indices, and how a list's selection is shown, read into an
 * integer target and matched by text.
 */
#include <gtest/gtest.h>

#include "codec/ListBinding.h"
#include "codec/Tone.h"

using namespace pz;

TEST(ToneList, EntriesAndPolarityInvariant) {
    ListBox box = MakeToneBox("Off");
    ASSERT_EQ(box.Count(), 283);
    struct Case {
        int index;
        const char* text;
    } cases[] = {{0, "Off"},    {1, "67.0"},   {50, "254.1"}, {51, "017N"}, {166, "765N"},
                 {167, "017I"}, {282, "765I"}, {283, "Off"},  {-1, "Off"}};
    // Index 283 and -1 lie outside the list and read back as the off text.
    for (const auto& c : cases)
        EXPECT_EQ(ListTextOf(box, c.index), c.text) << c.index;
    for (int i = 51; i <= 166; ++i)
        EXPECT_EQ(box.Items[i].substr(0, 3), box.Items[i + 116].substr(0, 3)) << i;
}

TEST(ToneList, TextsNameTones) {
    struct Case {
        const char* text;
        int index;
    } cases[] = {{"67.0", 1}, {"67", 67},   {"254.1", 50}, {"023N", 52}, {"023i", 168}, {"OFF", 0},
                 {"Off", 0},  {"282", 282}, {"283", -1},   {"024N", -1}, {"66.5", -1},  {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ToneIndexFromText(c.text, "Off"), c.index) << c.text;
}

TEST(ListBinding, ShowsAndStoresPositions) {
    ListBox empty;
    EXPECT_EQ(ListTextOf(empty, 0), "");
    ShowListValue(empty, 0);
    EXPECT_EQ(empty.Index, -1);

    ListBox box{{"Low", "Middle", "High"}, -1};
    ShowListValue(box, 2);
    EXPECT_EQ(box.Index, 2);
    // A value past the end selects the first entry rather than none.
    ShowListValue(box, 9);
    EXPECT_EQ(box.Index, 0);
    int16_t target = 7;
    box.Index = -1;
    ListValueOf(box, target);
    EXPECT_EQ(target, 7);
    box.Index = 1;
    ListValueOf(box, target);
    EXPECT_EQ(target, 1);

    EXPECT_EQ(MatchListText(box, "High"), "High");
    EXPECT_EQ(MatchListText(box, "Nothing"), "Low");
    ShowListText(box, "Nothing");
    EXPECT_EQ(box.Index, 0);

    ListBox numbers{{"3", "12"}, 1};
    ListNumberOf(numbers, target);
    EXPECT_EQ(target, 12);
}
