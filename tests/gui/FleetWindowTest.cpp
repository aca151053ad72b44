// Fleet programming from the desktop program: the window driven with real
// keys and clicks against rows of simulated radios on pseudo-terminals; the
// document stays as it is while the fleet runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <fstream>
#include <mutex>
#include <set>

#include "GuiSupport.h"
#include "channels/ChannelTable.h"
#include "fleet/FleetLog.h"
#include "gui/channels/ChannelGrid.h"
#include "gui/fleet/FleetWindow.h"
#include "session/History.h"
#include "session/IniFile.h"
#include "sim/PtyRadio.h"

using namespace pz;
using pz::test::Click;
using pz::test::Press;
using pz::test::TypeKeys;
using pz::test::WaitFor;

namespace {

// A cable with a row of radios on a pseudo-terminal.
struct Cable {
    // The simulated radios that the pseudo-terminal serves.
    sim::RadioSim radio;
    std::unique_ptr<sim::PtyRadio> pty;
    std::set<int> left; // radios taken off so far

    void Start(const sim::FleetPlan& plan, bool paced = false) {
        // The hook captures this, so a Cable must stay where it is once started. It records the
        // index of each radio taken off.
        radio.OnLeave = [this](int i, const sim::RadioSim&) { left.insert(i); };
        radio.StartFleet(plan);
        // The fleet is started on the simulator before the pty is created around it. Passing paced
        // = true makes the pty serve it at a real radio's speed.
        pty = std::make_unique<sim::PtyRadio>(radio, paced);
        std::string error;
        ASSERT_TRUE(pty->Start(error)) << error;
    }
    // The count is read through WithRadio. The tests use it to see whether an END reached the
    // radio after a stop or a close.
    int Ends() {
        int ends = 0;
        pty->WithRadio([&](sim::RadioSim& r) { ends = r.EndsReceived(); });
        return ends;
    }
};

struct FleetWindowTest : ::testing::Test {
    pz::test::GuiFixture f;
    // The fleet log is written inside the temporary install, so each test starts with no log.
    std::string log = f.install.File("fleet.csv").string();

    // The cables are ports 3, 4, ... of the port table.
    void NamePorts(const std::vector<Cable*>& cables) {
        // With two cables, the entries written are COM3 and COM4, each naming its pty's device
        // path in the "ports" section of MySetupIni.
        int n = 3;
        for (Cable* c : cables)
            WriteProfileString(f.s.paths.MySetupIni(), "ports", "COM" + std::to_string(n++), c->pty->DevicePath());
    }
    FleetWindow* Open() {
        FleetWindow* w = f.main->ShowFleetWindow();
        pz::test::Activate(w);
        // The wait is longer than a second.
        QTest::qWait(1100); // the port list follows the port table
        return w;
    }
    // Ticks the port with this number in the list, from the keyboard.
    void Tick(FleetWindow* w, int number) {
        // The item is matched by the port number in its UserRole data. The click only gives the
        // list focus, and Space does the ticking, as the assert checks.
        QListWidget* list = w->PortList();
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toInt() == number) {
                Click(list->viewport(), list->visualItemRect(list->item(i)).center());
                ASSERT_EQ(QApplication::focusWidget(), list);
                list->setCurrentRow(i);
                ASSERT_TRUE(Press(Qt::Key_Space));
                ASSERT_EQ(list->item(i)->checkState(), Qt::Checked);
                return;
            }
        // Reached only when no item carries the number.
        FAIL() << "no port " << number << " in the list";
    }
    // Clicks a text box of the window and types into it.
    void Fill(FleetWindow* w, const char* name, const QString& text) {
        auto* box = w->findChild<QLineEdit*>(name);
        ASSERT_NE(box, nullptr) << name;
        Click(box);
        ASSERT_EQ(QApplication::focusWidget(), box);
        // Ctrl+A selects the box's text, so typing replaces it and Delete empties it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            Press(Qt::Key_Delete);
        else
            TypeKeys(text);
    }
    // Types a receive frequency into a grid row as a person does.
    void TypeIntoGrid(int row, const QString& text) {
        ChannelGrid* grid = f.main->ChannelWindow();
        ASSERT_NE(grid, nullptr);
        pz::test::Activate(f.main.get());
        // Rows are counted from one here but from zero in the grid, so row 5 is grid row 4. Column
        // 1 holds the receive frequency.
        pz::test::ClickCell(grid->Grid(), row - 1, 1);
        TypeKeys(text);
        Press(Qt::Key_Return);
        // Idling lets the change be recorded before the caller checks the document or undoes it.
        pz::test::Idle();
    }
    std::vector<fleet::LogRow> LogRows() {
        fleet::FleetLog l;
        std::string error;
        // EXPECT rather than ASSERT: a failed open still returns whatever Rows() gives.
        EXPECT_TRUE(l.Open(log, error)) << error;
        return l.Rows();
    }
    int Shown(int textId) {
        const auto ids = f.prompter.Ids();
        // The count covers every prompt shown since the fixture began. Later checks therefore
        // expect 1, then 2, then 3.
        return static_cast<int>(std::count(ids.begin(), ids.end(), textId));
    }
};

sim::FleetPlan Plan(int count, int serialBase) {
    // A radio stays 100 ms and the swap takes 300 ms; the last field is AfterReadBack.
    return {count, serialBase, /*StayMs=*/100, /*SwapMs=*/300, /*AfterReadBack=*/true};
}

} // namespace

TEST_F(FleetWindowTest, TwoPortsProgramTheirRadiosWhileTheDocumentIsLocked) {
    Cable a, b;
    a.Start(Plan(3, 1));
    // Serial bases 1 and 101 keep the two cables' serial numbers apart.
    b.Start(Plan(3, 101));
    NamePorts({&a, &b});

    // Before the fleet, typing into the grid changes the document.
    TypeIntoGrid(5, "245.25");
    ASSERT_NE(FindChannel(f.s.doc.CodePlug, 5), -1) << "typing into the grid reaches the document";

    FleetWindow* w = Open();
    Tick(w, 3);
    Tick(w, 4);
    Fill(w, "PttStart", "0101");
    Fill(w, "IdStart", "500");
    // A count of 6 covers both ports together, three radios on each cable.
    Fill(w, "Count", "6");
    Fill(w, "LogPath", QString::fromStdString(log));
    Click(w->StartButton());
    // If Start is refused, the failure message shows the last prompt's text.
    ASSERT_TRUE(w->Running()) << (f.prompter.shown.empty() ? "" : f.prompter.shown.back().Text);
    EXPECT_TRUE(f.main->DocumentLocked());

    // While it runs: the document's keys and the grid change nothing.
    const DocumentState before = CaptureState(f.s);
    // Whichever port is writing first is the one checked below.
    ASSERT_TRUE(WaitFor([&] { return w->PortCell(0, 1) == "writing" || w->PortCell(1, 1) == "writing"; }, 20000));
    // The row of the radio being written shows its serial number and identity.
    const int writing = w->PortCell(0, 1) == "writing" ? 0 : 1;
    EXPECT_TRUE(w->PortCell(writing, 3).startsWith("SN")) << w->PortCell(writing, 3).toStdString();
    // The PTT start 0101 and ID start 500 show in the row as prefixes "010" and "50".
    EXPECT_TRUE(w->PortCell(writing, 4).startsWith("010")) << w->PortCell(writing, 4).toStdString();
    EXPECT_TRUE(w->PortCell(writing, 5).startsWith("50")) << w->PortCell(writing, 5).toStdString();
    pz::test::Activate(w);
    // Ctrl+Z is pressed while the fleet window is active, and it is refused with one prompt.
    ASSERT_TRUE(Press(Qt::Key_Z, Qt::ControlModifier));
    EXPECT_EQ(Shown(kTxtFleetLocked), 1) << "undo is refused with a word";
    // The typing into row 6 goes through the real grid, yet no channel 6 appears and the captured
    // state is unchanged.
    TypeIntoGrid(6, "245.75");
    EXPECT_EQ(FindChannel(f.s.doc.CodePlug, 6), -1);
    EXPECT_TRUE(CaptureState(f.s) == before);
    EXPECT_FALSE(f.main->Menu("mnuReadFromRadio")->isEnabled());
    EXPECT_FALSE(f.main->Menu("mnuFileOpen")->isEnabled());
    EXPECT_FALSE(f.main->Menu("mnuUndo")->isEnabled());
    // Save stays enabled while reading, opening and undo are disabled.
    EXPECT_TRUE(f.main->Menu("mnuFileSave")->isEnabled());
    ASSERT_TRUE(w->Running()) << "the checks above were made while the fleet ran";

    // Six radios later the fleet ends by itself and lets the document go.
    ASSERT_TRUE(WaitFor([&] { return !w->Running(); }, 90000)) << w->Counters()->text().toStdString();
    EXPECT_FALSE(f.main->DocumentLocked());
    EXPECT_TRUE(w->Counters()->text().startsWith("Verified: 6    Failed: 0    Refused: 0    Aborted: 0"))
        << w->Counters()->text().toStdString();
    const auto rows = LogRows();
    ASSERT_EQ(rows.size(), 6u);
    std::set<std::string> ptt, serials;
    for (const auto& r : rows) {
        EXPECT_EQ(r.Outcome, fleet::Result::Verified) << r.Reason;
        ptt.insert(r.Given.PttId);
        serials.insert(r.Serial);
    }
    // The PTT IDs run on from 0101 across both ports, keeping four digits with the leading zero.
    EXPECT_EQ(ptt, (std::set<std::string>{"0101", "0102", "0103", "0104", "0105", "0106"}));
    EXPECT_EQ(serials.size(), 6u);
    // The window's last rows show the same radios, the newest on top.
    QTableWidget* last = w->LogRows();
    ASSERT_EQ(last->rowCount(), 6);
    std::set<std::string> shownPtt;
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(last->item(r, 5)->text(), "verified");
        shownPtt.insert(last->item(r, 3)->text().toStdString());
    }
    EXPECT_EQ(shownPtt, ptt);
    // The top row's time matches the log's last row, so the newest radio is listed first.
    EXPECT_EQ(last->item(0, 0)->text().toStdString(), rows.back().Time);
    for (int port = 0; port < 2; ++port)
        EXPECT_EQ(w->PortCell(port, 1), "stopped");

    // Released: typing and undo reach the document again.
    TypeIntoGrid(6, "245.75");
    EXPECT_NE(FindChannel(f.s.doc.CodePlug, 6), -1);
    EXPECT_TRUE(f.main->Menu("mnuReadFromRadio")->isEnabled());
    // The single refusal from earlier is still the only one, so this undo was not refused.
    ASSERT_TRUE(Press(Qt::Key_Z, Qt::ControlModifier));
    EXPECT_EQ(FindChannel(f.s.doc.CodePlug, 6), -1) << "Ctrl+Z undoes the typing";
    EXPECT_EQ(Shown(kTxtFleetLocked), 1);
}

TEST_F(FleetWindowTest, StopAndClosingWhileWritingEndTheRadiosAndLogThemAborted) {
    // One radio that stays on the cable, at the speed of a real one.
    Cable a;
    // A default plan keeps one radio on the cable.
    a.Start(sim::FleetPlan{}, /*paced=*/true);
    NamePorts({&a});
    FleetWindow* w = Open();
    Tick(w, 3);
    // The fixture's chooser returns this path, so Browse fills in the log without a real dialog.
    f.chooser.savePath = log;
    Click(w->findChild<QPushButton*>("Browse"));
    ASSERT_EQ(w->findChild<QLineEdit*>("LogPath")->text().toStdString(), log) << "the log chosen with Browse";
    Click(w->StartButton());
    ASSERT_TRUE(w->Running());
    ASSERT_TRUE(WaitFor([&] { return w->PortCell(0, 1) == "writing"; }, 20000));
    const int endsBefore = a.Ends();
    Click(w->StopButton());
    // Stop takes effect by the time the click returns: the fleet is no longer running and the
    // document is unlocked at once.
    EXPECT_FALSE(w->Running());
    EXPECT_FALSE(f.main->DocumentLocked());
    // The radio that was being written must receive END within two seconds of Stop.
    EXPECT_TRUE(WaitFor([&] { return a.Ends() > endsBefore; }, 2000)) << "the radio heard END";
    auto rows = LogRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Outcome, fleet::Result::Aborted);
    EXPECT_EQ(w->LogRows()->item(0, 5)->text(), "aborted");
    EXPECT_TRUE(w->Counters()->text().contains("Aborted: 1"));

    // Closing the window while a radio is written asks first: No keeps it
    // running, Yes stops it.
    pz::test::Activate(w);
    Click(w->StartButton());
    ASSERT_TRUE(w->Running());
    ASSERT_TRUE(WaitFor([&] { return w->PortCell(0, 1) == "writing"; }, 20000));
    // Only one answer is queued for the close question, and No keeps the window open and the fleet
    // running.
    f.prompter.answers = {Answer::No};
    ASSERT_TRUE(Press(Qt::Key_W, Qt::ControlModifier));
    EXPECT_EQ(Shown(kTxtFleetAskStop), 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Running());
    // Quitting the program asks the same.
    f.prompter.answers = {Answer::No};
    // Closing the main window asks the same question, so the shown count reaches 2.
    f.main->close();
    EXPECT_EQ(Shown(kTxtFleetAskStop), 2);
    EXPECT_TRUE(f.main->isVisible());
    EXPECT_TRUE(w->Running());

    const int endsNow = a.Ends();
    f.prompter.answers = {Answer::Yes};
    pz::test::Activate(w);
    // With Yes, the window hides and the fleet stops. The second aborted radio is appended to the
    // log as its second row.
    ASSERT_TRUE(Press(Qt::Key_W, Qt::ControlModifier));
    EXPECT_EQ(Shown(kTxtFleetAskStop), 3);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->Running());
    EXPECT_FALSE(f.main->DocumentLocked());
    EXPECT_TRUE(WaitFor([&] { return a.Ends() > endsNow; }, 2000));
    rows = LogRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].Outcome, fleet::Result::Aborted);
}

TEST_F(FleetWindowTest, StartRefusesClearly) {
    Cable a;
    a.Start(Plan(1, 1));
    NamePorts({&a});
    // The same device under a second number.
    WriteProfileString(f.s.paths.MySetupIni(), "ports", "COM5", a.pty->DevicePath());
    const std::string foreign = f.install.File("notes.csv").string();
    // The file has a header that is not a fleet log's.
    std::ofstream(foreign) << "name,phone\nAlice,123\n";

    FleetWindow* w = Open();
    struct Case {
        const char* Name;
        std::vector<int> Ports;
        const char* Ptt;
        const char* Count;
        std::string Log;
        int TextId;
        const char* Detail;
    };
    // Each case expects exactly one prompt, with the given text id and a detail contained in its
    // text.
    const Case cases[] = {
        {"no port", {}, "", "", "", 28050, ""},
        {"one port twice", {3, 5}, "", "", "", 28051, "COM5"},
        {"numbers run out", {3}, "98", "3", "", 28054, "PTT ID start: 3 radios from 98 need more than 2 digits"},
        {"not a number of radios", {3}, "", "0", "", 28053, "0"},
        {"a log that is not ours", {3}, "", "", foreign, 28054, "not a fleet log of this program"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every port is unticked first, so ticks from one case do not carry over into the next.
        for (int i = 0; i < w->PortList()->count(); ++i)
            w->PortList()->item(i)->setCheckState(Qt::Unchecked);
        for (int port : c.Ports)
            Tick(w, port);
        Fill(w, "PttStart", c.Ptt);
        Fill(w, "Count", c.Count);
        Fill(w, "LogPath", QString::fromStdString(c.Log));
        // Clearing the shown prompts leaves only this Start's prompts in Ids().
        f.prompter.shown.clear();
        Click(w->StartButton());
        EXPECT_FALSE(w->Running());
        EXPECT_FALSE(f.main->DocumentLocked());
        // ASSERT rather than EXPECT, so shown[0] is only read when it exists.
        ASSERT_EQ(f.prompter.Ids(), std::vector<int>{c.TextId});
        EXPECT_NE(f.prompter.shown[0].Text.find(c.Detail), std::string::npos) << f.prompter.shown[0].Text;
    }
    std::ifstream in(foreign);
    // The refused Start leaves the foreign log unchanged.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "name,phone\nAlice,123\n") << "left as it was";
}

TEST_F(FleetWindowTest, APortThatGoesAwayIsShownAndTheOtherPortGoesOn) {
    Cable a, b;
    a.Start(sim::FleetPlan{}, /*paced=*/true); // its simulator ends mid-write
    b.Start(Plan(2, 101));
    NamePorts({&a, &b});
    FleetWindow* w = Open();
    Tick(w, 3);
    Tick(w, 4);
    Fill(w, "Count", "2");
    Fill(w, "LogPath", QString::fromStdString(log));
    Click(w->StartButton());
    ASSERT_TRUE(w->Running());
    ASSERT_TRUE(WaitFor([&] { return w->PortCell(0, 1) == "writing"; }, 20000));
    // The pty is stopped while port 0 is writing. Only that port is lost.
    a.pty->Stop();
    ASSERT_TRUE(WaitFor([&] { return w->PortCell(0, 1) == "port lost"; }, 5000));
    EXPECT_NE(w->PortCell(0, 6).indexOf("port lost"), -1) << w->PortCell(0, 6).toStdString();
    // The other port programs its radios and the fleet ends by itself.
    ASSERT_TRUE(WaitFor([&] { return !w->Running(); }, 30000));
    EXPECT_FALSE(f.main->DocumentLocked());
    const auto rows = LogRows();
    // Three rows: cable b's two radios verified, and cable a's interrupted radio failed.
    ASSERT_EQ(rows.size(), 3u);
    std::multiset<fleet::Result> results;
    for (const auto& r : rows)
        results.insert(r.Outcome);
    EXPECT_EQ(results,
              (std::multiset<fleet::Result>{fleet::Result::Verified, fleet::Result::Verified, fleet::Result::Failed}));
    // The window's status line also reports the lost port.
    EXPECT_NE(w->Status()->text().indexOf("port lost"), -1) << w->Status()->text().toStdString();
}

// What was filled in is still there after a change of language, which makes
// the idle window anew in the new language.
TEST_F(FleetWindowTest, UndoInItsBoxesUndoesTheTypingNotTheDocument) {
    TypeIntoGrid(5, "245.25");
    ASSERT_NE(FindChannel(f.s.doc.CodePlug, 5), -1);
    FleetWindow* w = Open();
    Fill(w, "PttStart", "0101");
    // Ctrl+Z in the box reaches the box's own undo and not the document's.
    ASSERT_TRUE(Press(Qt::Key_Z, Qt::ControlModifier));
    // The code-plug about to be written keeps its last edit.
    EXPECT_NE(FindChannel(f.s.doc.CodePlug, 5), -1) << "Ctrl+Z in the fleet window undid a document step";
    // One undo empties the box completely.
    EXPECT_EQ(w->findChild<QLineEdit*>("PttStart")->text(), "");
}

TEST_F(FleetWindowTest, FilledInValuesSurviveALanguageChange) {
    Cable a;
    a.Start(Plan(1, 1));
    NamePorts({&a});
    FleetWindow* w = Open();
    Tick(w, 3);
    Fill(w, "PttStart", "0101");
    Fill(w, "IdStart", "101");
    Fill(w, "Count", "40");
    Fill(w, "LogPath", QString::fromStdString(log));
    auto* verify = w->findChild<QCheckBox*>("Verify");
    // The click lands 6 pixels from the left edge, at mid-height.
    Click(verify, QPoint(6, verify->height() / 2));
    ASSERT_FALSE(verify->isChecked());
    pz::test::WhenModal([](QWidget* dialog) {
        // The modal is the language dialog. Choosing index 1 there gives LanguageId 2.
        dialog->findChild<QComboBox*>("Combo1")->setCurrentIndex(1);
        dialog->findChild<QPushButton*>("CommandOK")->click();
    });
    f.main->ShowLanguageDialog();
    ASSERT_EQ(f.s.settings.LanguageId, 2);
    // The window is fetched again after the switch.
    w = Open();
    EXPECT_EQ(w->findChild<QLineEdit*>("PttStart")->text(), "0101");
    EXPECT_EQ(w->findChild<QLineEdit*>("IdStart")->text(), "101");
    EXPECT_EQ(w->findChild<QLineEdit*>("Count")->text(), "40");
    EXPECT_EQ(w->findChild<QLineEdit*>("LogPath")->text().toStdString(), log);
    EXPECT_FALSE(w->findChild<QCheckBox*>("Verify")->isChecked());
    for (int i = 0; i < w->PortList()->count(); ++i) {
        QListWidgetItem* item = w->PortList()->item(i);
        // Only port 3 is ticked after the switch.
        EXPECT_EQ(item->checkState() == Qt::Checked, item->data(Qt::UserRole).toInt() == 3) << i;
    }
}
