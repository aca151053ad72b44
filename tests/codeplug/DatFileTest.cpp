/*
 * Tests that read and write whole code-plug files through a session. They cover byte-exact round
 * trips, and bad or foreign files being rejected while the open document is kept. They also cover
 * the version question for other tags, change tracking against the saved copy, the service-mode
 * .ted companion file, and saving through links and cleaning up temporaries. The fixture starts
 * each test from a new document in a temporary install, and opens files by setting DocPath before
 * calling LoadDocumentFile.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/Defaults.h"
#include "app/DocumentFile.h"
#include "app/Snapshot.h"
#include "channels/ChannelTable.h"
#include "codec/MessageIds.h"

using namespace pz;
using pz::test::SessionFixture;

namespace {

// A valid file whose every byte the program does not rebuild is unusual:
// NUL tails in texts, Reserved54 and StateFlag set, entries beyond the count.
std::vector<uint8_t> UnusualValidFile() {
    // Every channel slot is filled, not just the first ChannelCount, and texts carry bytes after a
    // NUL. A loader or saver that rebuilt any of these would therefore change the file's bytes.
    CodePlugRecord p;
    SetField(p.FileTag, "V200");
    p.ChannelCount = 2;
    for (int i = 0; i < kMaxChannels; ++i) {
        auto& ch = p.Channels[i];
        // Slot 0 takes 129 because a channel number of 0 is rejected on loading, as a case below
        // shows; the other slots take their index.
        ch.Number = static_cast<int16_t>(i == 0 ? 129 : i);
        ch.StateFlag = static_cast<int16_t>(i % 3);
        SetField(ch.RxFreq, "43812500");
        SetField(ch.TxOffset, "0500000");
        ch.TxOffsetDir = 2;
        ch.Reserved54 = static_cast<int16_t>(1000 + i);
        SetField(ch.Name, std::string("AB\0XY", 5));
        SetField(ch.IdCode, std::string("123\0garbag", 10));
        ch.IdCodeMaxLen = 10;
        ch.TxPower = 1;
    }
    for (auto& fm : p.FmPresets) {
        fm.EmptyFlag = 1;
        SetField(fm.Freq, std::string("\0abcdefg", 8));
    }
    SetField(p.ModelInfo.Platform, "PZ640");
    p.ModelInfo.BandCode = 0;
    SetField(p.Features.OptFeatures.PowerOnText, std::string("HELLO\0world!", 12));
    p.Features.OptFeatures.CurUhfCh = 1;
    p.Features.OptFeatures.CurFmCh = 1;
    p.Features.OptFeatures.Reserved22 = 77;
    SetField(p.Features.Dtmf.Special[2].Digits, std::string("123\0###", 7));
    SetField(p.Features.EmbMsg.Line[1], std::string("LINE\0tail", 9));
    DatImage img = EncodeCodePlug(p);
    return {img.begin(), img.end()};
}

struct DatFileTest : ::testing::Test {
    SessionFixture f;
    std::filesystem::path file = f.install.File("radio.dat");
    void SetUp() override { NewDocument(f.s); }
    // LoadDocumentFile is given no path here, so the file to read is set through DocPath first.
    LoadOutcome Open(const std::filesystem::path& p) {
        f.s.doc.DocPath = p.string();
        return LoadDocumentFile(f.s);
    }
};

} // namespace

TEST_F(DatFileTest, OpenThenSaveGivesTheSameBytes) {
    auto original = UnusualValidFile();
    f.install.WriteBytes(file, original);
    // The load leaves the document titled and with nothing to save. The save that follows must
    // then reproduce every byte, including those the program does not use.
    ASSERT_EQ(Open(file), LoadOutcome::Loaded);
    EXPECT_FALSE(f.s.doc.DocUntitled);
    EXPECT_FALSE(HasUnsavedChanges(f.s));
    ASSERT_TRUE(SaveDocumentFile(f.s));
    EXPECT_EQ(f.install.ReadBytes(file), original);
    EXPECT_TRUE(f.prompter.shown.empty());
}

TEST_F(DatFileTest, SavingReplacesALongerFileWholeAndLeavesNoTemporaryFile) {
    f.install.WriteBytes(file, std::vector<uint8_t>(20000, 0x55));
    f.s.doc.DocPath = file.string();
    ASSERT_TRUE(SaveDocumentFile(f.s));
    // The result has exactly kDatFileSize bytes, so the old 20000-byte content was not overwritten
    // in place with its tail left behind.
    EXPECT_EQ(std::filesystem::file_size(file), kDatFileSize);
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(f.install.Root()))
        ++entries;
    EXPECT_EQ(entries, 4); // Version.ini, language/, V200/, radio.dat
}

TEST_F(DatFileTest, AFailedSaveReportsAndKeepsTheOldFile) {
    f.s.doc.DocPath = (f.install.Root() / "missing-folder" / "radio.dat").string();
    // Writing into a folder that does not exist fails with a single kMsgFileError, and the
    // document stays untitled.
    EXPECT_FALSE(SaveDocumentFile(f.s));
    EXPECT_EQ(f.prompter.Ids(), std::vector<int>{kMsgFileError});
    EXPECT_TRUE(f.s.doc.DocUntitled);
}

TEST_F(DatFileTest, BadFilesAreRejectedAndChangeNothing) {
    auto valid = UnusualValidFile();
    // withTag overwrites the first four bytes, the file tag. patched overwrites bytes at an
    // offset, with integers low byte first as the layout test shows.
    auto withTag = [&](const char* tag) {
        auto b = valid;
        std::copy(tag, tag + 4, b.begin());
        return b;
    };
    auto patched = [&](std::size_t offset, std::initializer_list<uint8_t> bytes) {
        auto b = valid;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<long>(offset));
        return b;
    };
    // A wrong size or tag gives kMsgBadFile. A file of the right kind with an out-of-range count,
    // a repeated or zero channel number, or band code 15 (which has no band text) gives
    // kMsgFileError. A missing file gives a message with id 0 whose text names the file.
    struct Case {
        const char* name;
        std::optional<std::vector<uint8_t>> bytes; // nullopt: no file at all
        int message;
    } cases[] = {
        {"missing", std::nullopt, 0}, // named as missing, not as a file of the wrong kind
        {"empty", std::vector<uint8_t>{}, kMsgBadFile},
        {"short", std::vector<uint8_t>(valid.begin(), valid.begin() + 10859), kMsgBadFile},
        {"tag V20A", withTag("V20A"), kMsgBadFile},
        {"tag X200", withTag("X200"), kMsgBadFile},
        {"count 130", patched(4, {130, 0}), kMsgFileError},
        {"count -1", patched(4, {0xFF, 0xFF}), kMsgFileError},
        {"duplicate numbers", patched(6 + 77, {129, 0}), kMsgFileError},
        {"number 0", patched(6, {0, 0}), kMsgFileError},
        {"band 15", patched(kModelInfoOffset + 7, {15, 0}), kMsgFileError},
    };
    for (const auto& c : cases) {
        // The file is removed first so the missing case really has no file, and it is written only
        // when the case has bytes.
        std::filesystem::remove(file);
        if (c.bytes) f.install.WriteBytes(file, *c.bytes);
        // Each round makes an edit so the document differs from its saved copy. A rejected load
        // must keep both copies and that pending change.
        SetChannelCell(f.s, 1, kColTxPower, "0"); // an unsaved edit must survive
        const CodePlugRecord doc = f.s.doc.CodePlug, saved = f.s.doc.SavedCodePlug;
        f.prompter.shown.clear();
        EXPECT_EQ(Open(file), LoadOutcome::Rejected) << c.name;
        EXPECT_EQ(f.prompter.Ids(), std::vector<int>{c.message}) << c.name;
        if (!c.bytes) {
            EXPECT_EQ(f.prompter.shown.at(0).Text, "cannot open " + file.string() + ": no such file");
        }
        EXPECT_TRUE(f.s.doc.CodePlug == doc) << c.name;
        EXPECT_TRUE(f.s.doc.SavedCodePlug == saved) << c.name;
        EXPECT_TRUE(HasUnsavedChanges(f.s)) << c.name;
        // No rejected load may create a file where there was none.
        EXPECT_EQ(std::filesystem::exists(file), c.bytes.has_value()) << c.name << ": no file left behind";
    }
}

TEST_F(DatFileTest, UnknownVersionAsksTheVersionQuestion) {
    auto bytes = UnusualValidFile();
    std::copy_n("V199", 4, bytes.begin());
    f.install.WriteBytes(file, bytes);
    // V199 passes the tag check but belongs to another program version. Loading asks a yes/no
    // question that names it as V1.99, and the load is rejected after that one question.
    EXPECT_EQ(Open(file), LoadOutcome::Rejected);
    ASSERT_EQ(f.prompter.shown.size(), 1u);
    EXPECT_EQ(f.prompter.shown[0].buttons, Buttons::YesNo);
    EXPECT_NE(f.prompter.shown[0].Text.find("V1.99"), std::string::npos);

    // Yes without an installed version for the tag: message 9063.
    f.prompter.shown.clear();
    f.prompter.answers = {Answer::Yes};
    EXPECT_EQ(Open(file), LoadOutcome::Rejected);
    // The question itself carries id 0 and is followed by the no-version message.
    EXPECT_EQ(f.prompter.Ids(), (std::vector<int>{0, kMsgNoProgramVersion}));

    // Yes with a version that handles it: that program is started.
    f.s.versions.VersionPairs.emplace_back("V110", "V199");
    std::filesystem::path started;
    f.s.StartProgram = [&](const std::filesystem::path& p) {
        started = p;
        return true;
    };
    f.prompter.answers = {Answer::Yes};
    EXPECT_EQ(Open(file), LoadOutcome::SwitchedVersion);
    EXPECT_EQ(started, f.install.Root() / "V110" / "pzcps");
}

TEST_F(DatFileTest, LoadingEnforcesTheIdCodeLength) {
    auto bytes = UnusualValidFile();
    bytes[kDtmfOffset + 12] = 1; // DTMF signalling on: ID codes are 3 digits
    f.install.WriteBytes(file, bytes);
    // Loading sets each counted channel's ID code length to 3 and its code to 000, so the document
    // then has unsaved changes.
    ASSERT_EQ(Open(file), LoadOutcome::Loaded);
    for (int i = 0; i < f.s.doc.CodePlug.ChannelCount; ++i) {
        EXPECT_EQ(f.s.doc.CodePlug.Channels[i].IdCodeMaxLen, 3);
        EXPECT_EQ(FieldValue(f.s.doc.CodePlug.Channels[i].IdCode), "000");
    }
    EXPECT_TRUE(HasUnsavedChanges(f.s));
}

TEST_F(DatFileTest, OpeningTakesTheFilesModelAndBand) {
    auto bytes = UnusualValidFile();
    // Band code 8 is written into the file. Opening takes band text, platform and upper band limit
    // from the file rather than keeping the session's own.
    bytes[kModelInfoOffset + 7] = 8;
    f.install.WriteBytes(file, bytes);
    ASSERT_EQ(Open(file), LoadOutcome::Loaded);
    EXPECT_EQ(f.s.band().BandText, "136 - 174 MHz");
    EXPECT_EQ(f.s.band().PlatformName, "PZ640");
    EXPECT_DOUBLE_EQ(f.s.band().BandHigh, 174.0);
    EXPECT_EQ(f.s.doc.Info.BandCode, 8);
}

TEST_F(DatFileTest, UnsavedChangesFollowEveryComparedMember) {
    EXPECT_FALSE(HasUnsavedChanges(f.s));
    using Edit = std::function<void(CodePlugRecord&)>;
    std::vector<std::pair<const char*, Edit>> edits = {
        {"TxPower", [](CodePlugRecord& p) { p.Channels[0].TxPower = 0; }},
        {"Name value", [](CodePlugRecord& p) { SetField(p.Channels[0].Name, "A"); }},
        {"ChannelCount", [](CodePlugRecord& p) { p.ChannelCount = 1; }},
        {"EmbMsg", [](CodePlugRecord& p) { SetField(p.Features.EmbMsg.Line[2], "X"); }},
        {"FM preset", [](CodePlugRecord& p) { p.FmPresets[19].EmptyFlag = 0; }},
        {"option", [](CodePlugRecord& p) { p.Features.OptFeatures.InitOperation = 1; }},
        {"PowerOnText", [](CodePlugRecord& p) { SetField(p.Features.OptFeatures.PowerOnText, "HI"); }},
        {"test freq", [](CodePlugRecord& p) { SetField(p.TestFreqs[10].Freq2, "1"); }},
        {"DTMF", [](CodePlugRecord& p) { p.Features.Dtmf.Codes[5].Length = 2; }},
        {"band", [](CodePlugRecord& p) { p.ModelInfo.BandCode = 8; }},
    };
    for (auto& [name, edit] : edits) {
        // TakeFromSaved resets the document to its saved copy before each edit, so each edit is
        // judged alone.
        TakeFromSaved(f.s);
        edit(f.s.doc.CodePlug);
        EXPECT_TRUE(HasUnsavedChanges(f.s)) << name;
    }
    // Values, not raw characters; Reserved54, StateFlag and IdCodeMaxLen do not count.
    std::vector<std::pair<const char*, Edit>> same = {
        {"Name tail", [](CodePlugRecord& p) { SetField(p.Channels[0].Name, std::string("\0XYZ", 4)); }},
        {"Reserved54", [](CodePlugRecord& p) { p.Channels[0].Reserved54 = 9; }},
        {"StateFlag", [](CodePlugRecord& p) { p.Channels[0].StateFlag = 1; }},
        {"order", [](CodePlugRecord& p) { std::swap(p.Channels[0], p.Channels[1]); }},
    };
    // Swapping the first two slots changes no value under any channel number, so slot order alone
    // is not a change.
    for (auto& [name, edit] : same) {
        TakeFromSaved(f.s);
        edit(f.s.doc.CodePlug);
        EXPECT_FALSE(HasUnsavedChanges(f.s)) << name;
    }
}

TEST(Tags, ValidTags) {
    // A valid tag is a capital V followed by exactly three digits.
    for (const char* t : {"V200", "V199", "V000"})
        EXPECT_TRUE(IsValidTag(t)) << t;
    for (const char* t : {"V20A", "v200", "V20", "V2000", "", "X200"})
        EXPECT_FALSE(IsValidTag(t)) << t;
}

TEST_F(DatFileTest, ServiceModeTestDataTravelsInACompanionFile) {
    // With service mode on, a change to the 16-byte test data alone counts as unsaved, and saving
    // writes that data to radio.ted beside radio.dat.
    f.s.settings.ServiceMode = true;
    f.s.doc.RadioTestData[15] = 0xA5;
    EXPECT_TRUE(HasUnsavedChanges(f.s));
    f.s.doc.DocPath = file.string();
    ASSERT_TRUE(SaveDocumentFile(f.s));
    auto ted = f.install.File("radio.ted");
    ASSERT_EQ(f.install.ReadBytes(ted).size(), 16u);
    EXPECT_EQ(f.install.ReadBytes(ted)[15], 0xA5);

    // Both copies of the test data are cleared, so the reload can only get 0xA5 from the .ted
    // file; afterwards the data matches the saved copy.
    f.s.doc.RadioTestData.fill(0);
    f.s.doc.SavedTestData.fill(0);
    ASSERT_EQ(Open(file), LoadOutcome::Loaded);
    EXPECT_EQ(f.s.doc.RadioTestData[15], 0xA5);
    EXPECT_FALSE(HasUnsavedChanges(f.s));
}

TEST_F(DatFileTest, ASaveRemovesTemporariesOfEarlierInterruptedSavesOnly) {
    const auto dir = f.install.Root();
    // Only names made of a dot, the file's name, .tmp and one or more digits are removed. A
    // missing dot, a missing or non-digit suffix, another file's name or an extra extension keeps
    // the file.
    const std::vector<std::string> stale = {".radio.dat.tmp1", ".radio.dat.tmp123456"};
    const std::vector<std::string> foreign = {".radio.dat.tmp", ".radio.dat.tmpX1", ".other.dat.tmp12",
                                              "radio.dat.tmp12", ".radio.dat.tmp12.keep"};
    for (const auto& name : stale)
        f.install.WriteBytes(dir / name, {1});
    for (const auto& name : foreign)
        f.install.WriteBytes(dir / name, {2});
    f.s.doc.DocPath = file.string();
    ASSERT_TRUE(SaveDocumentFile(f.s));
    for (const auto& name : stale)
        EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    for (const auto& name : foreign)
        EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
}

TEST_F(DatFileTest, LoadingFromMemoryMatchesTheFile) {
    auto bytes = UnusualValidFile();
    // Loading from memory takes a buffer and a name to use as DocPath, and must give the same
    // record as loading the same bytes from a file.
    ASSERT_EQ(LoadDocumentBytes(f.s, bytes.data(), bytes.size(), "mem.dat"), LoadOutcome::Loaded);
    EXPECT_EQ(f.s.doc.DocPath, "mem.dat");
    const CodePlugRecord fromMemory = f.s.doc.CodePlug;
    f.install.WriteBytes(file, bytes);
    ASSERT_EQ(Open(file), LoadOutcome::Loaded);
    EXPECT_TRUE(f.s.doc.CodePlug == fromMemory);
    // A buffer one byte short is rejected with kMsgBadFile and leaves DocPath at the file opened
    // before.
    EXPECT_EQ(LoadDocumentBytes(f.s, bytes.data(), kDatFileSize - 1, "short.dat"), LoadOutcome::Rejected);
    EXPECT_EQ(f.s.doc.DocPath, file.string());
    EXPECT_EQ(f.prompter.Ids(), std::vector<int>{kMsgBadFile});
}

// A name that is a link is saved through: the link stays and the file it
// names gets the bytes (a link into a synchronised folder must not become a
// local copy). A device is written into, never replaced.
TEST_F(DatFileTest, ASaveThroughALinkWritesTheFileItNames) {
    namespace fs = std::filesystem;
    const fs::path dir = f.install.Root();
    fs::create_directory(dir / "shared");
    const fs::path target = dir / "shared" / "radio.dat";
    f.install.WriteBytes(target, std::vector<uint8_t>(100, 0x55));
    struct Case {
        const char* Link;
        fs::path PointsTo;
        fs::path Written;
    };
    // Each case makes a link with that name pointing to PointsTo, and names the file the bytes
    // must reach. A dangling link gets its target created, and a chained link is followed through
    // to the final file.
    const Case cases[] = {
        {"relative.dat", "shared/radio.dat", target},
        {"absolute.dat", target, target},
        {"dangling.dat", "shared/new.dat", dir / "shared" / "new.dat"},
        {"chained.dat", "relative.dat", target},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Link);
        // The target is removed each round, so only this save can have recreated it at full size.
        fs::remove(target);
        fs::create_symlink(c.PointsTo, dir / c.Link);
        f.s.doc.DocPath = (dir / c.Link).string();
        ASSERT_TRUE(SaveDocumentFile(f.s));
        EXPECT_TRUE(fs::is_symlink(dir / c.Link));
        ASSERT_TRUE(fs::exists(c.Written));
        EXPECT_EQ(fs::file_size(c.Written), kDatFileSize);
    }
    for (const auto& e : fs::directory_iterator(dir / "shared"))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

    // A link to the null device is saved through, and both the link and the device stay as they
    // were.
    fs::create_symlink("/dev/null", dir / "null.dat");
    f.s.doc.DocPath = (dir / "null.dat").string();
    EXPECT_TRUE(SaveDocumentFile(f.s));
    EXPECT_TRUE(fs::is_symlink(dir / "null.dat"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// The test data beside a code-plug file takes the file's name with .ted for
// its extension, whatever the code-plug's file is called.
TEST(CompanionTestData, NameBesideTheCodePlugFile) {
    // Only the file name's last extension is replaced, and a dot in a folder name is ignored. A
    // name without an extension gets .ted appended, and the case of the rest of the name is kept.
    const std::pair<const char*, const char*> cases[] = {
        {"/a/radio.dat", "/a/radio.ted"},       {"/a/RADIO.DAT", "/a/RADIO.ted"}, {"/a/radio", "/a/radio.ted"},
        {"/a.b/radio", "/a.b/radio.ted"},       {"/a/radio.bin", "/a/radio.ted"}, {"radio.dat", "radio.ted"},
        {"/a/my.radio.dat", "/a/my.radio.ted"},
    };
    for (const auto& [dat, ted] : cases)
        EXPECT_EQ(CompanionTestDataPath(dat).string(), ted) << dat;
}
