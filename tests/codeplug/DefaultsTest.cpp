/*
 * Tests how a new document is built. With no template file, it comes from built-in defaults;
 * otherwise from a template in the init folder named after model and band code, or from a fallback
 * template of another band that lends settings only. WriteTemplate saves such a template through a
 * second session, so that NewDocument on the session under test can read it.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "TestSupport.h"
#include "app/Defaults.h"
#include "app/DocumentFile.h"
#include "channels/ChannelTable.h"
#include "codec/MessageIds.h"
#include "codeplug/Catalogue.h"

using namespace pz;
using pz::test::SessionFixture;

namespace {

// Lists the number and RX frequency text of each counted slot in slot order, so tests can check
// both which channels exist and in which slot.
std::vector<std::pair<int, std::string>> ChannelsInSlotOrder(const Session& s) {
    std::vector<std::pair<int, std::string>> out;
    for (int i = 0; i < s.doc.CodePlug.ChannelCount; ++i)
        out.emplace_back(s.doc.CodePlug.Channels[i].Number, FieldValue(s.doc.CodePlug.Channels[i].RxFreq));
    return out;
}

// Writes a template for the session's model and band holding channels 5,
// 129 and 1 (in that order) and a few settings of its own.
void WriteTemplate(SessionFixture& f, const std::filesystem::path& path, int bandCode) {
    // The maker session takes the band text for the given code and the tested session's platform,
    // so the template belongs to that model.
    SessionFixture maker(BandTextOf(bandCode), f.s.band().PlatformName);
    NewDocument(maker.s);
    // The frequency is the band text's first three characters plus .5, for example 400.5 for 400 -
    // 470 MHz.
    SetChannelCell(maker.s, 5, kColRxFreq, maker.s.band().BandText.substr(0, 3) + ".5");
    // Channel 1 is deleted and then created anew by setting its frequency, for example to 400.25.
    DeleteChannelNumber(maker.s.doc.CodePlug, 1);
    SetChannelCell(maker.s, 1, kColRxFreq, maker.s.band().BandText.substr(0, 3) + ".25");
    maker.s.doc.CodePlug.Features.OptFeatures.SqlLevel = 7;
    maker.s.doc.CodePlug.Features.OptFeatures.Pf1Long = 2;
    maker.s.doc.DocPath = path.string();
    ASSERT_TRUE(SaveDocumentFile(maker.s));
}

} // namespace

TEST(NewDocument, DefaultsWithoutTemplate) {
    SessionFixture f("400 - 470 MHz");
    // Special code 1 and code 0 are both edited before New, to show that New resets only the
    // second.
    SetField(f.s.doc.CodePlug.Features.Dtmf.Special[1].Digits, "123");
    f.s.doc.CodePlug.Features.Dtmf.Special[1].Length = 3;
    f.s.doc.CodePlug.Features.Dtmf.Codes[0].Length = 4;
    NewDocument(f.s);
    const auto& p = f.s.doc.CodePlug;
    // Without a template, channels 129 and 1 both get the band's default text, 43500000 for 400 -
    // 470 MHz.
    EXPECT_EQ(ChannelsInSlotOrder(f.s), (std::vector<std::pair<int, std::string>>{{129, "43500000"}, {1, "43500000"}}));
    EXPECT_EQ(p.Channels[1].TxPower, 2);
    EXPECT_EQ(FieldValue(p.Channels[1].IdCode), "000");
    EXPECT_EQ(p.Features.OptFeatures.CtcssTailMode, 3);
    EXPECT_EQ(p.Features.OptFeatures.CurUhfCh, 1);
    for (const auto& fm : p.FmPresets)
        EXPECT_EQ(fm.EmptyFlag, 1);
    EXPECT_EQ(FieldValue(p.TestFreqs[0].Freq1), "43510000");
    EXPECT_EQ(FieldValue(p.TestFreqs[1].Freq1), "");
    EXPECT_EQ(FieldValue(f.s.doc.ExtraTestFreqs[4].Freq2), "46990000");
    EXPECT_EQ(p.Features.Dtmf.Special[1].Length, 3) << "special codes survive New";
    EXPECT_EQ(p.Features.Dtmf.Codes[0].Length, 0);
    EXPECT_EQ(FieldValue(p.ModelInfo.Platform), "PZ640");
    EXPECT_EQ(p.ModelInfo.BandCode, 0);
    EXPECT_TRUE(f.s.doc.DocUntitled);
    EXPECT_EQ(f.s.doc.DocPath, "new.dat");
    EXPECT_FALSE(HasUnsavedChanges(f.s));

    const RadioInfo& info = f.s.doc.Info;
    EXPECT_EQ(info.VersionInfo, "V2.00");
    EXPECT_EQ(info.InfoPlatform, "PZ640  ");
    EXPECT_EQ(info.AreaCode, "0595");
    // The batch number begins with the current month as two digits; month[3] holds those and the
    // terminating NUL.
    std::time_t now = std::time(nullptr);
    char month[3];
    std::strftime(month, sizeof month, "%m", std::localtime(&now));
    EXPECT_EQ(FieldValue(info.BatchNo), std::string(month) + "-1-E-1");
    EXPECT_EQ(FieldValue(info.CustomerCode), "001A");
}

TEST(NewDocument, DefaultFrequencyDependsOnTheBand) {
    struct Case {
        const char* band;
        const char* rx;
    } cases[] = {{"144 - 146 MHz", "14500000"},      {"144 - 148 MHz", "14500000"},
                 {"244 - 247.9875 MHz", "24550000"}, {"245 - 245.9875 MHz", "24550000"},
                 {"350 - 399.995 MHz", "37499750"},  {"136 - 174 MHz", "15500000"}};
    for (const auto& c : cases) {
        SessionFixture f(c.band);
        NewDocument(f.s);
        ASSERT_EQ(f.s.doc.CodePlug.ChannelCount, 2) << c.band;
        EXPECT_EQ(FieldValue(f.s.doc.CodePlug.Channels[0].RxFreq), c.rx) << c.band;
        EXPECT_EQ(FieldValue(f.s.doc.CodePlug.Channels[1].RxFreq), c.rx) << c.band;
    }
    SessionFixture vhf("136 - 174 MHz");
    NewDocument(vhf.s);
    EXPECT_EQ(FieldValue(vhf.s.doc.CodePlug.TestFreqs[0].Freq2), "15510000");
    EXPECT_EQ(FieldValue(vhf.s.doc.ExtraTestFreqs[0].Freq1), "13600000");
}

TEST(NewDocument, TemplateKeepsChannel1AndVfoUnlessKeptWhole) {
    SessionFixture f("400 - 470 MHz");
    WriteTemplate(f, f.s.paths.InitDir() / "PZ-R30_0.dat", 0);
    NewDocument(f.s);
    // New takes channel 1 (40025000) and the settings from the template. It drops channel 5, and
    // channel 129 keeps its default. The result still counts as saved and untitled.
    EXPECT_EQ(ChannelsInSlotOrder(f.s), (std::vector<std::pair<int, std::string>>{{1, "40025000"}, {129, "43500000"}}));
    EXPECT_EQ(f.s.doc.CodePlug.Features.OptFeatures.SqlLevel, 7);
    EXPECT_FALSE(HasUnsavedChanges(f.s));
    EXPECT_TRUE(f.s.doc.DocUntitled);

    f.s.InitKeepsChannels = true;
    NewDocument(f.s);
    EXPECT_EQ(f.s.doc.CodePlug.ChannelCount, 3);
}

TEST(NewDocument, The245BandKeepsTheTemplateChannels) {
    SessionFixture f("245 - 245.9875 MHz");
    WriteTemplate(f, f.s.paths.InitDir() / "PZ-R915_24.dat", 24);
    NewDocument(f.s);
    // For this band all three template channels are kept, even without InitKeepsChannels.
    EXPECT_EQ(f.s.doc.CodePlug.ChannelCount, 3);
}

TEST(NewDocument, KPlatformFixesThePf1Keys) {
    SessionFixture f("400 - 470 MHz", "PZ640K");
    WriteTemplate(f, f.s.paths.InitDir() / "PZ-R30K_0.dat", 0);
    // The template saved Pf1Long as 2, yet a PZ640K document ends with Pf1Long 1 and Pf1Short 4.
    NewDocument(f.s);
    EXPECT_EQ(f.s.doc.CodePlug.Features.OptFeatures.Pf1Long, 1);
    EXPECT_EQ(f.s.doc.CodePlug.Features.OptFeatures.Pf1Short, 4);
}

TEST(NewDocument, FallbackTemplateLendsSettingsOnly) {
    SessionFixture f("136 - 174 MHz", "PZ640K");
    // Only a PZ-R70K template under band code 0 exists. New takes its squelch level but keeps band
    // code 8 and its own default channels, and shows no message.
    WriteTemplate(f, f.s.paths.InitDir() / "PZ-R70K_0.dat", 0);
    NewDocument(f.s);
    EXPECT_EQ(f.s.doc.CodePlug.Features.OptFeatures.SqlLevel, 7);
    EXPECT_EQ(f.s.band().BandText, "136 - 174 MHz");
    EXPECT_EQ(f.s.doc.CodePlug.ModelInfo.BandCode, 8);
    EXPECT_EQ(ChannelsInSlotOrder(f.s), (std::vector<std::pair<int, std::string>>{{129, "15500000"}, {1, "15500000"}}));
    EXPECT_FALSE(HasUnsavedChanges(f.s));
    EXPECT_TRUE(f.prompter.shown.empty());
}

TEST(NewDocument, DamagedTemplatesFallBackToTheDefaults) {
    SessionFixture f("400 - 470 MHz");
    // A 100-byte template of V characters is passed over without a message, and the built-in
    // defaults are used.
    f.install.WriteBytes(f.s.paths.InitDir() / "PZ-R30_0.dat", std::vector<uint8_t>(100, 'V'));
    NewDocument(f.s);
    EXPECT_EQ(f.s.doc.CodePlug.ChannelCount, 2);
    EXPECT_FALSE(HasUnsavedChanges(f.s));
    EXPECT_TRUE(f.prompter.shown.empty());

    SessionFixture k("136 - 174 MHz", "PZ640K");
    k.install.WriteBytes(k.s.paths.InitDir() / "PZ-R70K_0.dat", {});
    NewDocument(k.s);
    // An empty fallback template gives one kMsgBadFile. The file is left as it was, and no
    // template under band code 8 is written.
    EXPECT_EQ(k.prompter.Ids(), std::vector<int>{kMsgBadFile});
    EXPECT_EQ(k.s.doc.CodePlug.ChannelCount, 2);
    EXPECT_EQ(std::filesystem::file_size(k.s.paths.InitDir() / "PZ-R70K_0.dat"), 0u);
    EXPECT_FALSE(std::filesystem::exists(k.s.paths.InitDir() / "PZ-R70K_8.dat"));
}
