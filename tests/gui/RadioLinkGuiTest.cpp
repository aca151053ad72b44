// Read, write and radio information through the desktop program's Qt port
// adapter, against the simulated radio on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "GuiSupport.h"
#include "app/DocumentFile.h"
#include "channels/ChannelTable.h"
#include "codec/MessageIds.h"
#include "gui/channels/ChannelGrid.h"
#include "gui/link/LinkWindows.h"
#include "link/Transfer.h"
#include "session/IniFile.h"
#include "sim/PtyRadio.h"

using namespace pz;

namespace {

// Each test gets a fresh simulated radio served on a pseudo-terminal and a GUI fixture whose
// serial port setting names that terminal, so the program talks to the simulator as it would to a
// real cable.
struct RadioLinkGuiTest : ::testing::Test {
    // The simulator handed to the pty server in SetUp; later test steps reach it only through
    // pty->WithRadio.
    sim::RadioSim radio;
    std::unique_ptr<sim::PtyRadio> pty;
    std::unique_ptr<pz::test::GuiFixture> f;

    // The pty is started before the GUI fixture exists, so DevicePath() is known when it is
    // written into the setup file's port table; a failed start ends SetUp with the error text.
    void SetUp() override {
        pty = std::make_unique<sim::PtyRadio>(radio);
        std::string error;
        ASSERT_TRUE(pty->Start(error)) << error;
        f = std::make_unique<pz::test::GuiFixture>();
        // The simulator's pty is named in the port table as COM3.
        WriteProfileString(f->s.paths.MySetupIni(), "ports", "COM3", pty->DevicePath());
        // Port number 3 selects the COM3 entry written just above; the port dialog test later
        // expects this to move to 4.
        f->s.settings.ComPort = 3;
    }
    // The GUI fixture is destroyed before the pty is stopped, so the program's side of the link
    // goes away while the simulated radio is still answering.
    void TearDown() override {
        f.reset();
        pty->Stop();
    }
};

} // namespace

// A full write sends the document to the radio, then a read must bring the same channel back into
// a document that had lost it.
TEST_F(RadioLinkGuiTest, WriteThenReadBack) {
    SetChannelCell(f->s, 33, kColRxFreq, "245.8");
    f->main->Menu("mnuWriteToRadio")->trigger();
    EXPECT_TRUE(pz::test::WaitFor(
        [&] { return !f->prompter.shown.empty() && f->prompter.shown.back().TextId == kMsgWriteDone; }, 5000));
    // The simulator counts the blocks it stored; one complete write must leave exactly 304.
    pty->WithRadio([](sim::RadioSim& r) { EXPECT_EQ(r.WritesStored(), 304); });

    // Change the document, then read the radio back into it.
    SetChannelCell(f->s, 33, kColRxFreq, "");
    // Emptying the receive frequency removes channel 33 altogether, so its reappearance below can
    // only come from the radio.
    ASSERT_EQ(FindChannel(f->s.doc.CodePlug, 33), -1);
    f->main->Menu("mnuReadFromRadio")->trigger();
    EXPECT_TRUE(pz::test::WaitFor(
        [&] { return f->main->ChannelWindow() && f->main->ChannelWindow()->CellText(33, 1) == "245.80000"; }, 5000));
    const auto ids = f->prompter.Ids();
    EXPECT_NE(std::find(ids.begin(), ids.end(), kMsgReadDone), ids.end());
    // A document read from the radio is untitled and counts as unsaved, even though it matches
    // what was just written.
    EXPECT_TRUE(f->s.doc.DocUntitled);
    EXPECT_TRUE(HasUnsavedChanges(f->s));
}

TEST_F(RadioLinkGuiTest, RadioInformationFromTheTree) {
    f->main->ReadRadioInformation();
    // The information window is created only once the read finishes, so its appearance within 5000
    // ms marks the end of the exchange.
    EXPECT_TRUE(pz::test::WaitFor([&] { return f->main->RadioInformation() != nullptr; }, 5000));
    auto* info = qobject_cast<RadioInfoWindow*>(f->main->RadioInformation());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->FieldText(1), "SIM0000001");
    // Showing the information must also have ended the transfer, not left it waiting.
    EXPECT_FALSE(f->main->Transfer().Active());
    auto* family = info->findChild<QComboBox*>("Combo1_2");
    ASSERT_NE(family, nullptr) << "the band-family list";
    // The band-family list holds five entries, and the radio's own family is preselected.
    EXPECT_EQ(family->count(), 5);
    EXPECT_EQ(family->currentText(), "245 - 245.9875 MHz");
}

TEST_F(RadioLinkGuiTest, PasswordDialogAndPortDialog) {
    // With a password set on the radio, a read cannot finish without the password dialog being
    // answered.
    pty->WithRadio([](sim::RadioSim& r) { r.SetPassword("77"); });
    // The handler for the password dialog is registered only when the progress window is up,
    // because the progress window is the first modal one to open.
    pz::test::WhenModal([](QWidget* dialog) {
        // The progress window opens first; the password dialog follows it.
        if (dialog->objectName() == "TransferWindow") {
            pz::test::WhenModal(
                [](QWidget* password) {
                    password->findChild<QLineEdit*>("Text1")->setText("77");
                    password->findChild<QPushButton*>("CommandOK")->click();
                },
                "PasswordDialog");
        }
    });
    f->main->Menu("mnuReadFromRadio")->trigger();
    EXPECT_TRUE(pz::test::WaitFor(
        [&] {
            auto ids = f->prompter.Ids();
            return std::find(ids.begin(), ids.end(), kMsgReadDone) != ids.end();
        },
        5000));
    // The text typed into the dialog is kept in the session's transfer state.
    EXPECT_EQ(f->s.transfer.EnteredPassword, "77");

    // The port dialog opens with the COM3 option enabled and checked, and its label carries the
    // pty's /dev/ path from the port table; the next option is enabled by hand and chosen.
    pz::test::WhenModal([](QWidget* dialog) {
        auto* three = dialog->findChild<QRadioButton*>("Option1_2");
        EXPECT_TRUE(three->isEnabled());
        EXPECT_TRUE(three->isChecked());
        EXPECT_NE(three->text().indexOf("/dev/"), -1);
        dialog->findChild<QRadioButton*>("Option1_3")->setEnabled(true);
        dialog->findChild<QRadioButton*>("Option1_3")->setChecked(true);
        dialog->findChild<QPushButton*>("CommandOK")->click();
    });
    // Runs the port dialog modally; the handler registered above answers it.
    f->main->ShowPortDialog();
    // Choosing the next option moves the setting from 3 to 4 and also saves it in the setup file.
    EXPECT_EQ(f->s.settings.ComPort, 4);
    EXPECT_EQ(ReadProfileString(f->s.paths.MySetupIni(), "language", "comPort"), "4");
}

TEST_F(RadioLinkGuiTest, FaultsThroughTheQtAdapter) {
    // A corrupt block is asked for again and the read completes.
    pty->WithRadio([](sim::RadioSim& r) { r.faults.CorruptChecksumAt = 20; });
    f->main->Menu("mnuReadFromRadio")->trigger();
    EXPECT_TRUE(pz::test::WaitFor(
        [&] {
            const auto ids = f->prompter.Ids();
            return std::find(ids.begin(), ids.end(), kMsgReadDone) != ids.end();
        },
        5000));

    // The cable is pulled halfway: the failure prompt, Cancel, and the
    // document stays as it was.
    ASSERT_TRUE(pz::test::WaitFor([&] { return !f->main->Transfer().Active(); }, 2000));
    QTest::qWait(600); // the document swap of the successful read
    SetChannelCell(f->s, 70, kColRxFreq, "245.3");
    const CodePlugRecord before = f->s.doc.CodePlug;
    // Faults are reset and the hang-up placed 100 replies past the count already answered, so it
    // lands partway through the next read.
    pty->WithRadio([](sim::RadioSim& r) {
        r.faults = sim::Faults{};
        r.faults.HangUpAt = r.Replies() + 100;
    });
    f->prompter.shown.clear();
    // Answers are given to prompts in this order: Ok first, then Cancel for the failure prompt.
    f->prompter.answers = {Answer::Ok, Answer::Cancel};
    f->main->Menu("mnuReadFromRadio")->trigger();
    EXPECT_TRUE(pz::test::WaitFor(
        [&] {
            const auto ids = f->prompter.Ids();
            return std::find(ids.begin(), ids.end(), kMsgLinkFailed) != ids.end() && !f->main->Transfer().Active();
        },
        8000));
    QTest::qWait(600);
    // The failed read leaves the document equal to the snapshot, including the edit made to
    // channel 70.
    EXPECT_TRUE(f->s.doc.CodePlug == before);
}

// Each way a read can end early must still send the radio its END message.
TEST_F(RadioLinkGuiTest, EveryAbortSendsEnd) {
    struct Case {
        const char* Name;
        std::function<void(sim::RadioSim&)> Radio;
        std::deque<Answer> Answers;
        // The value the password hook returns, standing for OK or Cancel in the password dialog.
        bool PasswordOk;
    };
    // Two cases differ only in the hook's answer: a wrong password submitted, and the password
    // dialog cancelled.
    const Case cases[] = {
        {"wrong password", [](sim::RadioSim& r) { r.SetPassword("9876"); }, {Answer::Ok}, true},
        {"cancelled password", [](sim::RadioSim& r) { r.SetPassword("9876"); }, {Answer::Ok}, false},
        {"refused radio", [](sim::RadioSim& r) { r.Model = "PZ999"; }, {Answer::Ok}, true},
        {"cancel after a failure",
         [](sim::RadioSim& r) { r.faults.Silent = true; },
         {Answer::Ok, Answer::Cancel},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        int endsBefore = 0;
        // The radio is reset to defaults before each case and the case's change applied; the END
        // count is taken afterwards, so only the new read's END counts.
        pty->WithRadio([&](sim::RadioSim& r) {
            r = sim::RadioSim{};
            c.Radio(r);
            endsBefore = r.EndsReceived();
        });
        f->prompter.shown.clear();
        f->prompter.answers = c.Answers;
        // Padding the answers with Cancel up to eight means any further prompt ends the transfer
        // instead of stalling it.
        f->prompter.answers.resize(8, Answer::Cancel);
        // Replaces the password dialog: it always enters "1111", which never matches the radio's
        // "9876".
        f->main->Transfer().hooks.AskPassword = [&] {
            f->s.transfer.EnteredPassword = "1111";
            return c.PasswordOk;
        };
        f->main->Menu("mnuReadFromRadio")->trigger();
        EXPECT_TRUE(pz::test::WaitFor([&] { return !f->main->Transfer().Active(); }, 8000));
        int ends = 0;
        EXPECT_TRUE(pz::test::WaitFor(
            [&] {
                // END may reach the simulator after the transfer reports itself inactive, so the
                // count is polled for up to 1000 ms.
                pty->WithRadio([&](sim::RadioSim& r) { ends = r.EndsReceived(); });
                return ends > endsBefore;
            },
            1000))
            << "the radio heard END";
    }
}

// Replacing the document by a read is a single undoable step that restores the earlier document.
TEST_F(RadioLinkGuiTest, AReadFromTheRadioCanBeUndone) {
    SetChannelCell(f->s, 60, kColRxFreq, "245.6");
    QTest::qWait(150); // the change is recorded
    f->main->Menu("mnuReadFromRadio")->trigger();
    ASSERT_TRUE(pz::test::WaitFor(
        [&] {
            const auto ids = f->prompter.Ids();
            return std::find(ids.begin(), ids.end(), kMsgReadDone) != ids.end() && !f->main->Transfer().Active();
        },
        8000));
    // The default simulator has no channel 60, so the read drops it from the document.
    ASSERT_TRUE(pz::test::WaitFor([&] { return FindChannel(f->s.doc.CodePlug, 60) == -1; }, 2000));
    QTest::qWait(150);
    // The undo menu item names the read as the step it would undo.
    EXPECT_EQ(f->main->Menu("mnuUndo")->text().toStdString(), "&Undo Read from Radio");
    f->main->Menu("mnuUndo")->trigger();
    EXPECT_GE(FindChannel(f->s.doc.CodePlug, 60), 0) << "the document from before the read";
    EXPECT_EQ(f->main->ChannelWindow()->CellText(60, 1), "245.60000");
}
