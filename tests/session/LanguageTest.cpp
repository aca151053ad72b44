/*
 * Tests the language texts: each text id belongs to an INI section chosen by its id range, lookup
 * trims values and gives an empty string for any missing id or file, FillText puts numbered values
 * into a text, and the two shipped language files are checked line by line for the same ids, right
 * sections and non-blank texts.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "TestSupport.h"
#include "codec/MessageIds.h"
#include "codec/TextHelpers.h"
#include "session/IniFile.h"
#include "session/Language.h"

using namespace pz;

// The cases sit on range edges: 8999 is just below the Msg range, 15999 is still ChannelEdit,
// 26999 still CHBatch, and 27000 starts Others, a different section from OTHER.
TEST(Language, SectionsByIdRange) {
    struct Case {
        int id;
        const char* section;
    } cases[] = {{8999, "OTHER"},  {9000, "Msg"},    {9999, "Msg"},          {10000, "Menu"},        {11000, "ToolBar"},
                 {12000, "Main"},  {13000, "Model"}, {14000, "ChannelInfo"}, {15999, "ChannelEdit"}, {16000, "Option"},
                 {17000, "Radio"}, {18000, "DTMF"},  {19000, "TestFre"},     {20000, "EMG"},         {21000, "Local"},
                 {22000, "Port"},  {23000, "Lang"},  {24000, "About"},       {25000, "CHEdit"},      {26999, "CHBatch"},
                 {27000, "Others"}};
    for (const auto& c : cases)
        EXPECT_STREQ(SectionForTextId(c.id), c.section) << c.id;
}

TEST(Language, LookupTrimsAndNeverFails) {
    pz::test::TempInstall install;
    auto file = install.File("t.ini");
    // 9021 is the id kMsgOutOfBand reads; the spaces on both sides of its value are trimmed away.
    install.WriteText(file, "[Msg]\n9021 =   spaced out   \n[OTHER]\n5=other\n[Others]\n27000=others\n");
    LanguageTexts lang;
    lang.UseFile(file);
    EXPECT_EQ(lang.GetLangText(kMsgOutOfBand), "spaced out");
    EXPECT_EQ(lang.GetLangText(5), "other");
    EXPECT_EQ(lang.GetLangText(27000), "others");
    // An id absent from the file gives an empty string rather than an error.
    EXPECT_EQ(lang.GetLangText(9022), "");
    // Pointing at a missing file drops the texts of the previous one, so even a known id comes
    // back empty.
    lang.UseFile(install.File("missing.ini"));
    EXPECT_EQ(lang.GetLangText(kMsgOutOfBand), "");
}

// Placeholders are numbered from 1 into the values; values beyond those used are ignored, %9 with
// one value becomes empty, a % not followed by a digit stays as written, and a value containing %2
// is not expanded again.
TEST(Language, FillTextPutsEachValueInOnce) {
    struct Case {
        const char* text;
        std::vector<std::string> values;
        const char* filled;
    } cases[] = {
        {"Channel %1 %2", {"7", "RxFreq", "接收频率"}, "Channel 7 RxFreq"},
        {"信道 %1 %3", {"7", "RxFreq", "接收频率"}, "信道 7 接收频率"},          // a language may leave a value out
        {"row %1 would be channel %1", {"129"}, "row 129 would be channel 129"}, // or use one twice
        {"%1 -> %2", {"\"%2\"", "x"}, "\"%2\" -> x"},                            // a value is never filled in again
        {"100% of %1, %9 %", {"it"}, "100% of it,  %"},                          // a value not given is empty
    };
    for (const auto& c : cases)
        EXPECT_EQ(FillText(c.text, c.values), c.filled) << c.text;
}

// Both shipped language files hold the same ids, in the section each id
// belongs to, and no text is empty.
TEST(Language, ShippedFilesAreComplete) {
    // The files are read by hand rather than through IniFile, so the raw layout is checked: a data
    // line whose text before '=' is not a number makes std::stoi throw and fails the test.
    auto idsOf = [](const char* name) {
        std::filesystem::path path = std::filesystem::path(PZ_SOURCE_DIR) / "data" / "language" / name;
        std::ifstream in(path);
        std::set<int> ids;
        std::string line, section;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == ';') continue;
            if (line[0] == '[') {
                // For "[Msg]" the ']' is at 4, so substr(1, 3) gives "Msg".
                section = line.substr(1, line.find(']') - 1);
                continue;
            }
            // std::stoi skips leading blanks and stops at the first non-digit, so "9021 =" gives
            // 9021.
            int id = std::stoi(line.substr(0, line.find('=')));
            EXPECT_EQ(section, SectionForTextId(id)) << name << " " << id;
            EXPECT_FALSE(TrimBlanks(line.substr(line.find('=') + 1)).empty()) << name << " " << id;
            ids.insert(id);
        }
        return ids;
    };
    auto en = idsOf("english.ini");
    auto zh = idsOf("chinese.ini");
    // Comparing the sets catches an id missing from either file; an id repeated within one file
    // collapses into one entry.
    EXPECT_EQ(en, zh);
    // A sample of the ids every part of the program relies on.
    for (int id : {kMsgFileFilter,
                   kMsgFileError,
                   kMsgPortError,
                   kMsgAskSave,
                   kMsgConfirmSave,
                   kMsgLinkFailed,
                   kCaptionOk,
                   kCaptionCancel,
                   kMsgOutOfBand,
                   kCaptionClose,
                   kCaptionHelp,
                   9060,
                   9061,
                   kMsgStartOtherVersion,
                   kMsgNoProgramVersion,
                   9064,
                   kMsgBadFile,
                   10808,
                   11016,
                   12000,
                   12013,
                   13002,
                   14013,
                   14100,
                   15051,
                   15100,
                   16080,
                   16301,
                   17002,
                   18048,
                   21016,
                   22002,
                   23003,
                   23101,
                   24005,
                   25011,
                   26060,
                   26099})
        EXPECT_TRUE(en.count(id)) << id;
}
