// The backups kept of every read: named after model and time, never two
// into one file, and only the newest 200 kept.
#include <gtest/gtest.h>

#include <fstream>

#include "TestSupport.h"
#include "app/DocumentFile.h"
#include "channels/ChannelTable.h"
#include "exchange/Backups.h"

using namespace pz;
namespace fs = std::filesystem;

TEST(Backups, SavedUnderModelAndTimeAndLoadable) {
    test::SessionFixture f;
    SetChannelCell(f.s, 4, kColRxFreq, "438.5");
    f.s.doc.DocPath = "mine.dat";
    SetField(f.s.doc.CodePlug.FileTag, "V200");
    const fs::path dir = f.install.File("backups");
    const std::time_t when = 1781346645; // any moment
    std::tm local{};
    localtime_r(&when, &local);

    const BackupResult first = SaveBackup(f.s, dir, when);
    ASSERT_TRUE(first.Saved) << first.Error;
    EXPECT_EQ(first.Path.filename().string(), BackupFileName("PZ-R30", local)); // PZ640 on 400 - 470 MHz
    const BackupResult second = SaveBackup(f.s, dir, when);
    ASSERT_TRUE(second.Saved);
    EXPECT_NE(second.Path, first.Path);
    EXPECT_EQ(f.s.doc.DocPath, "mine.dat"); // the document keeps its own name

    test::ScriptedPrompter prompter;
    Session other(prompter);
    other.paths = f.s.paths;
    other.versions = f.s.versions;
    ASSERT_EQ(LoadDocumentFile(other, first.Path), LoadOutcome::Loaded)
        << (prompter.shown.empty() ? "" : prompter.shown[0].Text + " " + std::to_string(prompter.shown[0].TextId));
    EXPECT_GE(FindChannel(other.doc.CodePlug, 4), 0);

    // In service mode the test data is kept beside it.
    f.s.settings.ServiceMode = true;
    f.s.doc.RadioTestData.fill(7);
    const BackupResult service = SaveBackup(f.s, dir, when + 1);
    ASSERT_TRUE(service.Saved);
    TestDataBlock block{};
    LoadTestDataFile(CompanionTestDataPath(service.Path), block);
    EXPECT_EQ(block[15], 7);

    // A folder that cannot be made is an error, not a crash.
    f.install.WriteText(f.install.File("plain"), "x");
    const BackupResult refused = SaveBackup(f.s, f.install.File("plain") / "backups", when);
    EXPECT_FALSE(refused.Saved);
    EXPECT_NE(refused.Error, "");
}

TEST(Backups, OnlyTheNewestAreKept) {
    test::TempInstall install;
    const fs::path dir = install.File("backups");
    fs::create_directories(dir);
    auto touch = [&](const std::string& name) { std::ofstream(dir / name) << "x"; };
    // 203 backups over three models, one with its .ted, and files of the user's.
    for (int i = 0; i < 201; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "%s-20260101-%02d%02d00.dat", i % 2 ? "PZ-R70" : "PZ-R30", i / 60, i % 60);
        touch(name);
    }
    touch("PZ-R55-20251231-235959.dat");
    touch("PZ-R55-20251231-235959.ted");
    touch("PZ-R70-20260101-000000-2.dat");
    touch("notes.dat");
    touch("PZ-R70-2026.dat");
    PruneBackups(dir, 200);
    EXPECT_FALSE(fs::exists(dir / "PZ-R55-20251231-235959.dat"));
    EXPECT_FALSE(fs::exists(dir / "PZ-R55-20251231-235959.ted"));
    EXPECT_FALSE(fs::exists(dir / "PZ-R30-20260101-000000.dat"));
    EXPECT_FALSE(fs::exists(dir / "PZ-R70-20260101-000000-2.dat"));
    EXPECT_TRUE(fs::exists(dir / "PZ-R70-20260101-000100.dat"));
    EXPECT_TRUE(fs::exists(dir / "notes.dat"));
    EXPECT_TRUE(fs::exists(dir / "PZ-R70-2026.dat"));
    int kept = 0;
    for (const auto& e : fs::directory_iterator(dir))
        kept += e.path().extension() == ".dat";
    EXPECT_EQ(kept, 202); // 200 backups and the two files of the user's
}
