// GBK texts shown in a box and stored back: nothing stored is lost.
#include <gtest/gtest.h>

#include "codec/GbkText.h"

using namespace pz;

TEST(GbkText, EveryStoredByteComesBack) {
    const std::string cases[] = {
        "HELLO",
        "\xD6\xD0\xCE\xC4 AB",      // two GBK characters and ASCII
        std::string("\x80\xFF", 2), // bytes that are no GBK character
        "AB\xD6",                   // a lead byte at the end
        "\x81 x",                   // a lead byte before ASCII
        std::string("\x00\xA1\xA1", 3),
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(GbkStored(GbkShown(bytes)), bytes);
    }
}

TEST(GbkText, ShownAsAPersonReadsItAndExtendedByTyping) {
    EXPECT_EQ(GbkShown("\xD6\xD0\xCE\xC4"), "中文");
    EXPECT_EQ(GbkShown("\x80"), "\xEF\x9E\x80") << "a stray byte as its private-use stand-in";
    EXPECT_EQ(GbkStored(GbkShown("\xD6\xD0") + "!"), "\xD6\xD0!");
    EXPECT_EQ(GbkStored("文"), "\xCE\xC4");
    EXPECT_EQ(GbkStored("\xF0\x9F\x98\x80"), std::nullopt) << "no GBK form";
    EXPECT_EQ(GbkStored("\xC3"), std::nullopt) << "a cut UTF-8 sequence";
}
