/*
 * Tests drive the channel grid of a fresh GuiFixture's main window with simulated keys, mouse
 * clicks and menu or tool-button triggers, then check both the cell text the grid shows and the
 * code plug in f.s.doc that lies behind it. The fixture fetches the grid in SetUp and gives each
 * test short helpers for reading a cell, typing, pressing Return and looking a channel up by
 * number. Questions the program asks are answered by a WhenModal handler that must be registered
 * before the command that opens the dialog. Results that may arrive later are polled with WaitFor,
 * and every prompt the program raises is collected in f.prompter.shown, where it can be checked by
 * its message id.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <random>

#include "GuiSupport.h"
#include "channels/ChannelTable.h"
#include "codec/Frequency.h"
#include "codec/MessageIds.h"
#include "gui/channels/ChannelGrid.h"

using namespace pz;
using pz::test::GuiFixture;

namespace {

struct ChannelGridTest : ::testing::Test {
    // gtest builds a new fixture object for each test, so every test starts from the default
    // document and no edits carry over from an earlier test.
    GuiFixture f;
    ChannelGrid* grid = nullptr;
    void SetUp() override {
        grid = f.main->ChannelWindow();
        // A fatal failure here stops SetUp, and gtest then skips the test body, so no test
        // dereferences a null grid.
        ASSERT_NE(grid, nullptr);
    }
    QString Cell(int row, int col) { return grid->CellText(row, col); }
    void Type(QWidget* w, const QString& text) { QTest::keyClicks(w, text); }
    void Enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
    // Looks only at the code plug, not at the grid, so this proves that an edit was stored and not
    // merely displayed.
    bool HasChannel(int n) { return FindChannel(f.s.doc.CodePlug, n) >= 0; }
};

} // namespace

// Row 129 is the VFO row; it shares row 1's receive frequency, while an unused channel row such as
// row 2 shows an empty cell.
TEST_F(ChannelGridTest, StartsWithTheDefaultDocumentInEnglish) {
    EXPECT_EQ(Cell(1, 1), "245.50000");
    EXPECT_EQ(Cell(129, 0), "VFO");
    EXPECT_EQ(Cell(129, 1), "245.50000");
    EXPECT_EQ(Cell(2, 1), "");
    EXPECT_EQ(Cell(1, 10), ">>");
    EXPECT_EQ(grid->Grid()->horizontalHeaderItem(1)->text(), "RX Freq");
    EXPECT_EQ(grid->windowTitle(), "Channel Information [Channel 1]");
    EXPECT_TRUE(grid->FrequencyEditor()->isVisible()) << "the first cell is entered when the window opens";
    EXPECT_TRUE(f.main->Menu("MnuCHEdit")->isVisible());
    EXPECT_FALSE(f.main->Menu("mnuTestData")->isVisible()) << "only in service mode";
    EXPECT_TRUE(f.main->Menu("MnuCHBatch")->isEnabled());
    EXPECT_TRUE(f.main->Menu("mnuOptFeature")->isEnabled());
    EXPECT_TRUE(f.main->Menu("mnuReadFromRadio")->isEnabled());
    EXPECT_TRUE(f.prompter.shown.empty());
}

TEST_F(ChannelGridTest, TypingAReceiveFrequencyIntoAnEmptyRow) {
    grid->MoveTo(5, 1);
    ASSERT_TRUE(grid->FrequencyEditor()->isVisible());
    Type(grid->FrequencyEditor(), "438.5");
    Enter(grid->FrequencyEditor());
    // The band of the default model is 245 - 245.9875 MHz: clamped with 9021.
    EXPECT_EQ(f.prompter.Ids(), std::vector<int>{kMsgOutOfBand});
    // The clamped value goes into both the receive column (1) and the transmit column (2) of a new
    // row, and the cursor moves on to column 2 with the editor already holding that text.
    EXPECT_EQ(Cell(5, 1), "245.98750");
    EXPECT_EQ(Cell(5, 2), "245.98750");
    EXPECT_EQ(grid->CursorCell(), (GridCell{5, 2}));
    EXPECT_EQ(grid->FrequencyEditor()->text(), "245.98750");
    // Clamping still stores the channel: row 5 now exists in the code plug even though a prompt
    // was raised.
    EXPECT_TRUE(HasChannel(5));

    grid->MoveTo(6, 1);
    Type(grid->FrequencyEditor(), "245.5");
    Enter(grid->FrequencyEditor());
    EXPECT_EQ(Cell(6, 1), "245.50000");
    // A channel created by typing its receive frequency shows High in the power column (6).
    EXPECT_EQ(Cell(6, 6), "High");
}

TEST_F(ChannelGridTest, EnterAndRedirectRules) {
    grid->MoveTo(7, 1);
    Enter(grid->FrequencyEditor());
    // Enter on an empty receive frequency creates no channel and moves straight down to the same
    // column of the next row.
    EXPECT_EQ(grid->CursorCell(), (GridCell{8, 1})) << "an empty receive frequency moves down";
    grid->MoveTo(129, 1);
    grid->FrequencyEditor()->clear();
    Enter(grid->FrequencyEditor());
    EXPECT_EQ(grid->CursorCell(), (GridCell{1, 1})) << "from the VFO row back to row 1";

    grid->MoveTo(10, 6);
    // Asking for column 6 of an unused row is redirected, so the cursor cannot sit in a data
    // column that has no receive frequency.
    EXPECT_EQ(grid->CursorCell(), (GridCell{10, 1})) << "a data column of an empty row goes to column 1";

    grid->MoveTo(1, 9);
    ASSERT_TRUE(grid->ComboFor(9)->isVisible());
    // Column 9 is edited with a combo box; Return on it moves to column 1 of the next row and
    // raises no prompt.
    Enter(grid->ComboFor(9));
    EXPECT_EQ(grid->CursorCell(), (GridCell{2, 1}));
    EXPECT_TRUE(f.prompter.shown.empty());
}

TEST_F(ChannelGridTest, KeysTheEditorsRefuse) {
    grid->MoveTo(1, 2);
    grid->FrequencyEditor()->clear();
    // The frequency editor drops the '+' and the 'a' and keeps the digits and the point, so
    // "+2a45.6" becomes "245.6".
    Type(grid->FrequencyEditor(), "+2a45.6");
    EXPECT_EQ(grid->FrequencyEditor()->text(), "245.6") << "no sign without the offset preference";

    grid->MoveTo(1, 3);
    ASSERT_TRUE(grid->NameEditor()->isVisible());
    // The name editor upper-cases letters and drops the space and the hyphen: "ab c-1" becomes
    // "ABC1".
    Type(grid->NameEditor(), "ab c-1");
    EXPECT_EQ(grid->NameEditor()->text(), "ABC1");
    Enter(grid->NameEditor());
    EXPECT_EQ(Cell(1, 3), "ABC1");
    EXPECT_EQ(FieldValue(f.s.doc.CodePlug.Channels[FindChannel(f.s.doc.CodePlug, 1)].Name), "ABC1");
}

TEST_F(ChannelGridTest, DropDownChoiceIsStored) {
    grid->MoveTo(1, 6);
    QComboBox* power = grid->ComboFor(6);
    ASSERT_TRUE(power->isVisible());
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test emits it
    // itself to stand in for a pick from the list.
    power->setCurrentIndex(0);
    emit power->activated(0);
    EXPECT_EQ(Cell(1, 6), "Low");
    // Item 0 of the power list shows as "Low" and is stored as TxPower 0.
    EXPECT_EQ(f.s.doc.CodePlug.Channels[FindChannel(f.s.doc.CodePlug, 1)].TxPower, 0);
}

TEST_F(ChannelGridTest, ListCommandsFromTheMenuWithTheDeletePrompt) {
    grid->MoveTo(3, 1);
    Type(grid->FrequencyEditor(), "245.5");
    Enter(grid->FrequencyEditor());
    grid->MoveTo(4, 1);
    Type(grid->FrequencyEditor(), "245.6");
    Enter(grid->FrequencyEditor());
    grid->MoveTo(3, 1);

    // Delete asks how to proceed: Yes (close the gap), and do not ask again.
    pz::test::WhenModal([](QWidget* dialog) {
        dialog->findChild<QCheckBox*>("Check1")->setChecked(true);
        dialog->findChild<QPushButton*>("CommandYes")->click();
    });
    f.main->Menu("MnuCHDelete")->trigger();
    // With shifting on, deleting channel 3 moves channel 4 up into slot 3, so number 4 disappears
    // and row 3 shows 245.6.
    EXPECT_TRUE(pz::test::WaitFor([&] { return !HasChannel(4); }));
    EXPECT_EQ(Cell(3, 1), "245.60000");
    // The dialog's answer and its "do not ask again" box are kept in the habits as DeleteShifts
    // and DeleteNoPrompt.
    EXPECT_TRUE(f.s.habits.DeleteShifts);
    EXPECT_TRUE(f.s.habits.DeleteNoPrompt);

    // Copy 3, paste onto 20 (paste asks: No, overwrite).
    f.main->ToolButton("CHCopy")->trigger();
    EXPECT_TRUE(pz::test::WaitFor([&] { return f.s.clipboard.ClipboardFull; }));
    EXPECT_TRUE(f.main->ToolButton("CHPaste")->isEnabled());
    grid->MoveTo(20, 1);
    pz::test::WhenModal([](QWidget* dialog) { dialog->findChild<QPushButton*>("CommandNo")->click(); });
    f.main->Menu("MnuCHPaste")->trigger();
    // The streamed cell text appears in the failure message when the wait times out.
    EXPECT_TRUE(pz::test::WaitFor([&] { return Cell(20, 1) == QString("245.60000"); })) << Cell(20, 1).toStdString();

    // Move 20 up to 19.
    f.main->ToolButton("CHMoveUp")->trigger();
    EXPECT_TRUE(pz::test::WaitFor([&] { return Cell(19, 1) == QString("245.60000"); })) << Cell(19, 1).toStdString();
    EXPECT_EQ(Cell(20, 1), "");
    EXPECT_EQ(grid->CursorCell().Row, 19);
}

TEST_F(ChannelGridTest, CommandStateFollowsTheRow) {
    grid->MoveTo(50, 1);
    // Row 50 is empty: there is nothing to copy, but a channel can still be inserted there.
    EXPECT_FALSE(f.main->Menu("MnuCHCopy")->isEnabled());
    EXPECT_TRUE(f.main->Menu("MnuCHInsert")->isEnabled());
    grid->MoveTo(129, 1);
    EXPECT_TRUE(f.main->Menu("MnuCHCopy")->isEnabled());
    // The VFO row can be copied but not deleted.
    EXPECT_FALSE(f.main->Menu("MnuCHDelete")->isEnabled());
}

TEST_F(ChannelGridTest, OffsetPreferenceRelabelsTheTransmitColumn) {
    pz::test::WhenModal([](QWidget* dialog) {
        dialog->findChild<QCheckBox*>("Check1_4")->setChecked(true);
        dialog->findChild<QPushButton*>("CommandOK")->click();
    });
    f.main->ShowHabits();
    EXPECT_TRUE(f.s.habits.UseOffsetFre);
    EXPECT_EQ(grid->Grid()->horizontalHeaderItem(2)->text(), "TX Offset");
    // Channel 1 transmits on its receive frequency, so its offset shows as zero.
    EXPECT_EQ(Cell(1, 2), "0.00000");
    // The chosen preferences are written to the habit ini file, which is checked here by its exact
    // size.
    EXPECT_EQ(f.install.ReadBytes(f.s.paths.HabitIni()).size(), 10u);

    grid->MoveTo(1, 2);
    grid->FrequencyEditor()->clear();
    // Once the offset preference is on, the editor keeps a leading '-', which it refused above.
    Type(grid->FrequencyEditor(), "-0.2");
    Enter(grid->FrequencyEditor());
    EXPECT_EQ(Cell(1, 2), "-0.20000");
    // A negative offset is stored as TxOffsetDir 1 together with the offset's magnitude text.
    EXPECT_EQ(f.s.doc.CodePlug.Channels[FindChannel(f.s.doc.CodePlug, 1)].TxOffsetDir, 1);
}

TEST_F(ChannelGridTest, AnUnexpectedErrorShowsTheRoutineTagAndKeepsTheData) {
    auto& ch = f.s.doc.CodePlug.Channels[FindChannel(f.s.doc.CodePlug, 1)];
    // An RxFreq field that the grid cannot show makes SetGridData fail part-way through.
    SetField(ch.RxFreq, "FFFFFFFF");
    // A copy of the whole record is kept so that operator== can show the failure left the data
    // untouched.
    const CodePlugRecord before = f.s.doc.CodePlug;
    grid->SetGridData();
    ASSERT_FALSE(f.prompter.shown.empty());
    EXPECT_EQ(f.prompter.shown.back().Text, "frmCommChInfo_SetGridData");
    EXPECT_TRUE(f.s.doc.CodePlug == before);
}

TEST_F(ChannelGridTest, UserScrollingKeepsTheCursorsPlaceOnScreen) {
    grid->MoveTo(3, 1);
    QScrollBar* bar = grid->Grid()->verticalScrollBar();
    const int top = grid->TopRow();
    // One scroll-bar step moves the top row and the cursor row by one each, so the cursor keeps
    // its place on screen and its editor stays open.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(grid->TopRow(), top + 1);
    EXPECT_EQ(grid->CursorCell().Row, 4);
    EXPECT_TRUE(grid->FrequencyEditor()->isVisible());
}

// Whatever is typed into the grid, nothing crashes and the table holds only
// what the setter stores: channels with a receive frequency inside the band
// and names of capital letters and digits.
TEST_F(ChannelGridTest, RandomTypingStoresOnlyValidChannels) {
    // The fixed seed makes every run type the same sequence of keys.
    std::mt19937 random(20261212);
    // The dot appears twice so that it is picked more often.
    const char keys[] = "0123456789..+-abcXYZ #*";
    for (int step = 0; step < 1500; ++step) {
        // Every 40 steps the cursor jumps to a row from 1 to 129 and a column from 1 to 9.
        if (step % 40 == 0) grid->MoveTo(1 + static_cast<int>(random() % 129), 1 + static_cast<int>(random() % 9));
        // Keys go to the editor that has focus, if there is one, and otherwise to the table
        // itself.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : grid->Grid();
        // Values 0 to 2 press Return, Backspace or Down; values 3 to 5 type one character, so half
        // of the steps type text.
        switch (random() % 6) {
        case 0:
            QTest::keyClick(target, Qt::Key_Return);
            break;
        case 1:
            QTest::keyClick(target, Qt::Key_Backspace);
            break;
        case 2:
            QTest::keyClick(target, Qt::Key_Down);
            break;
        default:
            // sizeof keys counts the terminating NUL, so subtracting one limits the index to the
            // 23 visible characters, 0 to 22.
            QTest::keyClicks(target, QString(QChar(keys[random() % (sizeof keys - 1)])));
        }
    }
    // Stores any edit still open so that the checks below see everything that was typed.
    grid->CommitPendingEdit();
    const auto& plug = f.s.doc.CodePlug;
    EXPECT_GT(plug.ChannelCount, 2) << "the typing created channels";
    for (int i = 0; i < plug.ChannelCount; ++i) {
        const ChannelRecord& ch = plug.Channels[i];
        // The stored frequency is turned back into text and then parsed, so an unreadable field
        // fails the assertion instead of slipping past the band checks.
        auto rx = ParseNumber(StoredFreToText(f.s.band(), FieldValue(ch.RxFreq), nullptr));
        ASSERT_TRUE(rx.has_value()) << ch.Number;
        EXPECT_GE(*rx, f.s.band().BandLow) << ch.Number;
        EXPECT_LE(*rx, f.s.band().BandHigh) << ch.Number;
        for (char c : FieldValue(ch.Name))
            EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << ch.Number;
    }
}

TEST_F(ChannelGridTest, TheCursorStaysWhereTheUserPutIt) {
    grid->MoveTo(2, 1);
    Type(grid->FrequencyEditor(), "245.5");
    Enter(grid->FrequencyEditor());
    grid->MoveTo(2, 1);
    for (const char* key : {"CHCopy", "CHInsert", "CHCut", "CHPaste"}) {
        SCOPED_TRACE(key);
        pz::test::WhenModal([](QWidget* dialog) {
            // Any question is answered No where the dialog has that button; dialogs without one
            // are left alone.
            if (auto* no = dialog->findChild<QPushButton*>("CommandNo")) no->click();
        });
        f.main->ToolButton(key)->trigger();
        // The wait lets work queued by the command finish before the cursor is checked.
        QTest::qWait(150);
        EXPECT_EQ(grid->CursorCell(), (GridCell{2, 1}));
    }
    f.main->Menu("MnuCHCopy")->trigger();
    QTest::qWait(150);
    EXPECT_EQ(grid->CursorCell(), (GridCell{2, 1}));

    // Ctrl+Home goes to the first data cell, never the number column.
    grid->Grid()->setFocus();
    QTest::keyClick(grid->Grid(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid->CursorCell().Col, 1);

    // A click on an empty row's Power cell puts cursor and highlight in RX.
    const QRect power = grid->Grid()->visualItemRect(grid->Grid()->item(8, 6));
    QTest::mouseClick(grid->Grid()->viewport(), Qt::LeftButton, {}, power.center());
    QTest::qWait(20);
    EXPECT_EQ(grid->CursorCell(), (GridCell{9, 1}));
    const auto selected = grid->Grid()->selectedItems();
    // Exactly one cell is selected, and it is the receive column, not the Power cell that was
    // clicked.
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front()->column(), 1);
    EXPECT_TRUE(grid->FrequencyEditor()->isVisible());
}
