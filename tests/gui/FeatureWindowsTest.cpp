// The four feature windows through the real widgets: opened from the tree
// and the menu, one of each, every change stored at once, key rules on
// typing and pasting, and closed every way without a trace.
#include <gtest/gtest.h>

#include <fstream>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include "GuiSupport.h"
#include "app/DocumentFile.h"
#include "app/Startup.h"
#include "channels/ChannelTable.h"
#include "features/BatchRules.h"
#include "gui/channels/ChannelEditDialog.h"
#include "gui/channels/ChannelGrid.h"
#include "gui/features/BatchDialog.h"
#include "gui/features/DtmfWindow.h"
#include "gui/features/FmPresetsWindow.h"
#include "gui/features/MessageWindow.h"
#include "gui/features/OptionsWindow.h"
#include "session/IniFile.h"

using namespace pz;
using pz::test::GuiFixture;
using pz::test::WaitFor;

namespace {

// Looks only one level down, among the children of the tree's first top-level item, for the one
// whose UserRole data equals the key. It returns nullptr when none matches, and each caller
// asserts against that.
QTreeWidgetItem* Node(GuiFixture& f, const QString& key) {
    QTreeWidgetItem* root = f.main->Tree()->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->data(0, Qt::UserRole).toString() == key) return root->child(i);
    return nullptr;
}

// setCurrentIndex alone does not emit activated, because Qt sends that signal only for a user's
// choice. Emitting it by hand runs whatever a window does when a person picks an entry.
void Choose(QComboBox* box, int position) {
    box->setCurrentIndex(position);
    emit box->activated(position);
}

} // namespace

// Each window is opened twice: first by the tree, then by its menu action. The second opening must
// bring the same widget to the front without adding a subwindow.
TEST(FeatureWindows, OneOfEachFromTreeAndMenu) {
    GuiFixture f;
    // Each pair is a tree node key and the object name of the menu action that opens the same
    // window.
    const std::pair<const char*, const char*> windows[] = {
        {"N2", "mnuOptFeature"}, {"N3", "MnuRadioFre"}, {"N4", "MnuDTMF"}, {"N6", "mnuEmbeddedMsg"}};
    for (const auto& [key, menu] : windows) {
        SCOPED_TRACE(key);
        QTreeWidgetItem* node = Node(f, key);
        ASSERT_NE(node, nullptr);
        // The click signal is emitted directly, so the tree's handler runs without a real mouse
        // click.
        emit f.main->Tree()->itemClicked(node, 0);
        QWidget* w = f.main->FeatureWindow(key);
        ASSERT_NE(w, nullptr);
        // The count is taken after the tree has opened the window, so any extra subwindow from the
        // menu would show as a difference.
        const int count = f.main->MdiArea()->subWindowList().size();
        f.main->Menu(menu)->trigger();
        EXPECT_EQ(f.main->FeatureWindow(key), w) << "brought to the front, not opened twice";
        EXPECT_EQ(f.main->MdiArea()->subWindowList().size(), count);
        EXPECT_EQ(f.main->MdiArea()->activeSubWindow()->widget(), w);
    }
    // Closed every way, then edited on: nothing is left listening.
    f.main->CloseAllWindows();
    // The wait lets the closing finish after CloseAllWindows returns, rather than assuming it
    // happens inside the call.
    ASSERT_TRUE(WaitFor([&] { return f.main->FeatureWindow("N2") == nullptr; }));
    f.main->OpenFeatureWindow("N2");
    // Three more ways of closing follow: the Close button, Escape, and deleting the widget that
    // OpenFeatureWindow returned.
    f.main->FeatureWindow("N2")->findChild<QPushButton*>("CommandClose")->click();
    f.main->OpenFeatureWindow("N3");
    QTest::keyClick(f.main->FeatureWindow("N3"), Qt::Key_Escape);
    delete f.main->OpenFeatureWindow("N4");
    // The short wait gives queued events a chance to run before the document is edited.
    QTest::qWait(20);
    // Setting a channel and then clearing it sends two change notifications after every window
    // opened above has gone.
    SetChannelCell(f.s, 3, kColRxFreq, "245.3");
    SetChannelCell(f.s, 3, kColRxFreq, "");
    f.main->OpenChannelWindow();
    EXPECT_NE(f.main->OpenFeatureWindow("N2"), nullptr) << "opens anew";
}

TEST(FeatureWindows, OptionsStoreAtOnceAndFollowTheChannels) {
    GuiFixture f;
    // qobject_cast yields nullptr if N2 opens anything but an OptionsWindow, and the assert stops
    // the test there.
    auto* w = qobject_cast<OptionsWindow*>(f.main->OpenFeatureWindow("N2"));
    ASSERT_NE(w, nullptr);
    auto& opt = f.s.doc.CodePlug.Features.OptFeatures;
    EXPECT_EQ(w->List(kOptStep)->count(), 3) << "the 245 MHz band's steps";
    // The list at position 19 is stored in Tot: choosing index 2 changes the document at once,
    // with no OK or Save step.
    Choose(w->List(19), 2);
    EXPECT_EQ(opt.Tot, 2);
    // Display mode 1 disables the work-mode list and shows the display-option list.
    Choose(w->List(kOptChDispMode), 1);
    EXPECT_FALSE(w->List(kOptWorkMode)->isEnabled());
    EXPECT_TRUE(w->List(kOptChDispOption)->isVisible());
    // One click stores VoxProhibit as 1 and disables the VOX level list in the same step.
    w->Check(kOptVoxProhibit)->click();
    EXPECT_EQ(opt.VoxProhibit, 1);
    EXPECT_FALSE(w->List(kOptVoxLevel)->isEnabled());

    // The power-on text: letters and digits typed or pasted, the focus moving on.
    w->PowerOnBox(0)->setFocus();
    // Only the first two stored bytes are checked: the typed 'a' at position 0 is kept lowercase,
    // and a space sits at position 1.
    QTest::keyClicks(w->PowerOnBox(0), "a");
    EXPECT_EQ(std::string(opt.PowerOnText.data(), 2), "a ");
    // A paste with Shift+Insert goes through the same letters-and-digits rule as typing, so the
    // "!" never reaches the second box.
    QApplication::clipboard()->setText("!");
    w->PowerOnBox(1)->setFocus();
    QTest::keyClick(w->PowerOnBox(1), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(w->PowerOnBox(1)->text(), "");

    // A new channel appears in the lists while the window is open.
    const int before = w->List(kOptCurUhfCh)->count();
    SetChannelCell(f.s, 40, kColRxFreq, "245.4");
    EXPECT_EQ(w->List(kOptCurUhfCh)->count(), before + 1);
    EXPECT_GE(w->List(kOptPriorityCh)->findText("40"), 0);
}

TEST(FeatureWindows, DtmfTabsCodesAndTheEditDialog) {
    GuiFixture f;
    // The edit dialog is opened first, so it is already listening when the DTMF window changes
    // codes.
    ChannelEditDialog* dialog = f.main->OpenEditDialog();
    auto* w = qobject_cast<DtmfWindow*>(f.main->OpenFeatureWindow("N4"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Tabs()->count(), 3);
    auto& d = f.s.doc.CodePlug.Features.Dtmf;
    // The memory boxes are on the third tab, which is made current before one of them takes focus.
    w->Tabs()->setCurrentIndex(2);
    w->Memory(4)->setFocus();
    // Tracing "12ab*#e+": a and b become A and B, while e and + are dropped. That leaves six
    // characters, and Codes[4].Length stores 6.
    QTest::keyClicks(w->Memory(4), "12ab*#e+");
    EXPECT_EQ(w->Memory(4)->text(), "12AB*#");
    EXPECT_EQ(d.Codes[4].Length, 6);
    // Memory 4 is listed in the dialog as "5", so the list shows memories numbered from one.
    EXPECT_GE(dialog->List(8)->findText("5"), 0) << "the dialog's auto-dial list follows";
    w->Memory(4)->clear();
    // clear() does not emit textEdited, because Qt sends that signal only for a user's edit. It is
    // emitted by hand so the window sees the box emptied.
    emit w->Memory(4)->textEdited("");
    EXPECT_EQ(dialog->List(8)->findText("5"), -1);

    // Channel 1 is given a seven-digit ID code before the decode settings change.
    SetChannelCell(f.s, 1, kColIdCode, "1234567");
    w->Tabs()->setCurrentIndex(1);
    // With signal 1 chosen, the dialog's ID code box shows "000" and allows three characters,
    // whatever the channel held before.
    Choose(w->DecodeList(kDtmfSignalList), 1);
    EXPECT_EQ(d.DtmfSignal, 1);
    EXPECT_TRUE(w->DecodeList(kDtmfMiddleCodeList)->isEnabled());
    EXPECT_EQ(dialog->IdCodeBox()->text(), "000");
    EXPECT_EQ(dialog->IdCodeBox()->maxLength(), 3);
    // Index 24 of encode list 2 is stored as 25.
    Choose(w->EncodeList(2), 24);
    EXPECT_EQ(d.FirstDigitDelay, 25);
}

TEST(FeatureWindows, MessageAndFmPresets) {
    GuiFixture f;
    auto* m = qobject_cast<MessageWindow*>(f.main->OpenFeatureWindow("N6"));
    ASSERT_NE(m, nullptr);
    m->Line(0)->setFocus();
    QTest::keyClicks(m->Line(0), "HELLO ");
    // The event is built by hand, so it carries only the text "é" and no key code.
    QKeyEvent accent(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("é"));
    QApplication::sendEvent(m->Line(0), &accent);
    const auto& line = f.s.doc.CodePlug.Features.EmbMsg.Line[0];
    // The expected 16 bytes are the six typed characters, a zero byte where the accented key went,
    // and spaces to the end.
    EXPECT_EQ(std::string(line.data(), 16), std::string("HELLO \0         ", 16));

    auto* r = qobject_cast<FmPresetsWindow*>(f.main->OpenFeatureWindow("N3"));
    ASSERT_NE(r, nullptr);
    // Moving to row 20 must open an editor on it before any typing.
    r->MoveTo(20);
    ASSERT_TRUE(r->Editor()->isVisible());
    // Typing "88.53x" and pressing Return leaves "88.55000" in the cell: the stored value is
    // adjusted, and the x does not reach the cell.
    QTest::keyClicks(r->Editor(), "88.53x");
    QTest::keyClick(r->Editor(), Qt::Key_Return);
    EXPECT_EQ(r->CellText(20), "88.55000");
    // currentRow counts from zero, so 0 is row 1.
    EXPECT_EQ(r->Grid()->currentRow(), 0) << "Enter in row 20 moves to row 1";
    // Row 20 is element 19 of FmPresets.
    EXPECT_EQ(f.s.doc.CodePlug.FmPresets[19].EmptyFlag, 0);
    // "120" is typed into row 1's editor but left without Return. CommitPendingEdits stores it,
    // and it is shown as 108.00000.
    QTest::keyClicks(r->Editor(), "120");
    f.main->CommitPendingEdits(); // as Save does: the pending edit is stored
    EXPECT_EQ(r->CellText(1), "108.00000");
}

TEST(FeatureWindows, BatchDialogAppliesToTheGridAndKeepsItsChoice) {
    GuiFixture f;
    bool seen = false;
    // The handler runs when the batch dialog comes up modally from the menu trigger below, and it
    // drives the whole dialog before closing it.
    pz::test::WhenModal([&](QWidget* modal) {
        auto* d = qobject_cast<BatchDialog*>(modal);
        ASSERT_NE(d, nullptr);
        seen = true;
        d->PanelSwitch()->click();
        // Clearing every attribute first means only Rx and Power are selected once the panel
        // switches back.
        d->findChild<QPushButton*>("CommandSelNone")->click();
        d->AttributeCheck(kBatchRx)->click();
        d->AttributeCheck(kBatchPower)->click();
        d->PanelSwitch()->click();
        EXPECT_TRUE(d->AttributeRow(kBatchRx)->isVisible());
        EXPECT_FALSE(d->AttributeRow(kBatchName)->isVisible()) << "unselected inputs are hidden";
        d->Option(1, 1)->setChecked(true);
        // The range is given as 8 to 5, reversed, and rows 5 through 8 are still changed.
        d->RangeBox(0)->setText("8");
        d->RangeBox(1)->setText("5");
        d->Input(0)->setText("245.5");
        d->Input(1)->setFocus();
        d->Input(1)->selectAll();
        // After selectAll, the typed "12.5" replaces whatever the box held.
        QTest::keyClicks(d->Input(1), "12.5");
        d->List(2)->setCurrentIndex(1);
        d->Apply();
        EXPECT_EQ(d->Input(0)->text(), "245.50000") << "the boxes show what was used";
        d->findChild<QPushButton*>("CommandClose")->click();
    });
    f.main->Menu("MnuCHBatch")->trigger();
    ASSERT_TRUE(seen);
    ChannelGrid* grid = f.main->ChannelWindow();
    // Row 8 is three steps after row 5: 245.5 plus 3 × 0.0125 gives 245.5375, the value shown in
    // row 8. Row 9, outside the range, stays empty.
    EXPECT_EQ(grid->CellText(5, 1), "245.50000");
    EXPECT_EQ(grid->CellText(8, 1), "245.53750");
    EXPECT_EQ(grid->CellText(8, 6), "Middle");
    EXPECT_EQ(grid->CellText(9, 1), "");
    // The Name flag is 0 because the select-none click cleared it and it was never ticked again.
    EXPECT_EQ(f.s.settings.BatchFunFlags[kBatchName], 0);
    std::ifstream in(f.s.paths.BatchFunIni(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The file holds one byte per attribute, indexed by the same kBatch constants as
    // BatchFunFlags.
    ASSERT_EQ(bytes.size(), 21u) << "the choice survives in BatchFun.ini";
    EXPECT_EQ(bytes[kBatchRx], 1);
    EXPECT_EQ(bytes[kBatchName], 0);
    // The whole batch is one step back, recorded once the program is idle.
    EXPECT_TRUE(
        WaitFor([&] { return f.main->Menu("mnuUndo")->text().toStdString() == "&Undo Batch Channel Settings"; }, 20000))
        << f.main->Menu("mnuUndo")->text().toStdString();
    // A single undo clears both ends of the range, rows 5 and 8.
    f.main->Menu("mnuUndo")->trigger();
    EXPECT_EQ(grid->CellText(5, 1), "");
    EXPECT_EQ(grid->CellText(8, 1), "");
}

TEST(FeatureWindows, UndoAndRedoFromEveryKindOfChange) {
    GuiFixture f;
    ChannelGrid* grid = f.main->ChannelWindow();
    QAction* undo = f.main->Menu("mnuUndo");
    QAction* redo = f.main->Menu("mnuRedo");
    // A change is recorded for undo once the program goes idle after it.
    auto recordedAs = [&](const char* text) {
        // The helper polls the undo action's text for up to 20 seconds, since a change is named
        // there only after the program goes idle.
        return WaitFor([&] { return undo->text().toStdString() == text; }, 20000);
    };
    // A fresh fixture has nothing to undo.
    EXPECT_FALSE(undo->isEnabled());
    // A paste through the channel menu.
    grid->MoveTo(1, 1);
    f.main->ToolButton("CHCopy")->trigger();
    // Copying runs from a toolbar action, and the paste below waits until the clipboard flag is
    // set.
    ASSERT_TRUE(WaitFor([&] { return f.s.clipboard.ClipboardFull; }, 20000));
    grid->MoveTo(4, 1);
    // With this habit set, the paste asks no question, so no prompt answer is needed.
    f.s.habits.PasteNoPrompt = true;
    f.main->Menu("MnuCHPaste")->trigger();
    ASSERT_TRUE(WaitFor([&] { return grid->CellText(4, 1) == "245.50000"; }, 20000));
    // The undo label names the row pasted into, row 4.
    EXPECT_TRUE(recordedAs("&Undo Paste 4")) << undo->text().toStdString();
    undo->trigger();
    EXPECT_EQ(grid->CellText(4, 1), "");
    EXPECT_EQ(redo->text().toStdString(), "&Redo Paste 4");
    redo->trigger();
    EXPECT_EQ(grid->CellText(4, 1), "245.50000");

    // A feature window's change, undone while the window shows it.
    auto* opt = qobject_cast<OptionsWindow*>(f.main->OpenFeatureWindow("N2"));
    Choose(opt->List(19), 3);
    EXPECT_EQ(f.s.doc.CodePlug.Features.OptFeatures.Tot, 3);
    EXPECT_TRUE(recordedAs("&Undo Optional Features")) << undo->text().toStdString();
    // Ctrl+Z and Ctrl+Y are sent to the main window while the options window is open. The open
    // list must follow each of them.
    QTest::keyClick(f.main.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.s.doc.CodePlug.Features.OptFeatures.Tot, 0);
    EXPECT_EQ(opt->List(19)->currentIndex(), 0) << "the open window shows the undone value";
    QTest::keyClick(f.main.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(f.s.doc.CodePlug.Features.OptFeatures.Tot, 3);

    // A batch is one step.
    BatchRequest r = DefaultBatchRequest(f.s);
    r.Selected.fill(false);
    r.Selected[kBatchRx] = true;
    r.RxStart = "245.1";
    r.AllChannels = false;
    r.From = "10";
    r.To = "20";
    // The name given here is the label "&Undo Batch" that the check below expects.
    f.s.history.NameNextChange("Batch");
    ApplyBatch(f.s, r, [] { return 0.5; });
    EXPECT_TRUE(recordedAs("&Undo Batch")) << undo->text().toStdString();
    undo->trigger();
    // Channel 15, in the middle of the range, is gone after one undo.
    EXPECT_EQ(FindChannel(f.s.doc.CodePlug, 15), -1) << "the whole batch goes at once";
    EXPECT_EQ(grid->CellText(15, 1), "");
}

TEST(FeatureWindows, SortFromTheChannelMenuIsOneUndoableStep) {
    GuiFixture f;
    SetChannelCell(f.s, 2, kColRxFreq, "245.9");
    SetChannelCell(f.s, 3, kColRxFreq, "245.1");
    QTest::qWait(150); // the idle beat records the change
    // Sorting puts 245.1 in row 1 and 245.9 in row 3.
    f.main->Menu("MnuCHSortFreq")->trigger();
    ChannelGrid* grid = f.main->ChannelWindow();
    EXPECT_EQ(grid->CellText(1, 1), "245.10000");
    EXPECT_EQ(grid->CellText(3, 1), "245.90000");
    // One undo restores the order from before the sort, putting 245.1 back in row 3. The two cell
    // edits remain separate steps behind it.
    f.main->Menu("mnuUndo")->trigger();
    EXPECT_EQ(grid->CellText(3, 1), "245.10000");
}

TEST(FeatureWindows, EverythingOpenThroughALanguageSwitchAndANewDocument) {
    GuiFixture f;
    for (const char* key : {"N2", "N3", "N4", "N6"})
        ASSERT_NE(f.main->OpenFeatureWindow(key), nullptr);
    f.main->OpenEditDialog();
    // The count is taken with all four windows and the edit dialog open, so the language switch
    // must bring it down.
    const std::size_t listening = f.s.changes.ListenerCount();
    EXPECT_GE(listening, 6u);
    ChooseLanguage(f.s, 2);
    f.main->ApplyLanguageIfChanged();
    QTest::qWait(20);
    EXPECT_EQ(f.main->FeatureWindow("N2"), nullptr) << "document windows close on a language switch";
    EXPECT_LT(f.s.changes.ListenerCount(), listening);
    auto* opt = qobject_cast<OptionsWindow*>(f.main->OpenFeatureWindow("N2"));
    ASSERT_NE(opt, nullptr);
    EXPECT_EQ(opt->windowTitle().toStdString(), f.s.GetLangText(16000)) << "in Chinese";
    // Two changes made after the switch, an option and a channel, are each undone in turn by the
    // two undos below.
    Choose(opt->List(19), 1);
    SetChannelCell(f.s, 9, kColRxFreq, "245.9");
    QTest::qWait(150);
    f.main->Menu("mnuUndo")->trigger();
    f.main->Menu("mnuUndo")->trigger();
    EXPECT_EQ(f.s.doc.CodePlug.Features.OptFeatures.Tot, 0);
    EXPECT_EQ(FindChannel(f.s.doc.CodePlug, 9), -1);
    // A new document closes everything and starts a fresh history.
    if (HasUnsavedChanges(f.s))
        f.prompter.answers = {Answer::No, Answer::Ok};
    else
        f.prompter.answers = {Answer::Ok};
    // The prompter hands out its answers in the order the prompts come.
    f.main->NewCommand();
    // The wait needs both conditions: the feature window closed and a new channel window present.
    ASSERT_TRUE(WaitFor([&] { return f.main->FeatureWindow("N2") == nullptr && f.main->ChannelWindow(); }));
    QTest::qWait(150);
    // The undo action is disabled once the new document's history starts empty.
    EXPECT_FALSE(f.main->Menu("mnuUndo")->isEnabled());
    // The fixture is switched back to language 1 before the test ends.
    ChooseLanguage(f.s, 1);
    f.main->ApplyLanguageIfChanged();
}

// Opening a feature window shows the document and changes nothing in it:
// not a value it shows otherwise, not a byte it would not show, not the
// modified flag, not the undo list; nor does closing it, whichever way.
TEST(FeatureWindows, OpeningAndClosingLeaveTheDocumentAsItWas) {
    GuiFixture f;
    // Values the windows show otherwise than stored: out of their lists, a
    // work mode the display mode fixes, a first-digit delay of 0 (as a new
    // document has), a message line with bytes after its end.
    auto& plug = f.s.doc.CodePlug;
    plug.Features.OptFeatures.StepIndex = 99;
    plug.Features.OptFeatures.ChDispMode = 1;
    plug.Features.OptFeatures.RadioWorkMode = 0;
    plug.Features.Dtmf.DtmfRate = 77;
    plug.Features.Dtmf.DtmfSignal = 9;
    plug.Features.Dtmf.FirstDigitDelay = 0;
    // The line has a zero byte at position 2 and more letters after it, bytes the window does not
    // show.
    const char line[16] = {'A', 'B', '\0', 'C', 'D', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    std::copy(std::begin(line), std::end(line), plug.Features.EmbMsg.Line[0].begin());
    f.s.doc.DocPath = f.install.File("as-it-was.dat").string();
    // Saving to a file clears the modified flag, so any later change would show through
    // HasUnsavedChanges.
    ASSERT_TRUE(SaveDocumentFile(f.s));
    pz::test::Idle();
    // The snapshot and the undo text are taken only after the idle beat, so no pending recording
    // is left to change them.
    const CodePlugRecord before = plug;
    const QString undoText = f.main->Menu("mnuUndo")->text();
    // Idling first lets any store or undo entry that opening or closing queued take effect before
    // the comparison.
    auto unchanged = [&](const std::string& when) {
        pz::test::Idle();
        EXPECT_TRUE(f.s.doc.CodePlug == before) << when;
        EXPECT_FALSE(HasUnsavedChanges(f.s)) << when;
        EXPECT_EQ(f.main->Menu("mnuUndo")->text().toStdString(), undoText.toStdString()) << when;
    };

    // Each entry pairs a label for the failure message with a closing action. The two key presses
    // go to whatever holds the focus.
    const std::pair<const char*, std::function<void(GuiFixture&, QWidget*)>> ways[] = {
        {"Ctrl+W", [](GuiFixture&, QWidget*) { pz::test::Press(Qt::Key_W, Qt::ControlModifier); }},
        {"Ctrl+F4", [](GuiFixture&, QWidget*) { pz::test::Press(Qt::Key_F4, Qt::ControlModifier); }},
        {"its Close button",
         [](GuiFixture&, QWidget* w) { pz::test::Click(w->findChild<QPushButton*>("CommandClose")); }},
        {"the frame's close", [](GuiFixture&, QWidget* w) { w->parentWidget()->close(); }},
        {"Close All", [](GuiFixture& fixture, QWidget*) { fixture.main->Menu("mnuCloseAll")->trigger(); }},
    };
    // Four windows closed five ways gives twenty rounds, each checked after opening and again
    // after closing.
    for (const char* key : {"N2", "N3", "N4", "N6"})
        for (const auto& [how, close] : ways) {
            const std::string place = std::string(key) + ", closed by " + how;
            QWidget* w = f.main->OpenFeatureWindow(key);
            pz::test::Activate(f.main.get());
            // The focus must be inside the new window, so the closing keys reach it and any
            // focus-driven handler has already run before the first check.
            ASSERT_TRUE(WaitFor([&] { return w->isAncestorOf(QApplication::focusWidget()); })) << place;
            unchanged(place + ": opened");
            close(f, w);
            ASSERT_TRUE(WaitFor([&] { return f.main->FeatureWindow(key) == nullptr; })) << place;
            unchanged(place);
        }
}
