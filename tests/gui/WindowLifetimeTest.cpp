// Windows closed every way they can close leave nothing behind that the
// program could still call, and what the user typed lands where it was typed.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include "GuiSupport.h"
#include "channels/ChannelTable.h"
#include "gui/channels/ChannelEditDialog.h"
#include "gui/channels/ChannelGrid.h"

using namespace pz;
using pz::test::GuiFixture;
using pz::test::WaitFor;

namespace {

// True when the channel number has an entry in the document.
bool HasChannel(Session& s, int n) {
    return FindChannel(s.doc.CodePlug, n) >= 0;
}

// Types a receive frequency into an empty grid row and presses Enter.
void TypeIntoGrid(ChannelGrid* grid, int row, const QString& text) {
    // Column 1 is the receive frequency column; keys go straight to the grid's frequency editor,
    // and Return stores the text.
    grid->MoveTo(row, 1);
    QTest::keyClicks(grid->FrequencyEditor(), text);
    QTest::keyClick(grid->FrequencyEditor(), Qt::Key_Return);
}

// One way of closing the channel edit dialog; each way uses only the fixture or only the dialog.
struct CloseWay {
    const char* Name;
    std::function<void(GuiFixture&, ChannelEditDialog*)> Close;
};

} // namespace

// However the edit dialog goes away, it stops listening for document changes and the grid can
// still be edited afterwards.
TEST(WindowLifetime, EditDialogClosedAnyWayThenEditingGoesOn) {
    const CloseWay ways[] = {
        {"Escape", [](GuiFixture&, ChannelEditDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"Close button",
         [](GuiFixture&, ChannelEditDialog* d) { d->findChild<QPushButton*>("CommandClose")->click(); }},
        {"close()", [](GuiFixture&, ChannelEditDialog* d) { d->close(); }},
        {"Close All", [](GuiFixture& f, ChannelEditDialog*) { f.main->Menu("mnuCloseAll")->trigger(); }},
        {"main window closes it", [](GuiFixture& f, ChannelEditDialog*) { f.main->CloseAllWindows(); }},
        {"new document", [](GuiFixture& f, ChannelEditDialog*) { f.main->LoadNewDoc(); }},
        {"deleted", [](GuiFixture&, ChannelEditDialog* d) { delete d; }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.Name);
        // A fresh fixture for each way, so no dialog or listener from an earlier way remains.
        GuiFixture f;
        ChannelEditDialog* dialog = f.main->OpenEditDialog();
        // Taken while the dialog is open; the count must be lower once it is gone.
        const std::size_t listeners = f.s.changes.ListenerCount();
        // A value still being typed in the dialog is stored on the way out.
        dialog->IdCodeBox()->setFocus();
        dialog->IdCodeBox()->clear();
        // The id code is typed but not confirmed, so only closing the dialog can store it.
        QTest::keyClicks(dialog->IdCodeBox(), "4567");
        way.Close(f, dialog);
        QApplication::processEvents();
        // Processes deferred deletions now, so a dialog closed through deleteLater is really
        // destroyed before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(WaitFor([&] { return f.main->EditDialog() == nullptr; })) << "the dialog is gone";
        EXPECT_LT(f.s.changes.ListenerCount(), listeners) << "its listener went with it";
        // A new document replaces the one the typed value went into, and deleting the dialog
        // outright is not one of the closes expected to store it, so both skip this check.
        if (std::string(way.Name) != "new document" && std::string(way.Name) != "deleted") {
            EXPECT_EQ(FieldValue(f.s.doc.CodePlug.Channels[FindChannel(f.s.doc.CodePlug, 1)].IdCode), "4567");
        }
        ChannelGrid* grid = f.main->OpenChannelWindow();
        ASSERT_TRUE(WaitFor([&] { return grid->isVisible(); }));
        TypeIntoGrid(grid, 9, "245.2");
        EXPECT_TRUE(HasChannel(f.s, 9));
        // A new channel typed into row 9 after the close is stored and shown in the grid.
        EXPECT_EQ(grid->CellText(9, 1), "245.20000");
    }
}

// After the channel window is closed in any of four ways, the document still changes and the
// channel menu and buttons follow the window.
TEST(WindowLifetime, ChannelWindowClosedAnyWayThenTheCoreChangesChannels) {
    const std::function<void(GuiFixture&)> ways[] = {
        [](GuiFixture& f) { f.main->ChannelWindow()->findChild<QPushButton*>("CommandClose")->click(); },
        [](GuiFixture& f) { f.main->MdiArea()->activeSubWindow()->close(); },
        [](GuiFixture& f) { f.main->Menu("mnuCloseAll")->trigger(); },
        [](GuiFixture& f) { delete f.main->ChannelWindow(); },
    };
    // The ways have no names, so their index is the trace label.
    int i = 0;
    for (const auto& close : ways) {
        SCOPED_TRACE(i++);
        GuiFixture f;
        // The channel window must be the active subwindow for its menu to show, which is the
        // starting state checked next.
        f.main->MdiArea()->setActiveSubWindow(f.main->MdiArea()->subWindowList().front());
        ASSERT_TRUE(f.main->Menu("MnuCHEdit")->isVisible());
        close(f);
        ASSERT_TRUE(WaitFor([&] { return f.main->ChannelWindow() == nullptr; }));
        // No channel window is listening for this change; it must be stored without one.
        SetChannelCell(f.s, 3, kColRxFreq, "245.3"); // announces to nobody
        EXPECT_TRUE(HasChannel(f.s, 3));
        ASSERT_TRUE(WaitFor([&] { return !f.main->Menu("MnuCHEdit")->isVisible(); }))
            << "the channel menu follows the window";
        EXPECT_FALSE(f.main->ToolButton("CHCut")->isVisible());
        f.main->OpenChannelWindow();
        EXPECT_TRUE(f.main->Menu("MnuCHEdit")->isVisible());
        EXPECT_TRUE(f.main->ToolButton("CHMoveDown")->isVisible());
        // A reopened window reads the change made while no window was open.
        EXPECT_EQ(f.main->ChannelWindow()->CellText(3, 1), "245.30000");
    }
}

// With the dialog showing another channel, text typed into the grid editor goes to the row the
// editor lies over.
TEST(WindowLifetime, TypedValueLandsInTheCellsOwnChannel) {
    GuiFixture f;
    ChannelGrid* grid = f.main->ChannelWindow();
    // Opening the editor on row 5 also makes 5 the channel the edit dialog shows when it opens.
    grid->MoveTo(5, 1);
    ASSERT_TRUE(grid->FrequencyEditor()->isVisible());
    ChannelEditDialog* dialog = f.main->OpenEditDialog();
    EXPECT_EQ(dialog->ShownChannel(), 5);
    dialog->Selector()->setCurrentIndex(8);
    // setCurrentIndex does not emit activated, so the signal is sent by hand to make the dialog
    // switch to channel 9.
    emit dialog->Selector()->activated(8);
    EXPECT_EQ(dialog->ShownChannel(), 9);
    grid->FrequencyEditor()->setFocus();
    QTest::keyClicks(grid->FrequencyEditor(), "245.2");
    QTest::keyClick(grid->FrequencyEditor(), Qt::Key_Return);
    EXPECT_TRUE(HasChannel(f.s, 5)) << "stored in the row the editor lies over";
    EXPECT_FALSE(HasChannel(f.s, 9));
    EXPECT_EQ(grid->CellText(5, 1), "245.20000");
}

TEST(WindowLifetime, PastingObeysTheKeyRules) {
    GuiFixture f;
    ChannelGrid* grid = f.main->ChannelWindow();
    ChannelEditDialog* dialog = f.main->OpenEditDialog();
    // Puts the text on the clipboard, empties the box and pastes with Shift+Insert; the box's text
    // after the paste is returned.
    auto paste = [](QLineEdit* box, const QString& text) {
        QApplication::clipboard()->setText(text);
        box->setFocus();
        box->clear();
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        return box->text();
    };
    // The test is skipped when the probe paste of "x" leaves text in the box while the clipboard
    // does not hold "x".
    if (paste(dialog->IdCodeBox(), "x") != "" && QApplication::clipboard()->text() != "x")
        GTEST_SKIP() << "no clipboard on this platform";
    // Only digits are kept in the id code: "12a!é3" becomes "123".
    EXPECT_EQ(paste(dialog->IdCodeBox(), QString::fromUtf8("12a!é3")), "123");
    QTest::keyClick(dialog->IdCodeBox(), Qt::Key_Return);
    EXPECT_EQ(FieldValue(f.s.doc.CodePlug.Channels[FindChannel(f.s.doc.CodePlug, 1)].IdCode), "123");
    // The receive box keeps digits and the point, dropping the space, letters and accents: "2
    // 45.a7é" becomes "245.7".
    EXPECT_EQ(paste(dialog->ReceiveBox(), QString::fromUtf8("2 45.a7é")), "245.7");
    EXPECT_EQ(paste(dialog->NameBox(0), "b"), "B");
    // The transmit box drops the minus sign while the offset preference is off.
    EXPECT_EQ(paste(dialog->TransmitBox(), "-245"), "245") << "no sign without the offset preference";
    grid->MoveTo(1, 3);
    ASSERT_TRUE(grid->findChild<QLineEdit*>("Text2")->isVisible());
    // Column 3 opens the grid's Text2 editor, where the point is dropped and letters become
    // capitals.
    EXPECT_EQ(paste(grid->findChild<QLineEdit*>("Text2"), "a.bc1"), "ABC1");
}

// A window asked for again while it is still closing (its frame not yet
// deleted, as within one command that closes and reopens windows) is there
// afterwards, not activated on its way out.
TEST(WindowLifetime, AWindowAskedForWhileItClosesIsThereAfterwards) {
    // Each window is closed and asked for again before its frame is deleted; it must end up
    // visible and active rather than vanishing along with the old frame.
    GuiFixture f;
    for (const char* key : {"N2", "N3", "N4", "N6"}) {
        SCOPED_TRACE(key);
        QWidget* w = f.main->OpenFeatureWindow(key);
        ASSERT_NE(w, nullptr);
        // Lets the newly opened window settle before it is closed.
        pz::test::Idle();
        qobject_cast<QMdiSubWindow*>(w->parentWidget())->close();
        f.main->OpenFeatureWindow(key);
        pz::test::Idle();
        // Two idle passes let the deferred deletion of the old frame run before the checks.
        pz::test::Idle();
        ASSERT_NE(f.main->FeatureWindow(key), nullptr);
        EXPECT_TRUE(f.main->FeatureWindow(key)->isVisible());
        EXPECT_EQ(f.main->MdiArea()->activeSubWindow(), f.main->FeatureWindow(key)->parentWidget());
    }
    // The channel window goes through the same close and reopen.
    f.main->OpenChannelWindow();
    pz::test::Idle();
    qobject_cast<QMdiSubWindow*>(f.main->ChannelWindow()->parentWidget())->close();
    f.main->OpenChannelWindow();
    pz::test::Idle();
    pz::test::Idle();
    ASSERT_NE(f.main->ChannelWindow(), nullptr);
    EXPECT_TRUE(f.main->ChannelWindow()->isVisible());
}
