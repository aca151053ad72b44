/*
 * Unit tests for the text helpers that fill, trim and read fixed-width fields, convert DTMF
 * digits, split file names, and parse, test and format numbers. Each test feeds literal inputs and
 * checks exact outputs. One test switches the process to a locale with a decimal comma, to check
 * that number handling still uses a dot.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <clocale>

#include "codec/TextHelpers.h"

using namespace pz;

// Trailing blanks are stripped first and the text is then cut at its first NUL. So "000\0      "
// gives "000", a leading NUL gives "" whatever follows, and leading blanks stay.
TEST(TrimField, RemovesTrailingBlanksThenCutsAtNul) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"438  ", "438"},
        {std::string("12\0"
                     "000",
                     6),
         "12"},
        {std::string("\0"
                     "ABC  ",
                     6),
         ""},
        {std::string("000\0      ", 10), "000"},
        {"  lead", "  lead"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrimField(c.in), c.out) << c.in;
}

// SetField fills the unused tail with blanks and drops characters past the width. SetFieldEmpty
// puts a NUL at index 0, which FieldValue reads as empty.
TEST(FixedText, AssignPadsAndTruncates) {
    FixedText<5> f{};
    SetField(f, "AB");
    EXPECT_EQ(std::string(f.data(), 5), "AB   ");
    SetField(f, "ABCDEFG");
    EXPECT_EQ(std::string(f.data(), 5), "ABCDE");
    SetFieldEmpty(f);
    EXPECT_EQ(f[0], '\0');
    EXPECT_EQ(FieldValue(f), "");
}

TEST(Dtmf, StarAndHashMapToEAndF) {
    EXPECT_EQ(DtmfToText("12E4F"), "12*4#");
    EXPECT_EQ(TextToDtmf("12*4#"), "12E4F");
    EXPECT_EQ(DtmfToText("E*"), "**");
}

TEST(FileNameOf, TakesThePartAfterTheLastSeparator) {
    EXPECT_EQ(FileNameOf("C:\\data\\radio.dat"), "radio.dat");
    EXPECT_EQ(FileNameOf("/home/u/radio.dat"), "radio.dat");
    EXPECT_EQ(FileNameOf("radio.dat"), "radio.dat");
}

TEST(Numbers, NumericTextsAndFormats) {
    // Blanks around the number, a sign, and a dot at either end are accepted. An exponent, a
    // second dot, letters, or a sign or dot with no digits are rejected.
    for (const char* yes : {"438", " 438.125 ", "-0.6", "+5", ".5", "5."})
        EXPECT_TRUE(IsNumeric(yes)) << yes;
    for (const char* no : {"", "4.3.8", "abc", "1e5", "-", ".", "12a"})
        EXPECT_FALSE(IsNumeric(no)) << no;
    EXPECT_EQ(FormatMHz(438.125), "438.12500");
    EXPECT_EQ(FormatMHz(-0.000001), "0.00000");
    EXPECT_EQ(PlainNumberText(400.0), "400");
    EXPECT_EQ(PlainNumberText(399.995), "399.995");
    // Fractional text is accepted and gives 2 for 2.5. 40000 lies outside the int16 range and
    // gives no value.
    EXPECT_EQ(ParseInt16("2.5"), 2);
    EXPECT_EQ(ParseInt16("40000"), std::nullopt);
    EXPECT_EQ(CheckFromFlag(2), 0);
    EXPECT_EQ(CheckFromFlag(1), 1);
}

// A toolkit may switch the process to the user's locale; numbers still use ".".
TEST(Numbers, IndependentOfTheLocale) {
    const char* comma[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"};
    bool switched = false;
    for (const char* name : comma)
        if (std::setlocale(LC_ALL, name)) {
            switched = true;
            break;
        }
    if (!switched) GTEST_SKIP() << "no locale with a decimal comma is installed";
    EXPECT_EQ(FormatMHz(438.125), "438.12500");
    EXPECT_EQ(ParseNumber("438.125"), 438.125);
    EXPECT_FALSE(IsNumeric("438,125"));
    std::setlocale(LC_ALL, "C");
}

// Halves go to the even neighbour. Values beyond ±9000000000000000 are held at that bound, and NaN
// comes out at the positive bound.
TEST(TextHelpers, NearestWholeHalvesToEvenAndHoldsHugeValues) {
    const struct {
        double In;
        long long Out;
    } cases[] = {{2.5, 2},
                 {3.5, 4},
                 {-2.5, -2},
                 {43812340.4, 43812340},
                 {1e300, 9000000000000000LL},
                 {-1e300, -9000000000000000LL},
                 {std::nan(""), 9000000000000000LL}};
    for (const auto& c : cases)
        EXPECT_EQ(NearestWhole(c.In), c.Out) << c.In;
}
