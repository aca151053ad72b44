// The keyboard as people use it: every key is sent to the widget that has
// the focus, so that shortcuts, editors and their filters see what a
// person's keys do.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "GuiSupport.h"
#include "app/DocumentFile.h"
#include "channels/ChannelTable.h"
#include "gui/channels/ChannelEditDialog.h"
#include "gui/channels/ChannelGrid.h"
#include "gui/features/DtmfWindow.h"
#include "gui/features/FmPresetsWindow.h"
#include "gui/features/MessageWindow.h"
#include "gui/features/OptionsWindow.h"
#include "gui/platform/QtSupport.h"
#include "gui/service/TestDataWindow.h"
#include "service/ServiceMode.h"

using namespace pz;
using namespace pz::test;

namespace {

// FindChannel returns a negative index for a channel the code plug lacks.
bool HasChannel(const Session& s, int n) {
    return FindChannel(s.doc.CodePlug, n) >= 0;
}

// Gives an empty string for an absent channel. ChannelName has no such check and expects the
// channel to exist.
std::string RxFreq(const Session& s, int n) {
    return HasChannel(s, n) ? FieldValue(s.doc.CodePlug.Channels[FindChannel(s.doc.CodePlug, n)].RxFreq) : "";
}

std::string ChannelName(const Session& s, int n) {
    return FieldValue(s.doc.CodePlug.Channels[FindChannel(s.doc.CodePlug, n)].Name);
}

// The three ways of saying undo and redo.
void Undo() {
    // An ASSERT inside a void helper returns only from the helper, so the test itself goes on
    // after a failed press.
    ASSERT_TRUE(Press(Qt::Key_Z, Qt::ControlModifier));
}
void Redo(bool withY) {
    ASSERT_TRUE(withY ? Press(Qt::Key_Y, Qt::ControlModifier)
                      : Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier));
}

} // namespace

// Table row 4 holds channel 5. Typing 245.6 and Return creates the channel, and the cell then
// shows the value with five decimals, 245.60000.
TEST(Keyboard, UndoAndRedoWhereTheGridIsTyped) {
    GuiFixture f;
    Activate(f.main.get());
    ChannelGrid* grid = f.main->ChannelWindow();
    ASSERT_FALSE(HasChannel(f.s, 5));
    ClickCell(grid->Grid(), 4, 1);
    ASSERT_TRUE(grid->FrequencyEditor()->hasFocus());
    TypeKeys("245.6");
    Press(Qt::Key_Return);
    ASSERT_TRUE(HasChannel(f.s, 5));
    EXPECT_EQ(grid->CursorCell(), (GridCell{5, 2})) << "Enter moves on to the transmit column";

    Undo();
    EXPECT_FALSE(HasChannel(f.s, 5)) << "Ctrl+Z in the grid's editor undoes the document, not the box";
    // The row under the cursor is empty again: the cursor goes back to the
    // receive column with its editor, and what is typed next is kept.
    EXPECT_EQ(grid->CursorCell(), (GridCell{5, 1}));
    EXPECT_TRUE(grid->FrequencyEditor()->isVisible() && grid->FrequencyEditor()->hasFocus());
    Redo(false);
    EXPECT_TRUE(HasChannel(f.s, 5)) << "Ctrl+Shift+Z";
    Undo();
    Redo(true);
    EXPECT_TRUE(HasChannel(f.s, 5)) << "Ctrl+Y";
    EXPECT_EQ(grid->CellText(5, 1), "245.60000");

    // Typing not yet stored is a change of its own: Ctrl+Z takes it back.
    ClickCell(grid->Grid(), 4, 3);
    ASSERT_TRUE(grid->NameEditor()->hasFocus());
    TypeKeys("AB");
    Press(Qt::Key_Return);
    EXPECT_EQ(ChannelName(f.s, 5), "AB");
    // The idle turn records "AB" as a step of its own. "CD" is then in the editor but not stored,
    // and Ctrl+Z takes back only that, leaving "AB".
    Idle();
    ClickCell(grid->Grid(), 4, 3);
    TypeKeys("CD");
    EXPECT_EQ(grid->NameEditor()->text(), "CD") << "the name editor selects the name on entry";
    Undo();
    EXPECT_EQ(ChannelName(f.s, 5), "AB");
    EXPECT_EQ(grid->CellText(5, 3), "AB");
    TypeKeys("E");
    Press(Qt::Key_Return);
    EXPECT_EQ(ChannelName(f.s, 5), "E") << "after the undo the editor is back and takes the typing";
}

TEST(Keyboard, UndoAndRedoInTheEditDialog) {
    GuiFixture f;
    ChannelEditDialog* dialog = f.main->OpenEditDialog();
    Activate(dialog);
    Click(dialog->ReceiveBox());
    ASSERT_EQ(QApplication::focusWidget(), dialog->ReceiveBox());
    dialog->ReceiveBox()->selectAll();
    TypeKeys("245.7");
    // The typed 245.7 is first stored as a step, then undone, leaving the channel's opening value
    // 24550000. The redo gives 24570000, the typed value without its point.
    Undo();
    EXPECT_EQ(FieldValue(f.s.doc.CodePlug.Channels[FindChannel(f.s.doc.CodePlug, 1)].RxFreq), "24550000")
        << "what was typed is stored, then undone";
    EXPECT_EQ(dialog->ReceiveBox()->text(), "245.50000");
    EXPECT_TRUE(dialog->isVisible()) << "the dialog is a window of its own, outside the frame's shortcuts";
    Redo(true);
    EXPECT_EQ(FieldValue(f.s.doc.CodePlug.Channels[FindChannel(f.s.doc.CodePlug, 1)].RxFreq), "24570000");
    EXPECT_EQ(dialog->ReceiveBox()->text(), "245.70000");

    // A filled name box takes the character typed over its old one.
    Click(dialog->NameBox(0));
    TypeKeys("XY");
    EXPECT_EQ(dialog->NameBox(1)->text(), "Y");
    Click(dialog->NameBox(0));
    TypeKeys("z");
    EXPECT_EQ(dialog->NameBox(0)->text(), "Z");

    // Ctrl+F4 closes the dialog as it closes a document window; what the
    // boxes hold is stored.
    Press(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([&] { return f.main->EditDialog() == nullptr; }));
    EXPECT_EQ(ChannelName(f.s, 1), "ZY");
}

// In every feature window: type, Ctrl+Z gives the document as it was,
// Ctrl+Y as it was typed.
TEST(Keyboard, UndoAndRedoInTheFeatureWindows) {
    GuiFixture f;
    struct Case {
        const char* Key;
        std::function<void(QWidget*)> Type;
    };
    const Case cases[] = {
        {"N3",
         [](QWidget* w) {
             auto* fm = qobject_cast<FmPresetsWindow*>(w);
             ClickCell(fm->Grid(), 2, 1);
             TypeKeys("88.5");
             Press(Qt::Key_Return);
         }},
        {"N6",
         [](QWidget* w) {
             Click(qobject_cast<MessageWindow*>(w)->Line(1));
             TypeKeys("HI THERE");
         }},
        {"N4",
         [](QWidget* w) {
             auto* dtmf = qobject_cast<DtmfWindow*>(w);
             dtmf->Tabs()->setCurrentIndex(2);
             Click(dtmf->Memory(3));
             TypeKeys("123");
         }},
        {"N2",
         [](QWidget* w) {
             Click(qobject_cast<OptionsWindow*>(w)->PowerOnBox(0));
             TypeKeys("Q");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key);
        QWidget* w = f.main->OpenFeatureWindow(c.Key);
        ASSERT_NE(w, nullptr);
        Activate(f.main.get());
        Idle();
        // Taken after an idle turn, so earlier work is already recorded and the snapshot is a
        // clean starting point.
        const CodePlugRecord before = f.s.doc.CodePlug;
        c.Type(w);
        // Lets the typing be handled before Ctrl+Z, which then stores it as a step and undoes it.
        QTest::qWait(1);
        Undo();
        // Redo with Ctrl+Y, copy the typed state, then undo again. The document is back at before
        // for the next check, and Ctrl+Shift+Z must then reproduce the copy.
        const CodePlugRecord typed = [&] {
            Redo(true);
            CodePlugRecord after = f.s.doc.CodePlug;
            Undo();
            return after;
        }();
        EXPECT_TRUE(f.s.doc.CodePlug == before);
        EXPECT_FALSE(typed == before) << "the typing changed the document";
        Redo(false);
        EXPECT_TRUE(f.s.doc.CodePlug == typed);
    }
}

TEST(Keyboard, SaveOpenNewAndCloseFromAnyWindow) {
    GuiFixture f;
    const auto a = f.install.File("keys.dat");
    // Ctrl+S in the edit dialog: the untitled document is saved as.
    ChannelEditDialog* dialog = f.main->OpenEditDialog();
    Activate(dialog);
    Click(dialog->ReceiveBox());
    dialog->ReceiveBox()->selectAll();
    TypeKeys("245.8");
    f.chooser.savePath = a.string();
    // The document is untitled, so Ctrl+S asks the chooser for a path. The scripted savePath
    // answers, and the edit dialog's typed 245.8 goes into the file.
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(f.s.doc.DocPath, a.string());
    EXPECT_FALSE(f.s.doc.DocUntitled);
    EXPECT_TRUE(std::filesystem::exists(a)) << "what was typed was stored and saved";

    // Ctrl+N in the FM preset editor.
    QWidget* fm = f.main->OpenFeatureWindow("N3");
    Activate(f.main.get());
    ClickCell(qobject_cast<FmPresetsWindow*>(fm)->Grid(), 0, 1);
    // Ctrl+N is pressed in the FM grid's editor and makes a new untitled document. WaitFor allows
    // for it to finish a moment later.
    Press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([&] { return f.s.doc.DocUntitled; }));

    // Ctrl+O in the grid's editor.
    ASSERT_TRUE(WaitFor([&] { return f.main->ChannelWindow() != nullptr; }));
    Activate(f.main.get());
    ClickCell(f.main->ChannelWindow()->Grid(), 0, 1);
    f.chooser.openPath = a.string();
    // Reopening the saved file brings channel 1 back at 24580000, the 245.8 typed in the dialog
    // before the save.
    Press(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(f.s.doc.DocPath, a.string());
    EXPECT_EQ(FieldValue(f.s.doc.CodePlug.Channels[FindChannel(f.s.doc.CodePlug, 1)].RxFreq), "24580000");

    // Ctrl+F4 and Ctrl+W close the active document window.
    for (Qt::Key key : {Qt::Key_F4, Qt::Key_W}) {
        // The message window is reopened for each key and clicked, so its sub-window is the active
        // one when the key closes it.
        QWidget* message = f.main->OpenFeatureWindow("N6");
        Activate(f.main.get());
        Click(qobject_cast<MessageWindow*>(message)->Line(0));
        ASSERT_EQ(f.main->MdiArea()->activeSubWindow()->widget(), message);
        Press(key, Qt::ControlModifier);
        EXPECT_TRUE(WaitFor([&] { return f.main->FeatureWindow("N6") == nullptr; })) << key;
    }
}

TEST(Keyboard, UndoAModelChangeGivesTheFileBack) {
    GuiFixture f;
    const auto a = f.install.File("before.dat");
    f.chooser.savePath = a.string();
    f.main->SaveAsCommand();
    const CodePlugRecord saved = f.s.doc.CodePlug;
    // setCurrentIndex alone does not emit activated, which a person's choice would; it is emitted
    // here so the dialog reacts as to a real pick.
    WhenModal([](QWidget* d) {
        auto* model = d->findChild<QComboBox*>("Combo4");
        model->setCurrentIndex(model->findText("PZ-R70"));
        emit model->activated(model->currentIndex());
        d->findChild<QPushButton*>("CommandOK")->click();
    });
    f.main->Menu("mnuModelInfo")->trigger();
    ASSERT_TRUE(WaitFor([&] { return f.s.doc.DocUntitled && f.main->ChannelWindow(); }));
    EXPECT_TRUE(WaitFor([&] { return f.s.history.CanUndo(); }));
    Activate(f.main.get());
    ClickCell(f.main->ChannelWindow()->Grid(), 0, 1);
    // One Ctrl+Z takes back the whole model change: path, untitled flag, code plug and the title
    // naming the saved file.
    Undo();
    EXPECT_EQ(f.s.doc.DocPath, a.string());
    EXPECT_FALSE(f.s.doc.DocUntitled);
    EXPECT_TRUE(f.s.doc.CodePlug == saved);
    EXPECT_NE(f.main->windowTitle().indexOf("before.dat"), -1) << f.main->windowTitle().toStdString();
    Redo(true);
    EXPECT_TRUE(f.s.doc.DocUntitled);
    EXPECT_NE(f.main->windowTitle().indexOf("new.dat"), -1);
}

TEST(Keyboard, ATestDataEditIsNamedForWhatItIs) {
    TempInstall install;
    ScriptedPrompter prompter;
    ScriptedChooser chooser;
    Session s{prompter};
    // This test builds its own session instead of GuiFixture, so that the service marker is
    // written before RunStartup reads the installation.
    s.paths = Paths::ForAppDir(install.AppDir());
    install.WriteText(s.paths.ServiceMarker(), kServiceMarkerText);
    RunStartup(s);
    MainWindow main(s, chooser);
    main.show();
    Activate(&main);
    main.OpenFeatureWindow("N6"); // another window is the active one
    WhenModal([](QWidget* modal) {
        auto* d = qobject_cast<TestDataWindow*>(modal);
        Activate(d);
        Click(d->Box(2));
        d->Box(2)->selectAll();
        TypeKeys("77");
        d->findChild<QPushButton*>("CommandOK")->click();
    });
    main.Menu("mnuTestData")->trigger();
    // The 77 typed into box 2 lands in RadioTestData[2], and the undo entry is named for test
    // data.
    EXPECT_EQ(s.doc.RadioTestData[2], 77);
    EXPECT_EQ(main.Menu("mnuUndo")->text(), "&Undo Test Data");
    main.CloseAllWindows();
}

TEST(Keyboard, RecentFilesSurviveALanguageChange) {
    GuiFixture f;
    const auto a = f.install.File("recent-lang.dat");
    f.chooser.savePath = a.string();
    f.main->SaveAsCommand();
    ASSERT_EQ(f.main->RecentFiles().front(), a.string());
    WhenModal([](QWidget* dialog) {
        // Combo index 1 sets LanguageId 2 (the assert below); the second dialog goes back to index
        // 0.
        dialog->findChild<QComboBox*>("Combo1")->setCurrentIndex(1);
        dialog->findChild<QPushButton*>("CommandOK")->click();
    });
    f.main->ShowLanguageDialog();
    ASSERT_EQ(f.s.settings.LanguageId, 2);
    ASSERT_FALSE(f.main->RecentFiles().empty());
    EXPECT_EQ(f.main->RecentFiles().front(), a.string());
    EXPECT_TRUE(f.main->findChild<QAction*>("mnuRecent1")->isVisible());
    WhenModal([](QWidget* dialog) {
        dialog->findChild<QComboBox*>("Combo1")->setCurrentIndex(0);
        dialog->findChild<QPushButton*>("CommandOK")->click();
    });
    f.main->ShowLanguageDialog();
    EXPECT_EQ(f.main->RecentFiles().front(), a.string());
}

TEST(Keyboard, TheFramesPolish) {
    // An installation with the background pictures.
    TempInstall install;
    ScriptedPrompter prompter;
    ScriptedChooser chooser;
    Session s{prompter};
    s.paths = Paths::ForAppDir(install.AppDir());
    // The two background pictures are copied from the source tree into the temporary installation
    // before startup.
    std::filesystem::create_directories(s.paths.AppDir / "PIC");
    for (const char* picture : {"BK_1.jpg", "BK_2.jpg"})
        std::filesystem::copy_file(std::filesystem::path(PZ_SOURCE_DIR) / "data" / "PIC" / picture,
                                   s.paths.AppDir / "PIC" / picture);
    RunStartup(s);
    struct Fixture {
        std::unique_ptr<MainWindow> main;
        ~Fixture() { main->CloseAllWindows(); }
    } f{std::make_unique<MainWindow>(s, chooser)};
    f.main->show();

    // The tree pane's hide button says what it does, to the eye and to a screen reader.
    auto* hide = f.main->TreePane()->findChild<QToolButton*>("hideTreeButton");
    ASSERT_NE(hide, nullptr);
    EXPECT_EQ(hide->toolTip(), "Hide Tree");
    EXPECT_EQ(hide->accessibleName(), "Hide Tree");
    Click(hide);
    EXPECT_FALSE(f.main->TreePane()->isVisible());

    // Read and Write show a radio with data going out of it and into it.
    const QImage read = f.main->ToolButton("ReadRadio")->icon().pixmap(32).toImage();
    const QImage write = f.main->ToolButton("WriteRadio")->icon().pixmap(32).toImage();
    EXPECT_FALSE(read.isNull());
    EXPECT_NE(read, write);
    // Neither icon may be one of the style's standard media icons.
    for (auto media : {QStyle::SP_MediaSeekBackward, QStyle::SP_MediaSeekForward, QStyle::SP_MediaPlay})
        for (const QImage& icon : {read, write})
            EXPECT_NE(icon, f.main->style()->standardIcon(media).pixmap(32).toImage());

    // A window taller than the background picture shows no seam: no two
    // neighbouring rows of the background differ by more than its gradient does.
    f.main->CloseAllWindows();
    f.main->resize(900, 1300);
    QWidget* area = f.main->MdiArea()->viewport();
    ASSERT_TRUE(WaitFor([&] { return area->height() > 800; })) << area->height();
    QTest::qWait(120); // the picture follows the window a moment later
    const QImage shown = area->grab().toImage();
    int worst = 0;
    // Walks column x = 4 from top to bottom. worst keeps the largest step of any colour channel
    // between neighbouring rows, which must stay at or below 4.
    for (int y = 1; y < shown.height(); ++y) {
        const QColor above = shown.pixelColor(4, y - 1), here = shown.pixelColor(4, y);
        worst = std::max({worst, std::abs(above.red() - here.red()), std::abs(above.green() - here.green()),
                          std::abs(above.blue() - here.blue())});
    }
    EXPECT_LE(worst, 4) << "height " << shown.height();
    // The picture is there, and its top and bottom differ: a seam would show.
    EXPECT_NE(shown.pixelColor(4, 0), QColor(96, 128, 160));
    const QColor top = shown.pixelColor(4, 0), bottom = shown.pixelColor(4, shown.height() - 1);
    // The top and bottom pixels must differ by more than 30 in the sum of their channel
    // differences.
    EXPECT_GT(std::abs(top.red() - bottom.red()) + std::abs(top.green() - bottom.green()) +
                  std::abs(top.blue() - bottom.blue()),
              30);
}

// The grid's editor hidden by a Save or a channel command, then the grid
// given the keyboard again in each way a person does it: what is typed
// goes into the cursor's cell.
TEST(Keyboard, TypingReachesTheGridHoweverItGetsTheFocusBack) {
    enum class Hide { Save, Command };
    enum class Back { Stay, CtrlTab, ClickTitle, CloseByKey, CloseByButton };
    const std::pair<Back, const char*> ways[] = {{Back::Stay, "staying"},
                                                 {Back::CtrlTab, "Ctrl+Tab"},
                                                 {Back::ClickTitle, "a click on its title"},
                                                 {Back::CloseByKey, "Ctrl+W in the other window"},
                                                 {Back::CloseByButton, "the other window's Close button"}};
    // Two ways of hiding the editor times five ways back give ten cases, each on a fresh
    // GuiFixture.
    for (Hide hide : {Hide::Save, Hide::Command})
        for (const auto& [back, how] : ways) {
            const std::string place =
                std::string(hide == Hide::Save ? "after Ctrl+S, " : "after a tool bar command, ") + how;
            GuiFixture f;
            f.chooser.savePath = f.install.File("focus.dat").string();
            Activate(f.main.get());
            ChannelGrid* grid = f.main->ChannelWindow();
            // Table row 2 holds channel 3, so the typed 245.1 must be stored as 24510000 either
            // way.
            ClickCell(grid->Grid(), 2, 1);
            TypeKeys("245.1");
            if (hide == Hide::Save) {
                Press(Qt::Key_S, Qt::ControlModifier);
                ASSERT_EQ(f.s.doc.DocPath, f.chooser.savePath) << place;
            } else {
                // In the command case the typing is stored with Return, the cell is clicked again,
                // and the tool bar's copy button is clicked. The case waits until the clipboard is
                // full.
                Press(Qt::Key_Return);
                ClickCell(grid->Grid(), 2, 1);
                QToolBar* bar = f.main->findChild<QToolBar*>();
                Click(bar->widgetForAction(f.main->ToolButton("CHCopy")));
                ASSERT_TRUE(WaitFor([&] { return f.s.clipboard.ClipboardFull; })) << place;
            }
            ASSERT_EQ(RxFreq(f.s, 3), "24510000") << place;
            Idle();

            if (back != Back::Stay) {
                QWidget* dtmf = f.main->OpenFeatureWindow("N4");
                Click(qobject_cast<DtmfWindow*>(dtmf)->Memory(0));
                ASSERT_TRUE(dtmf->isAncestorOf(QApplication::focusWidget())) << place;
                QMdiSubWindow* gridWindow = qobject_cast<QMdiSubWindow*>(grid->parentWidget());
                switch (back) {
                case Back::CtrlTab:
                    // Ctrl+Tab alone does not end the switch between sub-windows; releasing
                    // Control completes it.
                    Press(Qt::Key_Tab, Qt::ControlModifier);
                    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Control);
                    break;
                case Back::ClickTitle:
                    // Clicks the middle of the title bar: half the width across and half the
                    // style's title bar height down.
                    Click(gridWindow,
                          QPoint(gridWindow->width() / 2,
                                 gridWindow->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, gridWindow) / 2));
                    break;
                case Back::CloseByKey:
                    Press(Qt::Key_W, Qt::ControlModifier);
                    break;
                case Back::CloseByButton:
                    Click(dtmf->findChild<QPushButton*>("CommandClose"));
                    break;
                case Back::Stay:
                    break;
                }
                ASSERT_TRUE(WaitFor([&] { return f.main->MdiArea()->activeSubWindow() == gridWindow; })) << place;
                Idle();
            }
            // Whichever way was used, the focus must be inside the grid, and 245.3 with Return
            // must reach channel 3's cell and the document.
            ASSERT_TRUE(QApplication::focusWidget() && grid->isAncestorOf(QApplication::focusWidget())) << place;
            TypeKeys("245.3");
            Press(Qt::Key_Return);
            EXPECT_EQ(grid->CellText(3, 1).toStdString(), "245.30000") << place;
            EXPECT_EQ(RxFreq(f.s, 3), "24530000") << place;
        }
}

// A window opened from the tree takes the keyboard, however the tree is
// used: a double click (its first click opens the window, its second puts the
// focus back into the tree), a click on the window that is already open, or
// Enter on the node.
TEST(Keyboard, AWindowOpenedFromTheTreeTakesTheTyping) {
    GuiFixture f;
    Activate(f.main.get());
    QTreeWidget* tree = f.main->Tree();
    // Finds the child of the first top-level item whose Qt::UserRole data equals key, or null when
    // there is none.
    auto node = [&](const char* key) {
        QTreeWidgetItem* root = tree->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->data(0, Qt::UserRole).toString() == key) return root->child(i);
        return static_cast<QTreeWidgetItem*>(nullptr);
    };
    auto doubleClick = [&](const char* key) {
        // The double click goes to the main window's handle at the item's centre, mapped into main
        // window coordinates, as a real click would arrive.
        const QPoint at = tree->viewport()->mapTo(f.main.get(), tree->visualItemRect(node(key)).center());
        QTest::mouseDClick(f.main->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        Idle();
    };
    doubleClick("N3");
    ASSERT_NE(f.main->FeatureWindow("N3"), nullptr);
    TypeKeys("88.5");
    Press(Qt::Key_Return);
    // 88.5 typed into the first preset is stored as 08850000.
    EXPECT_EQ(FieldValue(f.s.doc.CodePlug.FmPresets[0].Freq), "08850000");

    doubleClick("N6");
    TypeKeys("HI");
    EXPECT_EQ(FieldValue(f.s.doc.CodePlug.Features.EmbMsg.Line[0]), "HI");

    // The channel window, open all along.
    Click(tree->viewport(), tree->visualItemRect(node("N1")).center());
    Idle();
    TypeKeys("245.3");
    Press(Qt::Key_Return);
    EXPECT_EQ(RxFreq(f.s, 1), "24530000");

    // The model's node opens nothing: the tree keeps the keyboard.
    Click(tree->viewport(), tree->visualItemRect(tree->topLevelItem(0)).center());
    Idle();
    EXPECT_EQ(QApplication::focusWidget(), tree);

    // Enter on a node, with the tree focused and that node current, opens its window, and the
    // window must take the focus.
    tree->setFocus();
    tree->setCurrentItem(node("N3"));
    Press(Qt::Key_Return);
    Idle();
    EXPECT_TRUE(f.main->FeatureWindow("N3")->isAncestorOf(QApplication::focusWidget()));
}

// Alt and a menu's letter opens that menu from every window, whatever has the
// focus there: no button of a window takes a letter of the menu bar.
TEST(Keyboard, AltAndAMenusLetterOpensItFromEveryWindow) {
    GuiFixture f;
    Activate(f.main.get());
    for (int language : {1, 2}) {
        ChooseLanguage(f.s, language);
        f.main->ApplyLanguageIfChanged();
        Idle();
        for (const char* key : {"N1", "N2", "N3", "N4", "N6"}) {
            QWidget* window = key == std::string("N1") ? static_cast<QWidget*>(f.main->OpenChannelWindow())
                                                       : f.main->OpenFeatureWindow(key);
            Idle();
            QWidget* start = QApplication::focusWidget();
            ASSERT_TRUE(window->isAncestorOf(start)) << key;
            // For each visible menu of the menu bar, the mnemonic from its text must exist, and
            // Alt with that letter must open that menu within 500 ms. Escape then closes the
            // popup, and the focus goes back to start, so every menu is tried from the same
            // widget.
            for (QAction* a : f.main->menuBar()->actions()) {
                if (!a->isVisible() || !a->menu()) continue;
                const QKeySequence letter = QKeySequence::mnemonic(a->text());
                ASSERT_FALSE(letter.isEmpty()) << a->text().toStdString();
                ASSERT_EQ(QApplication::focusWidget(), start);
                QTest::keyClick(start, letter[0].key(), Qt::AltModifier);
                EXPECT_TRUE(WaitFor([&] { return QApplication::activePopupWidget() == a->menu(); }, 500))
                    << language << " " << key << ": " << a->text().toStdString();
                if (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
                Idle();
                Activate(f.main.get());
                start->setFocus();
                Idle();
            }
        }
    }
    // Resets the language to 1 at the end.
    ChooseLanguage(f.s, 1);
    f.main->ApplyLanguageIfChanged();
}

// The model dialog by keys, confirmed or cancelled: the keys typed next go
// on in the main window (Ctrl+Z takes the new model back at once).
TEST(Keyboard, KeysGoOnInTheMainWindowAfterTheModelDialog) {
    GuiFixture f;
    for (const Qt::Key close : {Qt::Key_Escape, Qt::Key_Return}) {
        Activate(f.main.get());
        ASSERT_TRUE(Press(Qt::Key_M, Qt::AltModifier));
        ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
        WhenModal([close](QWidget* dialog) {
            dialog->findChild<QComboBox*>("Combo4")->setFocus();
            Press(Qt::Key_Up); // PZ-R55
            Press(close);
        });
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_I);
        Idle();
        ASSERT_TRUE(WaitFor([&] { return f.main->ChannelWindow() != nullptr; }));
        // Return confirms the choice of PZ-R55; Escape cancels and leaves PZ-R915.
        EXPECT_EQ(ModelNameText(f.s), close == Qt::Key_Return ? "PZ-R55" : "PZ-R915");
        ASSERT_TRUE(WaitFor([] { return QApplication::focusWidget() != nullptr; }, 500))
            << "no window takes the keys after " << (close == Qt::Key_Return ? "OK" : "Cancel");
    }
    // Only the round confirmed with Return changed the model, so one Ctrl+Z gives PZ-R915 back.
    Undo();
    EXPECT_EQ(ModelNameText(f.s), "PZ-R915");
}
