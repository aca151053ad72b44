/*
 * GUI tests that drive a MainWindow built by GuiFixture over a shared Session, checking menus, the
 * channel tree, dialogs, file commands, the recent-file list and saved window geometry. Dialogs
 * are scripted by registering a WhenModal callback before the call that opens the modal, which
 * then acts on the dialog and closes it. Message boxes go through a scripted prompter that records
 * each shown message id and pops queued answers in order. File names come from a scripted chooser
 * whose savePath and openPath the test sets before each command.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <set>

#include "GuiSupport.h"
#include "app/DocumentFile.h"
#include "channels/ChannelTable.h"
#include "codec/MessageIds.h"
#include "gui/channels/ChannelEditDialog.h"
#include "gui/channels/ChannelGrid.h"
#include "gui/platform/QtSupport.h"
#include "gui/service/TestDataWindow.h"
#include "service/ServiceMode.h"

using namespace pz;
using pz::test::Activate;
using pz::test::GuiFixture;
using pz::test::Press;
using pz::test::WaitFor;

TEST(MainWindow, CaptionsTreeAndTitle) {
    GuiFixture f;
    EXPECT_EQ(f.main->Menu("mnuFile")->text(), "&File");
    EXPECT_EQ(f.main->ToolButton("NewFile")->toolTip(), "New");
    EXPECT_TRUE(f.main->Menu("mnuFilePrint")->isVisible() && f.main->Menu("mnuFilePrint")->isEnabled());
    // The test-data menu stays hidden here because the fixture does not start in service mode; the
    // service-mode test shows the opposite case.
    EXPECT_FALSE(f.main->Menu("mnuTestData")->isVisible());
    EXPECT_EQ(f.main->windowTitle().toStdString(), MainTitleText(f.s));
    QTreeWidgetItem* root = f.main->Tree()->topLevelItem(0);
    EXPECT_EQ(root->text(0), "PZ-R915");
    ASSERT_EQ(root->childCount(), 6);
    EXPECT_EQ(root->child(0)->text(0), "Channel Information");
    EXPECT_TRUE(root->child(1)->flags() & Qt::ItemIsEnabled);
    // Each trigger toggles the tree pane, so two triggers return it to visible before the
    // close-button check.
    f.main->Menu("mnuTreeView")->trigger();
    EXPECT_FALSE(f.main->TreePane()->isVisible());
    f.main->Menu("mnuTreeView")->trigger();
    ASSERT_TRUE(f.main->TreePane()->isVisible());
    // The pane's own close button hides it too, and the View menu follows.
    auto* hide = f.main->TreePane()->findChild<QToolButton*>("hideTreeButton");
    ASSERT_NE(hide, nullptr);
    QTest::mouseClick(hide, Qt::LeftButton);
    EXPECT_FALSE(f.main->TreePane()->isVisible());
    EXPECT_FALSE(f.main->Menu("mnuTreeView")->isChecked());
}

TEST(MainWindow, LanguageSwitchReopensTheWindowsInChinese) {
    GuiFixture f;
    f.main->OpenEditDialog();
    // This callback serves the language dialog opened by ShowLanguageDialog below, not the edit
    // dialog opened just before, which is non-modal and stays open until the language changes.
    pz::test::WhenModal([](QWidget* dialog) {
        dialog->findChild<QComboBox*>("Combo1")->setCurrentIndex(1);
        dialog->findChild<QPushButton*>("CommandOK")->click();
    });
    f.main->ShowLanguageDialog();
    // Choosing combo index 1 stores LanguageId 2, and the same value is written to the setup ini
    // as the string "2".
    EXPECT_EQ(f.s.settings.LanguageId, 2);
    EXPECT_EQ(f.main->Menu("mnuFile")->text(), "文件(&F)");
    EXPECT_EQ(f.main->EditDialog(), nullptr) << "document windows were closed";
    ASSERT_NE(f.main->ChannelWindow(), nullptr);
    EXPECT_EQ(f.main->ChannelWindow()->Grid()->horizontalHeaderItem(1)->text(), "接收频率");
    EXPECT_EQ(ReadProfileString(f.s.paths.MySetupIni(), "language", "CurrentLanguage"), "2");

    // Choosing the language in use writes the setting but closes nothing.
    ChannelGrid* grid = f.main->ChannelWindow();
    // Clicking OK without touching the combo keeps the current language, so the same grid object
    // must survive.
    pz::test::WhenModal([](QWidget* dialog) { dialog->findChild<QPushButton*>("CommandOK")->click(); });
    f.main->ShowLanguageDialog();
    EXPECT_EQ(f.main->ChannelWindow(), grid);

    pz::test::WhenModal([](QWidget* dialog) {
        dialog->findChild<QComboBox*>("Combo1")->setCurrentIndex(0);
        dialog->findChild<QPushButton*>("CommandOK")->click();
    });
    f.main->ShowLanguageDialog();
    EXPECT_EQ(f.main->Menu("mnuFile")->text(), "&File");
}

TEST(MainWindow, ModelDialogReplacesTheDocument) {
    GuiFixture f;
    pz::test::WhenModal([](QWidget* dialog) {
        auto* model = dialog->findChild<QComboBox*>("Combo4");
        model->setCurrentIndex(model->findText("PZ-R70"));
        // setCurrentIndex alone does not emit activated in Qt, so the test emits it to run the
        // model handler that refills the band combo.
        emit model->activated(model->currentIndex());
        EXPECT_EQ(dialog->findChild<QComboBox*>("Combo3")->currentText(), "136 - 174 MHz");
        dialog->findChild<QPushButton*>("CommandOK")->click();
    });
    f.main->ShowModelInfo();
    // Changing the model asks for confirmation once; the prompter's default answer lets the
    // replacement go ahead.
    EXPECT_EQ(f.prompter.Ids(), std::vector<int>{kMsgConfirmModelChange});
    // The new channel window is awaited by polling rather than checked at once.
    EXPECT_TRUE(pz::test::WaitFor([&] { return f.main->ChannelWindow() != nullptr; }));
    EXPECT_EQ(f.s.band().BandText, "136 - 174 MHz");
    EXPECT_EQ(f.main->ChannelWindow()->CellText(1, 1), "155.00000");
    // Row 129 gets the same default frequency as row 1 after the new band is applied.
    EXPECT_EQ(f.main->ChannelWindow()->CellText(129, 1), "155.00000");

    // The same model and band again: no question, nothing replaced.
    ChannelGrid* grid = f.main->ChannelWindow();
    pz::test::WhenModal([](QWidget* dialog) { dialog->findChild<QPushButton*>("CommandOK")->click(); });
    f.main->ShowModelInfo();
    // The short wait gives any queued replacement time to happen, so an unwanted new grid would be
    // caught.
    QTest::qWait(20);
    EXPECT_EQ(f.prompter.shown.size(), 1u);
    EXPECT_EQ(f.main->ChannelWindow(), grid);
}

TEST(MainWindow, UnsavedChangesAreAskedAboutOnNewOpenAndExit) {
    GuiFixture f;
    // Editing a cell marks the document as changed, which is what makes New and Exit ask about
    // saving.
    SetChannelCell(f.s, 1, kColTxPower, "0");

    // New: Cancel on 9006 goes on to 9026; Cancel there keeps everything.
    f.prompter.answers = {Answer::Cancel, Answer::Cancel};
    f.main->Menu("mnuFileNew")->trigger();
    EXPECT_EQ(f.prompter.Ids(), (std::vector<int>{kMsgAskSave, kMsgConfirmNew}));
    EXPECT_TRUE(HasUnsavedChanges(f.s));

    // Exit: Cancel keeps the program running.
    f.prompter.shown.clear();
    f.prompter.answers = {Answer::Cancel};
    // QWidget::close returns false when the close is refused, here by answering Cancel.
    EXPECT_FALSE(f.main->close());
    EXPECT_EQ(f.prompter.Ids(), std::vector<int>{kMsgAskSave});

    // Save As through the chooser, then Open the file back.
    f.chooser.savePath = f.install.File("one.dat").string();
    f.main->Menu("mnuFileSaveAs")->trigger();
    EXPECT_FALSE(HasUnsavedChanges(f.s));
    EXPECT_NE(f.main->windowTitle().indexOf("one.dat"), -1);
    f.chooser.openPath = f.chooser.savePath;
    f.main->Menu("mnuFileOpen")->trigger();
    ASSERT_NE(f.main->ChannelWindow(), nullptr);
    // Column 6 shows "Low" because the saved file carries the power value set at the start.
    EXPECT_EQ(f.main->ChannelWindow()->CellText(1, 6), "Low");

    // New with a saved document: only 9026.
    f.prompter.shown.clear();
    f.prompter.answers = {Answer::Ok};
    f.main->ToolButton("NewFile")->trigger();
    EXPECT_EQ(f.prompter.Ids(), std::vector<int>{kMsgConfirmNew});
    EXPECT_TRUE(pz::test::WaitFor(
        [&] { return f.main->ChannelWindow() != nullptr && f.main->ChannelWindow()->CellText(1, 6) == "High"; }));
    EXPECT_TRUE(f.s.doc.DocUntitled);
}

TEST(MainWindow, EditDialogFollowsTheGrid) {
    GuiFixture f;
    ChannelGrid* grid = f.main->ChannelWindow();
    ChannelEditDialog* dialog = f.main->OpenEditDialog();
    EXPECT_EQ(dialog->ShownChannel(), 1);
    EXPECT_EQ(dialog->ReceiveBox()->text(), "245.50000");
    EXPECT_EQ(dialog->List(6)->currentText(), "Off") << "busy lock, without a tone: two entries";
    EXPECT_EQ(dialog->List(6)->count(), 2);

    // Moving the grid's current cell makes the open dialog switch to that channel.
    grid->MoveTo(129, 1);
    EXPECT_EQ(dialog->ShownChannel(), 129);
    EXPECT_FALSE(dialog->NameBox(0)->isEnabled()) << "the VFO has no name";
    EXPECT_FALSE(dialog->Check(0)->isEnabled()) << "nor scan skip";

    grid->MoveTo(7, 1);
    // Channel 7 starts with its transmit box disabled; once a receive frequency is committed with
    // Return, the box is enabled.
    EXPECT_FALSE(dialog->TransmitBox()->isEnabled());
    dialog->ReceiveBox()->setFocus();
    QTest::keyClicks(dialog->ReceiveBox(), "245.7");
    QTest::keyClick(dialog->ReceiveBox(), Qt::Key_Return);
    // The grid shows the typed "245.7" padded to five decimals.
    EXPECT_EQ(grid->CellText(7, 1), "245.70000");
    EXPECT_TRUE(dialog->TransmitBox()->isEnabled());

    // A drop-down choice in the dialog reaches the grid row.
    QComboBox* power = dialog->List(2);
    power->setCurrentIndex(1);
    emit power->activated(1);
    EXPECT_EQ(grid->CellText(7, 6), "Middle");

    // With a decode tone the busy lock offers its third entry.
    QComboBox* decode = dialog->List(0);
    decode->setCurrentIndex(1);
    emit decode->activated(1);
    // Decode choice 1 shows as "67.0" in grid column 4 and raises the busy-lock list from two
    // entries to three.
    EXPECT_EQ(grid->CellText(7, 4), "67.0");
    EXPECT_EQ(dialog->List(6)->count(), 3);

    // RevTalkMode decides which of reverse and talkaround can be set.
    QComboBox* mode = dialog->List(7);
    mode->setCurrentIndex(1);
    emit mode->activated(1);
    // Mode index 1 disables check 4 and enables check 3.
    EXPECT_FALSE(dialog->Check(4)->isEnabled());
    EXPECT_TRUE(dialog->Check(3)->isEnabled());

    // A short ID code becomes 000.
    dialog->IdCodeBox()->setFocus();
    dialog->IdCodeBox()->clear();
    // The box drops the letter, so only "7" is typed in.
    QTest::keyClicks(dialog->IdCodeBox(), "7x");
    EXPECT_EQ(dialog->IdCodeBox()->text(), "7");
    QTest::keyClick(dialog->IdCodeBox(), Qt::Key_Return);
    auto& ch = f.s.doc.CodePlug.Channels[FindChannel(f.s.doc.CodePlug, 7)];
    EXPECT_EQ(FieldValue(ch.IdCode), "000");
}

TEST(MainWindow, OffsetPreferenceConvertsTheEditDialogsTransmitBox) {
    GuiFixture f;
    SetChannelCell(f.s, 1, kColRxFreq, "245.9");
    SetChannelCell(f.s, 1, kColTx, "245.1");
    ChannelEditDialog* dialog = f.main->OpenEditDialog();
    EXPECT_EQ(dialog->TransmitBox()->text(), "245.10000");
    // With offset display on, the box shows transmit minus receive: 245.1 − 245.9 = −0.8, shown as
    // "-0.80000".
    dialog->ShowTransmitAs(true);
    EXPECT_EQ(dialog->TransmitBox()->text(), "-0.80000");
    EXPECT_EQ(dialog->TxLabel()->text(), "TX Offset (MHz):");
    dialog->ShowTransmitAs(false);
    EXPECT_EQ(dialog->TransmitBox()->text(), "245.10000");
    EXPECT_EQ(f.s.doc.CodePlug.Channels[FindChannel(f.s.doc.CodePlug, 1)].TxOffsetDir, 1) << "data untouched";
}

TEST(MainWindow, OpensShowingTheWholeChannelGridWithUncutHeaders) {
    GuiFixture f;
    // Without a saved window size.
    f.main.reset();
    ProgramSettings()->remove("Settings");
    f.main = std::make_unique<MainWindow>(f.s, f.chooser);
    f.main->show();
    ChannelGrid* grid = f.main->ChannelWindow();
    // The short wait lets the new window lay out before widths are measured.
    QTest::qWait(30);
    const int screen = f.main->screen()->availableGeometry().width();
    // On a narrow screen the window is expected to take the full available width instead of
    // showing every column.
    if (screen >= 1100) {
        EXPECT_FALSE(grid->Grid()->horizontalScrollBar()->isVisible()) << "screen " << screen;
        // One pixel of slack allows for rounding in the window layout.
        EXPECT_GE(grid->width(), grid->PreferredWidth() - 1) << "the channel window shows every column";
    } else {
        EXPECT_EQ(f.main->width(), screen) << "as wide as the screen allows";
    }
    const QFontMetrics metrics(grid->Grid()->horizontalHeader()->font());
    // The first 11 header captions must each be narrower than their column, so none is cut.
    for (int c = 0; c < 11; ++c) {
        const QString header = grid->Grid()->horizontalHeaderItem(c)->text();
        EXPECT_GT(grid->Grid()->columnWidth(c), metrics.horizontalAdvance(header)) << header.toStdString();
    }
    // Every tool bar button shows a picture of its own, greyed while disabled.
    auto* toolBar = f.main->findChild<QToolBar*>("tbToolBar");
    ASSERT_NE(toolBar, nullptr);
    std::set<QByteArray> pictures;
    for (QAction* a : toolBar->actions()) {
        if (a->isSeparator()) continue;
        const QImage shown = a->icon().pixmap(24, 24).toImage();
        const std::string key = a->objectName().toStdString();
        int inked = 0;
        // Counts pixels with any opacity; a 24×24 picture has 576, and more than 24 must be inked
        // for the icon to count as drawn.
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                inked += qAlpha(shown.pixel(x, y)) > 0;
        EXPECT_GT(inked, 24) << key;
        // The disabled pixmap must differ from the normal one, so a disabled button looks greyed.
        EXPECT_NE(a->icon().pixmap(24, 24, QIcon::Disabled).toImage(), shown) << key;
        // The raw pixel bytes serve as the set key; insert reports false when an identical picture
        // was already seen.
        EXPECT_TRUE(
            pictures.insert(QByteArray(reinterpret_cast<const char*>(shown.constBits()), shown.sizeInBytes())).second)
            << key << " looks like another button";
    }
    // Seventeen distinct pictures are expected, one for each non-separator button.
    EXPECT_EQ(pictures.size(), 17u);
}

TEST(MainWindow, TestDataDialogInServiceMode) {
    pz::test::TempInstall install;
    pz::test::ScriptedPrompter prompter;
    pz::test::ScriptedChooser chooser;
    // A session is built by hand because the service marker file must exist before RunStartup
    // reads it.
    Session s{prompter};
    s.paths = Paths::ForAppDir(install.AppDir());
    install.WriteText(s.paths.ServiceMarker(), kServiceMarkerText);
    RunStartup(s);
    ASSERT_TRUE(s.settings.ServiceMode);
    MainWindow main(s, chooser);
    main.show();
    EXPECT_TRUE(main.Menu("mnuTestData")->isVisible());
    // 0xA5 is 165, which the dialog's box 15 must show in decimal.
    s.doc.RadioTestData[15] = 0xA5;
    chooser.savePath = install.File("bench.ted").string();
    bool seen = false;
    // The callback runs when the menu trigger below opens the dialog; seen proves that it ran.
    pz::test::WhenModal([&](QWidget* modal) {
        auto* d = qobject_cast<TestDataWindow*>(modal);
        ASSERT_NE(d, nullptr);
        seen = true;
        EXPECT_EQ(d->Box(15)->text(), "165");
        d->Box(0)->setFocus();
        d->Box(0)->selectAll();
        QTest::keyClicks(d->Box(0), "3a00");
        EXPECT_EQ(d->Box(0)->text(), "255") << "300 leaves 255; a letter is refused";
        d->SaveToFile();
        // A successful save shows no message.
        EXPECT_TRUE(prompter.shown.empty());
        // A file that cannot be written says so instead of looking saved.
        chooser.savePath = install.File("missing-folder/bench.ted").string();
        d->SaveToFile();
        EXPECT_EQ(prompter.Ids(), std::vector<int>{kMsgFileError});
        // OK closes the dialog and commits the edited boxes, which the check on RadioTestData[0]
        // below relies on.
        d->findChild<QPushButton*>("CommandOK")->click();
    });
    main.Menu("mnuTestData")->trigger();
    ASSERT_TRUE(seen);
    EXPECT_EQ(s.doc.RadioTestData[0], 255);
    // The saved file holds 16 bytes, one for each box from 0 to 15.
    EXPECT_EQ(install.ReadBytes(install.File("bench.ted")).size(), 16u);
    // The window lives on the stack, so its document windows are closed here before it is
    // destroyed.
    main.CloseAllWindows();
}

TEST(MainWindow, OpeningAFileNamedAtStartAndTheRecentFiles) {
    GuiFixture f;
    const auto a = f.install.File("a.dat"), b = f.install.File("b.dat");
    // Saving a.dat and then b.dat puts b.dat first in the recent list and a.dat second.
    f.chooser.savePath = a.string();
    f.main->SaveAsCommand();
    f.chooser.savePath = b.string();
    f.main->SaveAsCommand();
    auto* recent1 = f.main->findChild<QAction*>("mnuRecent1");
    ASSERT_NE(recent1, nullptr);
    EXPECT_TRUE(recent1->isVisible());
    // Entries carry a numbered mnemonic and the bare file name.
    EXPECT_EQ(recent1->text(), "&1 b.dat");
    EXPECT_EQ(recent1->statusTip().toStdString(), b.string()) << "the full path in the status tip";
    EXPECT_EQ(f.main->findChild<QAction*>("mnuRecent2")->text(), "&2 a.dat");

    // A file named at start-up opens as File, Open would; a refused one changes nothing.
    EXPECT_TRUE(f.main->OpenFile(a.string()));
    EXPECT_EQ(f.s.doc.DocPath, a.string());
    f.install.WriteText(f.install.File("notes.dat"), "not a code-plug");
    f.prompter.shown.clear();
    EXPECT_FALSE(f.main->OpenFile(f.install.File("notes.dat").string()));
    EXPECT_EQ(f.prompter.Ids(), std::vector<int>{kMsgBadFile});
    EXPECT_EQ(f.s.doc.DocPath, a.string());
    // Opening a.dat moved it to the first recent entry, so this reopens it.
    recent1->trigger(); // a.dat is first now
    EXPECT_EQ(f.s.doc.DocPath, a.string());

    // A file that is gone is named as missing, and its entry leaves the list.
    std::filesystem::remove(b);
    f.prompter.shown.clear();
    // The second entry now names b.dat, which was just deleted.
    f.main->findChild<QAction*>("mnuRecent2")->trigger();
    ASSERT_EQ(f.prompter.shown.size(), 1u);
    EXPECT_EQ(f.prompter.shown[0].Text, "cannot open " + b.string() + ": no such file");
    EXPECT_EQ(f.s.doc.DocPath, a.string());
    EXPECT_FALSE(f.main->findChild<QAction*>("mnuRecent2")->isVisible());
    EXPECT_EQ(recent1->text(), "&1 a.dat");
}

// Exit (Alt+F, X) and start again: the window opens where it was left, as
// large as it was, however often the program is restarted.
TEST(MainWindow, TheWindowsPlaceIsKeptOverRestarts) {
    GuiFixture f;
    f.main->resize(900, 600);
    f.main->move(200, 150);
    // Moving a window can take effect later, so the test waits for the position instead of reading
    // it at once.
    ASSERT_TRUE(WaitFor([&] { return f.main->pos() == QPoint(200, 150); }));
    const QRect frame = f.main->frameGeometry();
    const QSize size = f.main->size();
    // running points at whichever unique_ptr holds the live window: the fixture's first, then
    // next.
    std::unique_ptr<MainWindow>* running = &f.main;
    std::unique_ptr<MainWindow> next;
    for (int restart = 1; restart <= 3; ++restart) {
        Activate(running->get());
        // Alt+F opens the File menu as a popup, and X in that popup runs Exit.
        ASSERT_TRUE(Press(Qt::Key_F, Qt::AltModifier));
        ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_X);
        ASSERT_TRUE(WaitFor([&] { return !(*running)->isVisible(); }));
        // A new MainWindow on the same session stands in for starting the program again, so it
        // must read the geometry the closed one saved.
        auto started = std::make_unique<MainWindow>(f.s, f.chooser);
        started->show();
        ASSERT_TRUE(WaitFor([&] { return started->isVisible(); }));
        QTest::qWait(1);
        EXPECT_EQ(started->frameGeometry(), frame) << "restart " << restart;
        EXPECT_EQ(started->size(), size) << "restart " << restart;
        (*running)->CloseAllWindows();
        running->reset();
        next = std::move(started);
        running = &next;
    }
    // The last window is handed back to the fixture, which then owns its teardown.
    f.main = std::move(next);
}
