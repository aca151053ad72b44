/*
 * Tests the New, Open, Save, Save As and Exit commands on a session in a temporary installation.
 * ScriptedChooser stands in for the file dialogs, and ScriptedPrompter answers the questions from
 * its queue. Each test starts from a fresh new document, and Edit makes one change so the commands
 * see unsaved work. The hooks only count how often windows would be closed and a loaded document
 * shown, which lets a test tell whether an Open went through. Together the tests pin the order of
 * questions, which answers stop a command, and that a refused file leaves the document, its path
 * and its title as they were.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/Defaults.h"
#include "app/DocumentCommands.h"
#include "app/DocumentFile.h"
#include "channels/ChannelTable.h"
#include "codec/MessageIds.h"

using namespace pz;

namespace {

// Returns whatever path the test set, or nothing to act as a cancelled dialog. It counts its calls
// so a test can see whether a dialog was reached at all.
struct ScriptedChooser : FileChooser {
    std::optional<std::string> openPath, savePath;
    int opens = 0, saves = 0;
    std::optional<std::string> ChooseOpen(const std::string&) override {
        ++opens;
        return openPath;
    }
    std::optional<std::string> ChooseSave(const std::string&, const std::string&) override {
        ++saves;
        return savePath;
    }
};

struct DocumentCommandsTest : ::testing::Test {
    pz::test::SessionFixture f{"400 - 470 MHz"};
    ScriptedChooser chooser;
    DocumentHooks hooks;
    int closed = 0, shown = 0;
    // NewDocument runs first, so each test starts untitled with no unsaved changes. The hooks
    // capture this, which lives as long as the test.
    void SetUp() override {
        NewDocument(f.s);
        hooks.CloseAllDocumentWindows = [this] { ++closed; };
        hooks.ShowLoadedDocument = [this] { ++shown; };
    }
    // Changing channel 1's power cell is enough to mark the document as changed.
    void Edit() { SetChannelCell(f.s, 1, kColTxPower, "0"); }
};

} // namespace

TEST_F(DocumentCommandsTest, SaveOfANewDocumentRunsSaveAs) {
    // With no savePath set, the Save As dialog acts as cancelled, so Save returns false and the
    // document stays untitled.
    EXPECT_FALSE(SaveCommand(f.s, chooser, hooks));
    EXPECT_EQ(chooser.saves, 1);
    EXPECT_TRUE(f.s.doc.DocUntitled);
    chooser.savePath = f.install.File("a.dat").string();
    EXPECT_TRUE(SaveCommand(f.s, chooser, hooks));
    EXPECT_FALSE(f.s.doc.DocUntitled);
    EXPECT_EQ(f.s.doc.DocPath, *chooser.savePath);

    // A titled document asks before it writes: "a.dat" and text 9007.
    Edit();
    // Cancel at the confirmation leaves the change unsaved. The next call, with no scripted
    // answer, takes the prompter's default and writes the file.
    f.prompter.answers = {Answer::Cancel};
    EXPECT_FALSE(SaveCommand(f.s, chooser, hooks));
    EXPECT_EQ(f.prompter.shown.back().Text, "\"a.dat\"" + f.s.GetLangText(kMsgConfirmSave));
    EXPECT_TRUE(HasUnsavedChanges(f.s));
    EXPECT_TRUE(SaveCommand(f.s, chooser, hooks));
    EXPECT_FALSE(HasUnsavedChanges(f.s));
}

TEST_F(DocumentCommandsTest, OpenAsksAboutUnsavedChanges) {
    chooser.savePath = f.install.File("a.dat").string();
    ASSERT_TRUE(SaveAsCommand(f.s, chooser, hooks));
    chooser.openPath = chooser.savePath;
    Edit();

    // Cancel at the save question ends Open before the file dialog, so opens stays 0.
    f.prompter.answers = {Answer::Cancel};
    EXPECT_FALSE(OpenCommand(f.s, chooser, hooks));
    EXPECT_EQ(chooser.opens, 0);

    // No discards the edit and the Open goes through: windows are closed once and the loaded file
    // is shown once. The prompter has recorded the save question from both attempts.
    f.prompter.answers = {Answer::No};
    EXPECT_TRUE(OpenCommand(f.s, chooser, hooks));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(HasUnsavedChanges(f.s));
    EXPECT_EQ(f.prompter.Ids(), (std::vector<int>{kMsgAskSave, kMsgAskSave}));
}

TEST_F(DocumentCommandsTest, AChosenSaveThatDidNotHappenStopsTheCommand) {
    Edit();
    // Yes asks for a save, but with no savePath the Save As dialog returns nothing, so Exit stops.
    // No lets Exit finish without saving, and Cancel stops it.
    f.prompter.answers = {Answer::Yes};
    EXPECT_FALSE(ExitCommand(f.s, chooser, hooks)) << "the Save As dialog was cancelled";
    f.prompter.answers = {Answer::No};
    EXPECT_TRUE(ExitCommand(f.s, chooser, hooks));
    f.prompter.answers = {Answer::Cancel};
    EXPECT_FALSE(ExitCommand(f.s, chooser, hooks));
}

TEST_F(DocumentCommandsTest, NewContinuesAfterCancelButAsksToConfirm) {
    Edit();
    // Cancel at the save question does not stop New; it goes on to ask for confirmation, and Ok
    // there starts the new document. In the second run, No is followed by Cancel at the
    // confirmation, so New returns false.
    f.prompter.answers = {Answer::Cancel, Answer::Ok};
    EXPECT_TRUE(NewCommand(f.s, chooser, hooks));
    EXPECT_EQ(f.prompter.Ids(), (std::vector<int>{kMsgAskSave, kMsgConfirmNew}));
    f.prompter.answers = {Answer::No, Answer::Cancel};
    EXPECT_FALSE(NewCommand(f.s, chooser, hooks));
}

TEST_F(DocumentCommandsTest, TitleAndModelChoice) {
    // The title joins language text 12000 with the model, band and file name, and an untitled
    // document is shown as new.dat.
    EXPECT_EQ(MainTitleText(f.s), f.s.GetLangText(12000) + "[PZ-R30:400 - 470 MHz][File:new.dat]");
    EXPECT_EQ(StatusPortText(f.s), "Port: COM1");
    // Choosing the model and band already in use reports no change. A different choice switches
    // the platform, band limits and band code, and the next new document's first channel receives
    // in the new band.
    EXPECT_FALSE(ApplyModelChoice(f.s, "PZ-R30", "400 - 470 MHz"));
    EXPECT_TRUE(ApplyModelChoice(f.s, "PZ-R70K", "136 - 174 MHz"));
    EXPECT_EQ(f.s.band().PlatformName, "PZ640K");
    EXPECT_DOUBLE_EQ(f.s.band().BandLow, 136.0);
    EXPECT_EQ(f.s.doc.Info.BandCode, 8);
    NewDocument(f.s);
    EXPECT_EQ(FieldValue(f.s.doc.CodePlug.Channels[0].RxFreq), "15500000");
}

TEST_F(DocumentCommandsTest, ARefusedOpenChangesNothing) {
    chooser.savePath = f.install.File("mine.dat").string();
    ASSERT_TRUE(SaveAsCommand(f.s, chooser, hooks));
    Edit();
    // The record and the title are copied so each refused open can be compared against them.
    const CodePlugRecord before = f.s.doc.CodePlug;
    const std::string title = MainTitleText(f.s);

    const auto notAPlug = f.install.File("notes.dat");
    // A file of the right size, but filled with 'x', is not a code plug.
    f.install.WriteBytes(notAPlug, std::vector<uint8_t>(kDatFileSize, 'x'));
    auto damaged = EncodeCodePlug(f.s.doc.CodePlug);
    damaged[4] = 0x7f; // a channel count far above 129
    damaged[5] = 0x7f;
    const auto broken = f.install.File("broken.dat");
    f.install.WriteBytes(broken, {damaged.begin(), damaged.end()});
    auto wrongVersion = EncodeCodePlug(f.s.doc.CodePlug);
    // A different character at byte 1 makes the file carry another version.
    wrongVersion[1] = '9';
    const auto other = f.install.File("other.dat");
    f.install.WriteBytes(other, {wrongVersion.begin(), wrongVersion.end()});

    // The four cases are wrong content, an impossible channel count, another version and a missing
    // file. Each must leave the path, title, record and open windows unchanged.
    for (const auto& path : {notAPlug, broken, other, f.install.File("missing.dat")}) {
        SCOPED_TRACE(path.string());
        f.prompter.answers = {Answer::No, Answer::No}; // don't save; don't switch versions
        chooser.openPath = path.string();
        EXPECT_FALSE(OpenCommand(f.s, chooser, hooks));
        EXPECT_EQ(f.s.doc.DocPath, *chooser.savePath);
        EXPECT_FALSE(f.s.doc.DocUntitled);
        EXPECT_EQ(MainTitleText(f.s), title);
        EXPECT_TRUE(f.s.doc.CodePlug == before);
        EXPECT_EQ(closed, 0) << "windows stay open for a refused file";
    }
    // The next Save writes the document's own file, never the refused one.
    const auto notesBytes = f.install.ReadBytes(notAPlug);
    // Ok answers the save confirmation. Comparing notes.dat byte for byte shows that Save wrote
    // mine.dat.
    f.prompter.answers = {Answer::Ok};
    EXPECT_TRUE(SaveCommand(f.s, chooser, hooks));
    EXPECT_EQ(f.install.ReadBytes(notAPlug), notesBytes);
}

TEST_F(DocumentCommandsTest, YesDuringNewOrOpenSavesStraightToTheFile) {
    chooser.savePath = f.install.File("a.dat").string();
    ASSERT_TRUE(SaveAsCommand(f.s, chooser, hooks));
    chooser.openPath = chooser.savePath;
    Edit();
    f.prompter.shown.clear();
    // Yes at Open's save question writes the titled file at once, without Save's confirmation.
    // chooser.saves is still 1, from the Save As above.
    f.prompter.answers = {Answer::Yes};
    EXPECT_TRUE(OpenCommand(f.s, chooser, hooks));
    EXPECT_EQ(f.prompter.Ids(), std::vector<int>{kMsgAskSave}) << "no second question before the save";
    EXPECT_EQ(chooser.saves, 1);

    SetChannelCell(f.s, 1, kColTxPower, "1");
    f.prompter.shown.clear();
    // For New, Yes saves straight to the file and Ok confirms the new document, which then has
    // nothing unsaved.
    f.prompter.answers = {Answer::Yes, Answer::Ok};
    EXPECT_TRUE(NewCommand(f.s, chooser, hooks));
    EXPECT_EQ(f.prompter.Ids(), (std::vector<int>{kMsgAskSave, kMsgConfirmNew}));
    EXPECT_FALSE(HasUnsavedChanges(f.s));

    // Exit runs the whole Save command, with its question.
    SetChannelCell(f.s, 1, kColTxPower, "2");
    f.prompter.shown.clear();
    // Exit asks whether to save, and Save then asks its own confirmation, which makes two
    // messages.
    f.prompter.answers = {Answer::Yes, Answer::Ok};
    EXPECT_TRUE(ExitCommand(f.s, chooser, hooks));
    EXPECT_EQ(f.prompter.shown.size(), 2u);
}

TEST_F(DocumentCommandsTest, TheTypedPasswordOutlivesNewDocuments) {
    // The typed password is held in s.transfer, not in s.doc, so neither a new document nor a
    // model change clears it.
    f.s.transfer.EnteredPassword = "123456";
    NewDocument(f.s);
    EXPECT_TRUE(ApplyModelChoice(f.s, "PZ-R70K", "136 - 174 MHz"));
    NewDocument(f.s);
    EXPECT_EQ(f.s.transfer.EnteredPassword, "123456");
}

TEST_F(DocumentCommandsTest, SaveAsAddsTheExtensionToABareName) {
    // ".dat" is added to a name with no extension. A name that already ends in .dat is kept as
    // typed, dots and all.
    chooser.savePath = f.install.File("bare").string();
    ASSERT_TRUE(SaveAsCommand(f.s, chooser, hooks));
    EXPECT_EQ(f.s.doc.DocPath, f.install.File("bare.dat").string());
    EXPECT_TRUE(std::filesystem::exists(f.install.File("bare.dat")));
    chooser.savePath = f.install.File("radio.v2.dat").string();
    ASSERT_TRUE(SaveAsCommand(f.s, chooser, hooks));
    EXPECT_EQ(f.s.doc.DocPath, *chooser.savePath);
    // A file that cannot be written leaves the document's name as it was.
    chooser.savePath = (f.install.Root() / "no-such-dir" / "x.dat").string();
    f.prompter.answers = {Answer::Ok};
    EXPECT_FALSE(SaveAsCommand(f.s, chooser, hooks));
    EXPECT_EQ(f.s.doc.DocPath, f.install.File("radio.v2.dat").string());
}
