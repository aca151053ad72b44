/*
 * Tests start-up and its settings files on a temporary installation. This covers the language and
 * port values read from mysetup.ini, the feature and batch flag files and their defaults, the
 * service-mode marker, the test-data helpers, switching language, and where Paths puts the files a
 * user may change. The fixture points the session's paths at the temporary application folder, and
 * each test writes mysetup.ini and runs RunStartup itself. The InstalledPaths tests point
 * XDG_CONFIG_HOME at a folder inside the temporary tree through ConfigHome, which restores the
 * variable when the test leaves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "TestSupport.h"
#include "app/DocumentFile.h"
#include "app/Startup.h"
#include "codec/MessageIds.h"
#include "service/ServiceMode.h"
#include "session/IniFile.h"

using namespace pz;

namespace {

struct StartupTest : ::testing::Test {
    pz::test::TempInstall install;
    pz::test::ScriptedPrompter prompter;
    Session s{prompter};
    std::filesystem::path setup = install.Root() / "language" / "mysetup.ini";
    void SetUp() override { s.paths = Paths::ForAppDir(install.AppDir()); }
    void WriteSetup(const std::string& text) { install.WriteText(setup, text); }
    // Reads a key back from the [language] section, which is how the tests see what start-up
    // wrote.
    std::string SetupKey(const char* key) { return ReadProfileString(setup, "language", key); }
};

} // namespace

TEST_F(StartupTest, FirstRunStartsInEnglishAndRecordsIt) {
    // On a first run the stored language 2 is ignored: start-up takes language 1 and writes
    // IsFirstRun=0 and CurrentLanguage=1 back, while the port and stop bit are taken as stored. A
    // default 245 MHz document with two channels is in place, unchanged, and no message is shown.
    WriteSetup("[language]\nIsFirstRun=1\ncomPort=3\nHandshaking=0\nStopBit=2\nCurrentLanguage=2\n");
    RunStartup(s);
    EXPECT_EQ(s.settings.LanguageId, 1);
    EXPECT_EQ(s.settings.ComPort, 3);
    EXPECT_EQ(s.settings.StopBit, 2);
    EXPECT_EQ(SetupKey("IsFirstRun"), "0");
    EXPECT_EQ(SetupKey("CurrentLanguage"), "1");
    EXPECT_EQ(s.settings.AppTitle, s.GetLangText(12000));
    EXPECT_FALSE(s.settings.AppTitle.empty());
    EXPECT_EQ(s.band().BandText, "245 - 245.9875 MHz");
    EXPECT_EQ(s.doc.CodePlug.ChannelCount, 2);
    EXPECT_FALSE(HasUnsavedChanges(s));
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(StartupTest, LaterRunsUseTheStoredLanguage) {
    WriteSetup("[language]\nIsFirstRun=0\ncomPort=1\nHandshaking=0\nStopBit=1\nCurrentLanguage=2\n");
    RunStartup(s);
    EXPECT_EQ(s.settings.LanguageFile, "chinese.ini");
    EXPECT_EQ(s.GetLangText(kCaptionOk), "确定");

    // Id 3 is kept as the setting and written back, but its texts come from english.ini.
    WriteSetup("[language]\nIsFirstRun=0\ncomPort=1\nCurrentLanguage=3\n");
    Session other(prompter);
    other.paths = s.paths;
    RunStartup(other);
    EXPECT_EQ(other.settings.LanguageId, 3);
    EXPECT_EQ(other.settings.LanguageFile, "english.ini");
    EXPECT_EQ(SetupKey("CurrentLanguage"), "3");
}

TEST_F(StartupTest, MissingOrBrokenSetupGivesDefaults) {
    // With no file, port and language both default to 1. Values that are not numbers fall back to
    // the same defaults.
    std::filesystem::remove(setup);
    RunStartup(s);
    EXPECT_EQ(s.settings.ComPort, 1);
    EXPECT_EQ(s.settings.LanguageId, 1);
    WriteSetup("[language]\nIsFirstRun=maybe\ncomPort=COM3\nStopBit=\n");
    RunStartup(s);
    EXPECT_EQ(s.settings.ComPort, 1);
    EXPECT_EQ(s.settings.StopBit, 1);
}

TEST_F(StartupTest, FeatureFlagsAndBatchFlags) {
    // The two zero bytes at the end of the feature file come back as 1 after start-up, and
    // RunExitSteps writes all four back.
    install.WriteBytes(s.paths.SettingIni(), {1, 1, 0, 0});
    RunStartup(s);
    EXPECT_EQ(s.settings.FeatureFlags, (std::array<uint8_t, 4>{1, 1, 1, 1}));
    RunExitSteps(s);
    EXPECT_EQ(install.ReadBytes(s.paths.SettingIni()), (std::vector<uint8_t>{1, 1, 1, 1}));

    // Missing flag files are created. The feature defaults are 0,0,1,1 and all 21 batch flags are
    // off.
    std::filesystem::remove(s.paths.SettingIni());
    RunStartup(s);
    EXPECT_TRUE(std::filesystem::exists(s.paths.SettingIni()));
    EXPECT_TRUE(std::filesystem::exists(s.paths.BatchFunIni()));
    EXPECT_EQ(s.settings.FeatureFlags, (std::array<uint8_t, 4>{0, 0, 1, 1}));
    EXPECT_EQ(s.settings.BatchFunFlags, (std::array<uint8_t, 21>{}));
    RunExitSteps(s);
    EXPECT_EQ(install.ReadBytes(s.paths.SettingIni()).size(), 4u);

    // A settings file that cannot be read: all batch flags on.
    std::filesystem::remove(s.paths.BatchFunIni());
    // A folder in place of BatchFun.ini cannot be read as a file, which gives the unreadable case.
    std::filesystem::create_directory(s.paths.BatchFunIni());
    RunStartup(s);
    EXPECT_EQ(s.settings.FeatureFlags, (std::array<uint8_t, 4>{0, 0, 1, 1}));
    for (uint8_t flag : s.settings.BatchFunFlags)
        EXPECT_EQ(flag, 1);
}

TEST_F(StartupTest, ServiceModeNeedsTheExactMarker) {
    // Trailing spaces after the marker text still count. Entering service mode also clears byte 3
    // of the radio test data, and any other text turns the mode off.
    install.WriteText(s.paths.ServiceMarker(), std::string(kServiceMarkerText) + "   ");
    s.doc.RadioTestData[3] = 9;
    DetectServiceMode(s);
    EXPECT_TRUE(s.settings.ServiceMode);
    EXPECT_EQ(s.doc.RadioTestData[3], 0);
    install.WriteText(s.paths.ServiceMarker(), "pzcps service mode");
    DetectServiceMode(s);
    EXPECT_FALSE(s.settings.ServiceMode);
}

TEST(TestDataRules, BoxesAndFileName) {
    // Values above 255 show as 255; empty, non-numeric and negative values show as 0; leading
    // zeros are dropped.
    const std::pair<const char*, const char*> boxes[] = {{"300", "255"}, {"", "0"},    {"x", "0"},
                                                         {"-4", "0"},    {"42", "42"}, {"007", "7"}};
    for (const auto& [typed, shown] : boxes)
        EXPECT_EQ(TestDataBoxValue(typed), shown) << typed;
    // The .dat extension is replaced with .ted, or .ted is added when there is none.
    EXPECT_EQ(TestDataFileNameFor("/a/radio.dat"), "/a/radio.ted");
    EXPECT_EQ(TestDataFileNameFor("/a/radio"), "/a/radio.ted");
}

TEST_F(StartupTest, ChoosingALanguage) {
    RunStartup(s);
    // The chosen id, the setup key and the texts change at once, while AppliedLanguageId keeps the
    // id start-up applied and the title is not reloaded.
    ChooseLanguage(s, 2);
    EXPECT_EQ(s.settings.LanguageId, 2);
    EXPECT_EQ(s.settings.AppliedLanguageId, 1);
    EXPECT_EQ(SetupKey("CurrentLanguage"), "2");
    EXPECT_EQ(s.GetLangText(kCaptionCancel), "取消");
    EXPECT_EQ(s.settings.AppTitle, "PZ-R70 Series Programming Software") << "the title stays";
}

namespace {

// XDG_CONFIG_HOME pointed at a folder for one test.
class ConfigHome {
  public:
    // The earlier value, if any, is kept so the destructor can restore it, or remove the variable
    // if none was set. Copying is deleted so only one object restores it.
    explicit ConfigHome(const std::filesystem::path& dir) {
        if (const char* before = std::getenv("XDG_CONFIG_HOME")) saved_ = before;
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    }
    ~ConfigHome() {
        if (saved_)
            setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    ConfigHome(const ConfigHome&) = delete;
    ConfigHome& operator=(const ConfigHome&) = delete;

  private:
    std::optional<std::string> saved_;
};

// True when the owner write bit is set in the file's mode.
bool OwnerWritable(const std::filesystem::path& file) {
    return (std::filesystem::status(file).permissions() & std::filesystem::perms::owner_write) !=
           std::filesystem::perms::none;
}

} // namespace

TEST(InstalledPaths, SettingsGoToTheUsersFolderWithTheInstalledCopiesAsDefaults) {
    pz::test::TempInstall install;
    const auto appDir = install.AppDir();
    // With true, the paths lie inside the installation. The habit file written there becomes the
    // default for the user copy below.
    const auto installed = Paths::ForAppDir(appDir, true);
    install.WriteBytes(installed.HabitIni(), std::vector<uint8_t>(10, 0xFF));
    const auto config = install.File("config");
    ConfigHome home(config);
    // With false, the settings files go to pzcps under XDG_CONFIG_HOME, and the habit file is
    // copied from the installation. Version and language files, which are only read, stay in the
    // installation.
    const Paths user = Paths::ForAppDir(appDir, false);
    EXPECT_EQ(user.SettingIni(), config / "pzcps" / "Setting.ini");
    EXPECT_EQ(user.MySetupIni(), config / "pzcps" / "mysetup.ini");
    EXPECT_EQ(install.ReadBytes(user.HabitIni()), std::vector<uint8_t>(10, 0xFF))
        << "the installed copy is the default";
    EXPECT_TRUE(std::filesystem::exists(user.MySetupIni()));
    EXPECT_EQ(user.VersionIni(), installed.VersionIni()) << "what is only read stays in the installation";
    EXPECT_EQ(user.LanguageDir(), installed.LanguageDir());
}

TEST(InstalledPaths, ReadOnlyInstalledDefaultsGiveCopiesTheUserCanChange) {
    pz::test::TempInstall install;
    const auto appDir = install.AppDir();
    const auto installed = Paths::ForAppDir(appDir, true);
    install.WriteBytes(installed.SettingIni(), {1, 1, 0, 0});
    install.WriteBytes(installed.BatchFunIni(), std::vector<uint8_t>(21, 1));
    install.WriteBytes(installed.HabitIni(), std::vector<uint8_t>(10, 0));
    const std::filesystem::path files[] = {installed.SettingIni(), installed.BatchFunIni(), installed.HabitIni(),
                                           installed.MySetupIni()};
    // Every installed default is made read-only, with mode 0444.
    for (const auto& f : files)
        std::filesystem::permissions(f, std::filesystem::perms(0444));
    const auto config = install.File("config");
    ConfigHome home(config);
    // What an earlier version left: a read-only copy of the default that could
    // never be changed, and a read-only file the user changed and locked.
    std::filesystem::create_directories(config / "pzcps");
    // copy_file carries the read-only mode over, so this copy matches the default. BatchFun.ini
    // differs from its default and is locked as well.
    std::filesystem::copy_file(installed.SettingIni(), config / "pzcps" / "Setting.ini");
    install.WriteBytes(config / "pzcps" / "BatchFun.ini", std::vector<uint8_t>(21, 0));
    std::filesystem::permissions(config / "pzcps" / "BatchFun.ini", std::filesystem::perms(0444));

    // The whole installation read-only, as a system image is: even root's
    // settings go to the configuration folder.
    std::filesystem::permissions(appDir, std::filesystem::perms(0555));
    const Paths user = Paths::ForAppDir(appDir);
    std::filesystem::permissions(appDir, std::filesystem::perms(0755));
    EXPECT_EQ(user.UserDir, config / "pzcps");
    EXPECT_TRUE(OwnerWritable(user.MySetupIni()));
    EXPECT_TRUE(OwnerWritable(user.HabitIni()));
    EXPECT_TRUE(OwnerWritable(user.SettingIni())) << "the earlier read-only copy of the default is mended";
    EXPECT_FALSE(OwnerWritable(user.BatchFunIni())) << "a file the user changed keeps its mode";
    // Writing and reading back a key shows that the user's mysetup.ini is usable, and the
    // installed copy keeps mode 0444.
    EXPECT_TRUE(WriteProfileString(user.MySetupIni(), "ports", "COM3", "/dev/ttyS3"));
    EXPECT_EQ(ReadProfileString(user.MySetupIni(), "ports", "COM3", ""), "/dev/ttyS3");
    EXPECT_EQ(std::filesystem::status(installed.MySetupIni()).permissions(), std::filesystem::perms(0444))
        << "the installation is left alone";
}
