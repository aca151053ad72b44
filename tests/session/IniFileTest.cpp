/*
 * Tests IniFile: parsing skips a leading byte order mark and comments, accepts CR LF and LF lines,
 * matches sections and keys without regard to case, trims values and strips surrounding quotes.
 * Set replaces a key in place, adds a new key after its section's last key and a new section at
 * the end, and Text writes every line with CR LF.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "session/IniFile.h"

using namespace pz;

TEST(IniFile, PrivateProfileReading) {
    IniFile ini = IniFile::Parse("\xEF\xBB\xBF; comment\r\n[Language]\r\nComPort =  3  \r\nquoted=\" a b \"\r\n"
                                 "[Other]\ncomport=9\n");
    EXPECT_EQ(ini.Get("language", "COMPORT", ""), "3");
    EXPECT_EQ(ini.Get("LANGUAGE", "quoted", ""), " a b ");
    EXPECT_EQ(ini.Get("other", "comPort", ""), "9");
    EXPECT_EQ(ini.Get("language", "missing", "dflt"), "dflt");
    // Without a default, a missing section or key gives std::nullopt rather than an empty string.
    EXPECT_EQ(ini.Get("nosection", "comPort"), std::nullopt);
}

TEST(IniFile, WritingKeepsEveryOtherLine) {
    IniFile ini = IniFile::Parse("; keep me\n[language]\nIsFirstRun=1\n\n[ports]\nCOM1=/dev/ttyUSB0\n");
    ini.Set("LANGUAGE", "isfirstrun", "0");
    ini.Set("language", "CurrentLanguage", "2");
    ini.Set("new", "key", "v");
    EXPECT_EQ(ini.Text(), "; keep me\r\n[language]\r\nIsFirstRun=0\r\nCurrentLanguage=2\r\n\r\n[ports]\r\n"
                          "COM1=/dev/ttyUSB0\r\n[new]\r\nkey=v\r\n");

    pz::test::TempInstall install;
    auto path = install.File("x.ini");
    EXPECT_TRUE(WriteProfileString(path, "s", "k", "v1"));
    // A second write to the same key replaces the first value rather than adding a line.
    EXPECT_TRUE(WriteProfileString(path, "s", "k", "v2"));
    EXPECT_EQ(ReadProfileString(path, "S", "K"), "v2");
    EXPECT_EQ(ReadProfileString(install.File("none.ini"), "s", "k", "d"), "d");
}
