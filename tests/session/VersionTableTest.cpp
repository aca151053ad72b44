/*
 * Tests VersionTable: Load reads FirmVersionCount entries Firm0, Firm1 and on, each splitting into
 * two 4-character versions. VersionAccepted holds only for a listed pair, and ProgramVersionFor
 * gives the first half of the first pair whose second half matches. VersionQuestionText joins
 * language texts and display-form versions with CR LF.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "codec/MessageIds.h"
#include "session/Language.h"
#include "session/VersionTable.h"

using namespace pz;

TEST(VersionTable, PairsDecideAndTheFirstPairWins) {
    pz::test::TempInstall install;
    auto ini = install.File("v.ini");
    install.WriteText(ini, "[Version]\nFirmVersionCount=4\n[Firm]\nFirm0=V200V200\nFirm1=V200V210\n"
                           "Firm2=V110V100\nFirm3=V120V100\n");
    VersionTable t = VersionTable::Load(ini);
    EXPECT_TRUE(t.VersionAccepted("V200", "V200"));
    EXPECT_TRUE(t.VersionAccepted("V200", "V210"));
    EXPECT_FALSE(t.VersionAccepted("V200", "V100"));
    // Both Firm2 and Firm3 end in V100; Firm2 comes first, so V110 is given, not V120.
    EXPECT_EQ(t.ProgramVersionFor("V100"), "V110");
    EXPECT_EQ(t.ProgramVersionFor("V300"), "");

    // A count that is not a number yields no pairs, as does a missing file.
    install.WriteText(ini, "[Version]\nFirmVersionCount=abc\n");
    EXPECT_TRUE(VersionTable::Load(ini).VersionPairs.empty());
    EXPECT_TRUE(VersionTable::Load(install.File("missing.ini")).VersionPairs.empty());
}

TEST(VersionTable, QuestionText) {
    pz::test::TempInstall install;
    LanguageTexts lang;
    lang.UseFile(install.AppDir() / "language" / "english.ini");
    std::string expected = lang.GetLangText(kMsgStartOtherVersion) + "\r\n" + lang.GetLangText(9064) + " V1.10\r\n" +
                           lang.GetLangText(9061) + " V2.00";
    // With 1 the older version follows text 9064; the test with 0 shows it following text 9060
    // instead, and VersionDisplayForm turns V110 into V1.10.
    EXPECT_EQ(VersionQuestionText(lang, "V200", "V110", 1), expected);
    EXPECT_NE(VersionQuestionText(lang, "V200", "V110", 0).find(lang.GetLangText(9060) + " V1.10"), std::string::npos);
    EXPECT_EQ(VersionDisplayForm("V200"), "V2.00");
}
