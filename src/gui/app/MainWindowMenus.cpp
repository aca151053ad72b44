// The main window's menus, tool bar and tree pane, with their texts in the
// current language and the state of the channel and undo commands.
#include "gui/app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/Defaults.h"
#include "app/DocumentFile.h"
#include "app/Startup.h"
#include "gui/app/LanguageDialog.h"
#include "gui/channels/ChannelGrid.h"
#include "gui/features/BatchDialog.h"
#include "gui/fleet/FleetWindow.h"
#include "gui/link/LinkWindows.h"
#include "gui/platform/QtSupport.h"
#include "gui/platform/ToolIcons.h"
#include "session/Preferences.h"
namespace pz {

// The text starts empty and ApplyCaptions fills it from textId, so every item follows the current
// language. A textId of 0 leaves the text to be set by hand. A repeated name replaces the earlier
// entry in menus_.
QAction* MainWindow::AddMenuAction(QMenu* menu, const std::string& name, int textId) {
    QAction* a = menu->addAction(QString());
    a->setObjectName(Q(name));
    menus_[name] = a;
    menuTextIds_[name] = textId;
    return a;
}

void MainWindow::BuildMenus() {
    // A top-level menu is registered three ways: its menuAction in menus_, so Menu("mnuFile")
    // returns the menu bar item; its text id; and the QMenu itself in topMenus_.
    auto top = [&](const char* name, int textId) {
        QMenu* m = menuBar()->addMenu(QString());
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        menus_[name] = m->menuAction();
        menuTextIds_[name] = textId;
        topMenus_[name] = m;
        return m;
    };
    QMenu* file = top("mnuFile", 10000);
    // The document's keys are handled for every window in eventFilter; the
    // menu shows them.
    QAction* fileNew = AddMenuAction(file, "mnuFileNew", 10001);
    fileNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(fileNew, &QAction::triggered, this, &MainWindow::NewCommand);
    QAction* fileOpen = AddMenuAction(file, "mnuFileOpen", 10002);
    fileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(fileOpen, &QAction::triggered, this, &MainWindow::OpenCommand);
    QAction* fileSave = AddMenuAction(file, "mnuFileSave", 10003);
    fileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(fileSave, &QAction::triggered, this, &MainWindow::SaveCommand);
    connect(AddMenuAction(file, "mnuFileSaveAs", 10004), &QAction::triggered, this, &MainWindow::SaveAsCommand);
    file->addSeparator();
    connect(AddMenuAction(file, "mnuFileImportCh", 10007), &QAction::triggered, this,
            &MainWindow::ImportChannelsCommand);
    connect(AddMenuAction(file, "mnuFileExportCh", 10008), &QAction::triggered, this,
            &MainWindow::ExportChannelsCommand);
    connect(AddMenuAction(file, "mnuFileCompare", 10009), &QAction::triggered, this,
            &MainWindow::CompareWithFileCommand);
    file->addSeparator();
    QAction* print = AddMenuAction(file, "mnuFilePrint", 10005);
    print->setShortcut(QKeySequence::Print);
    connect(print, &QAction::triggered, this, &MainWindow::PrintCommand);
    connect(AddMenuAction(file, "mnuFileExportPdf", 10010), &QAction::triggered, this, &MainWindow::ExportPdfCommand);
    file->addSeparator();
    connect(AddMenuAction(file, "mnuFileOpenBackup", 10011), &QAction::triggered, this, &MainWindow::OpenBackupCommand);
    recentSeparator_ = file->addSeparator();
    // kRecentFiles hidden, empty slots are made once. ShowRecentFiles later fills them and shows
    // as many as there are files.
    for (std::size_t i = 0; i < kRecentFiles; ++i) {
        QAction* recent = file->addAction(QString());
        recent->setObjectName(QString("mnuRecent%1").arg(i + 1));
        recent->setVisible(false);
        // The path is read from the action's data when it fires, so each slot opens whatever file
        // ShowRecentFiles last put in it.
        connect(recent, &QAction::triggered, this, [this, recent] { OpenRecent(S(recent->data().toString())); });
        recentActions_.push_back(recent);
    }
    file->addSeparator();
    // Exit calls close(), so it goes through closeEvent with its fleet, transfer and save
    // questions.
    connect(AddMenuAction(file, "mnuFileExit", 10006), &QAction::triggered, this, &QWidget::close);

    QMenu* model = top("mnuModel", 10100);
    connect(AddMenuAction(model, "mnuModelInfo", 10101), &QAction::triggered, this, &MainWindow::ShowModelInfo);

    QMenu* edit = top("mnuEdit", 10200);
    undoAction_ = AddMenuAction(edit, "mnuUndo", 10220);
    undoAction_->setShortcuts(QKeySequence::Undo);
    connect(undoAction_, &QAction::triggered, this, &MainWindow::UndoCommand);
    redoAction_ = AddMenuAction(edit, "mnuRedo", 10221);
    // The two redo keys are the same pair that DocumentKeyOf maps to Redo.
    redoAction_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(redoAction_, &QAction::triggered, this, &MainWindow::RedoCommand);
    edit->addSeparator();
    connect(AddMenuAction(edit, "mnuChannelInfo", 10201), &QAction::triggered, this, [this] { OpenChannelWindow(); });
    connect(AddMenuAction(edit, "mnuOptFeature", 10202), &QAction::triggered, this,
            [this] { OpenFeatureWindow("N2"); });
    connect(AddMenuAction(edit, "MnuRadioFre", 10203), &QAction::triggered, this, [this] { OpenFeatureWindow("N3"); });
    connect(AddMenuAction(edit, "MnuDTMF", 10204), &QAction::triggered, this, [this] { OpenFeatureWindow("N4"); });
    // This item stays hidden and unconnected. It still has a menus_ entry and gets its text in
    // ApplyCaptions.
    AddMenuAction(edit, "MnuTestFre", 10205)->setVisible(false);
    QAction* testData = AddMenuAction(edit, "mnuTestData", 10212);
    // Shown only in service mode. ShowTestData checks ServiceMode again, so a stray trigger
    // outside it does nothing.
    testData->setVisible(s_.settings.ServiceMode);
    connect(testData, &QAction::triggered, this, &MainWindow::ShowTestData);
    connect(AddMenuAction(edit, "mnuEmbeddedMsg", 10206), &QAction::triggered, this,
            [this] { OpenFeatureWindow("N6"); });
    connect(AddMenuAction(edit, "MnuLocalInfo", 10207), &QAction::triggered, this, &MainWindow::ReadRadioInformation);
    connect(AddMenuAction(edit, "MnuCHBatch", 10208), &QAction::triggered, this, &MainWindow::ShowBatch);

    channelMenu_ = top("MnuCHEdit", 10800);
    const std::pair<const char*, ChannelCommand> channelItems[] = {
        {"MnuCHCut", ChannelCommand::Cut},           {"MnuCHCopy", ChannelCommand::Copy},
        {"MnuCHPaste", ChannelCommand::Paste},       {"MnuCHInsert", ChannelCommand::Insert},
        {"MnuCHDelete", ChannelCommand::Delete},     {"MnuCHMoveUp", ChannelCommand::MoveUp},
        {"MnuCHMoveDown", ChannelCommand::MoveDown}, {"MnuCHHabits", ChannelCommand::Habits}};
    // Text ids follow item order: Cut gets 10801 and so on up to Habits at 10808. The sort items
    // then take 10809 and 10810, the ids that SortCommand also uses to name its undo steps.
    int id = 10801;
    for (const auto& [name, command] : channelItems) {
        if (command == ChannelCommand::Habits) channelMenu_->addSeparator();
        QAction* a = AddMenuAction(channelMenu_, name, id++);
        // command is copied into the lambda by name because C++17 lambdas cannot capture
        // structured bindings. The click only schedules the command, and the timer runs it.
        connect(a, &QAction::triggered, this, [this, command = command] { ScheduleChannelCommand(command); });
    }
    channelMenu_->addSeparator();
    connect(AddMenuAction(channelMenu_, "MnuCHSortFreq", 10809), &QAction::triggered, this,
            [this] { SortCommand(SortKey::ReceiveFrequency); });
    connect(AddMenuAction(channelMenu_, "MnuCHSortName", 10810), &QAction::triggered, this,
            [this] { SortCommand(SortKey::Name); });
    // The channel menu starts hidden. ShowChannelCommands shows it when the channel window is the
    // active one.
    channelMenu_->menuAction()->setVisible(false);

    QMenu* program = top("mnuProgram", 10300);
    connect(AddMenuAction(program, "mnuReadFromRadio", 10301), &QAction::triggered, this, &MainWindow::ReadFromRadio);
    connect(AddMenuAction(program, "mnuWriteToRadio", 10302), &QAction::triggered, this, &MainWindow::WriteToRadio);
    connect(AddMenuAction(program, "MnuProPassWord", 10303), &QAction::triggered, this,
            &MainWindow::ShowPasswordDialog);
    program->addSeparator();
    connect(AddMenuAction(program, "mnuVerifyRadio", 10304), &QAction::triggered, this,
            &MainWindow::VerifyRadioCommand);
    QAction* verifyAfter = AddMenuAction(program, "mnuVerifyAfterWrite", 10305);
    verifyAfter->setCheckable(true);
    connect(verifyAfter, &QAction::toggled, this, [this](bool on) {
        // toggled also fires when SetVerifyAfterWrite calls setChecked. The comparison stops that
        // call from writing the setting a second time.
        if (on != verifyAfterWrite_) SetVerifyAfterWrite(on);
    });
    program->addSeparator();
    connect(AddMenuAction(program, "mnuFleet", kMenuFleet), &QAction::triggered, this, &MainWindow::ShowFleetWindow);

    QMenu* set = top("mnuSet", 10400);
    connect(AddMenuAction(set, "mnuComm", 10401), &QAction::triggered, this, &MainWindow::ShowPortDialog);
    connect(AddMenuAction(set, "mnuLanguage", 10402), &QAction::triggered, this, &MainWindow::ShowLanguageDialog);
    connect(AddMenuAction(set, "MnuInit", 10403), &QAction::triggered, this, &MainWindow::InitializeCommand);

    QMenu* view = top("mnuView", 10500);
    // Each item shows or hides a part of the window and carries its check mark.
    const std::tuple<const char*, int, QWidget*> toggles[] = {{"mnuTreeView", 10501, treePane_},
                                                              {"mnuViewToolbar", 10502, toolBar_},
                                                              {"mnuViewStatusBar", 10503, statusBar()}};
    // Every part starts visible and checked. The check mark drives setVisible directly, so hiding
    // a part by any other route must go through this action to keep the two in step.
    for (const auto& [name, textId, part] : toggles) {
        QAction* toggle = AddMenuAction(view, name, textId);
        toggle->setCheckable(true);
        toggle->setChecked(true);
        connect(toggle, &QAction::toggled, part, &QWidget::setVisible);
    }

    QMenu* window = top("mnuWindow", 10600);
    connect(AddMenuAction(window, "mnuWindowCascade", 10601), &QAction::triggered, this,
            &MainWindow::CascadeDocumentWindows);
    connect(AddMenuAction(window, "mnuCloseAll", 10602), &QAction::triggered, this, &MainWindow::CloseAllWindows);
    // These items have text id 0, so ApplyCaptions sets their English texts by hand. They stay
    // hidden.
    for (const char* name : {"mnuWindowTileHorizontal", "mnuWindowTileVertical", "mnuWindowArrangeIcons"})
        AddMenuAction(window, name, 0)->setVisible(false);

    QMenu* help = top("mnuHelp", 10700);
    AddMenuAction(help, "mnuHelpTopic", 10701)->setVisible(false);
    connect(AddMenuAction(help, "mnuHelpAbout", 10702), &QAction::triggered, this, &MainWindow::ShowAbout);

    // The channel menu sits after Edit in the menu bar.
    menuBar()->insertMenu(program->menuAction(), channelMenu_);
}

void MainWindow::BuildToolBar() {
    toolBar_ = addToolBar(QString());
    toolBar_->setObjectName("tbToolBar");
    toolBar_->setMovable(false);
    // Drawn icons: the desktop theme's are looked up once the window is up,
    // since the search through the theme folders would hold up the start.
    auto button = [&](const char* key, auto slot) {
        QAction* a = toolBar_->addAction(ToolIcon(key), QString());
        a->setObjectName(key);
        buttons_[key] = a;
        // A nullptr slot leaves the button unconnected. The channel buttons below connect their
        // own lambdas instead.
        if constexpr (!std::is_same_v<decltype(slot), std::nullptr_t>) connect(a, &QAction::triggered, this, slot);
        return a;
    };
    button("NewFile", &MainWindow::NewCommand);
    button("OpenFile", &MainWindow::OpenCommand);
    button("SaveFile", &MainWindow::SaveCommand);
    toolBar_->addSeparator();
    button("Print", &MainWindow::PrintCommand);
    toolBar_->addSeparator();
    button("ReadRadio", &MainWindow::ReadFromRadio);
    button("CommSet", &MainWindow::ShowPortDialog);
    button("WriteRadio", &MainWindow::WriteToRadio);
    toolBar_->addSeparator();
    button("Undo", &MainWindow::UndoCommand);
    button("Redo", &MainWindow::RedoCommand);
    QAction* sep1 = toolBar_->addSeparator();
    const std::pair<const char*, ChannelCommand> channelButtons[] = {
        {"CHCut", ChannelCommand::Cut},          {"CHCopy", ChannelCommand::Copy},
        {"CHPaste", ChannelCommand::Paste},      {"CHInsert", ChannelCommand::Insert},
        {"CHDelete", ChannelCommand::Delete},    {"CHMoveUp", ChannelCommand::MoveUp},
        {"CHMoveDown", ChannelCommand::MoveDown}};
    // The group includes the separator before Cut, the one after Paste and the one at the end. All
    // of them are marked "channelButton", so ShowChannelCommands hides the separators along with
    // the buttons.
    std::vector<QAction*> channelActions{sep1};
    for (const auto& [key, command] : channelButtons) {
        QAction* a = button(key, nullptr);
        connect(a, &QAction::triggered, this, [this, command = command] { ScheduleChannelCommand(command); });
        // The separator is added to the tool bar right after the Paste button, so Insert starts a
        // new group.
        if (std::string(key) == "CHPaste") channelActions.push_back(toolBar_->addSeparator());
        channelActions.push_back(a);
    }
    channelActions.push_back(toolBar_->addSeparator());
    for (QAction* a : channelActions)
        a->setProperty("channelButton", true);
    button("About", &MainWindow::ShowAbout);
    // Counted from the first turn of the event loop, not from now: on a busy
    // machine the construction alone may take longer than the delay.
    QTimer::singleShot(0, this, [this] {
        // After 150 ms, every button in buttons_, the channel buttons included, swaps its drawn
        // icon for the themed icon of the same key.
        QTimer::singleShot(150, this, [this] {
            for (const auto& [key, action] : buttons_)
                action->setIcon(ThemedToolIcon(key));
        });
    });
}

void MainWindow::BuildTreePane() {
    treePane_ = new QWidget;
    treePane_->setObjectName("Picture1");
    auto* layout = new QVBoxLayout(treePane_);
    // Thin margins keep the tree close to the pane's edges.
    layout->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    modelLabel_ = new QLabel;
    modelLabel_->setObjectName("Label1");
    QFont bold = modelLabel_->font();
    bold.setBold(true);
    modelLabel_->setFont(bold);
    // A flat button, not a tool bar of its own: a tool bar would look up its
    // extension icon at start-up.
    auto* hide = new QToolButton;
    hide->setObjectName("hideTreeButton");
    hide->setAutoRaise(true);
    hide->setIconSize(QSize(12, 12));
    hide->setIcon(ToolIcon("HideTree"));
    hideTreeButton_ = hide;
    // The hide button unchecks the View menu item, and its toggled signal hides the pane, so the
    // check mark and the pane stay in step. menus_ is looked up when the button is clicked, not
    // when it is connected.
    connect(hide, &QToolButton::clicked, this, [this] { menus_["mnuTreeView"]->setChecked(false); });
    top->addWidget(modelLabel_, 1);
    top->addWidget(hide);
    layout->addLayout(top);
    tree_ = new QTreeWidget;
    tree_->setObjectName("TreeView1");
    tree_->setHeaderHidden(true);
    // Both a click and an activation (keyboard or double-click) lead to TreeClicked, which reads
    // the key stored in the item.
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { TreeClicked(item); });
    connect(tree_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { TreeClicked(item); });
    layout->addWidget(tree_, 1);
}

QAction* MainWindow::Menu(const std::string& name) const {
    // find is used rather than operator[], so an unknown name returns nullptr without adding an
    // entry to the map.
    auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second;
}

QAction* MainWindow::ToolButton(const std::string& key) const {
    auto it = buttons_.find(key);
    return it == buttons_.end() ? nullptr : it->second;
}

void MainWindow::ApplyCaptions() {
    // Qt's own dialog and button texts switch to the same language as the program's texts.
    UseQtTranslations(s_.settings.LanguageId);
    // Only panels 1 and 2 are set here, to the model and the port.
    statusPanel_[1]->setText(Q(StatusModelText(s_)));
    statusPanel_[2]->setText(Q(StatusPortText(s_)));
    ShowTitle();
    // Every registered item with a nonzero id is retitled, the top-level menus included.
    for (auto& [name, action] : menus_) {
        int id = menuTextIds_[name];
        if (id) action->setText(Q(s_.GetLangText(id)));
    }
    menus_["mnuWindowTileHorizontal"]->setText("Tile Windows &Horizontally");
    menus_["mnuWindowTileVertical"]->setText("Tile Windows &Vertically");
    menus_["mnuWindowArrangeIcons"]->setText("&Arrange Icons");
    const std::pair<const char*, int> tips[] = {
        {"NewFile", 11000},  {"OpenFile", 11001},   {"SaveFile", 11002}, {"Print", 11003},      {"ReadRadio", 11004},
        {"CommSet", 11005},  {"WriteRadio", 11006}, {"CHCut", 11010},    {"CHCopy", 11011},     {"CHPaste", 11012},
        {"CHInsert", 11013}, {"CHDelete", 11014},   {"CHMoveUp", 11015}, {"CHMoveDown", 11016}, {"About", 11007},
        {"Undo", 11020},     {"Redo", 11021}};
    // Each tool bar button takes the same text as its tooltip. Undo and Redo get their tooltips
    // replaced later by UpdateUndoActions.
    for (const auto& [key, id] : tips) {
        buttons_[key]->setToolTip(Q(s_.GetLangText(id)));
        buttons_[key]->setText(Q(s_.GetLangText(id)));
    }
    const QString hideTree = Q(s_.GetLangText(12014));
    hideTreeButton_->setToolTip(hideTree);
    hideTreeButton_->setAccessibleName(hideTree);
}

void MainWindow::ShowTitle() {
    setWindowTitle(Q(MainTitleText(s_)));
    modelLabel_->setText(Q(ModelNameText(s_)));
    // Once the tree is loaded, its root item shows the same model name as the label.
    if (tree_->topLevelItemCount() > 0) tree_->topLevelItem(0)->setText(0, modelLabel_->text());
}

void MainWindow::LoadTree() {
    // The tree is rebuilt from scratch, so its texts follow the language and ServiceMode at the
    // moment of the call.
    tree_->clear();
    auto* root = new QTreeWidgetItem(tree_, {modelLabel_->text()});
    // Each item's key is kept in Qt::UserRole. The root is "N0" and the children carry the keys
    // used by OpenFeatureWindow.
    root->setData(0, Qt::UserRole, "N0");
    struct Node {
        const char* Key;
        int TextId;
        bool Available;
    };
    std::vector<Node> nodes = {{"N1", 12001, true}, {"N2", 12002, true}, {"N3", 12003, true}, {"N4", 12004, true}};
    // The N11 item appears only in service mode, between N4 and N6.
    if (s_.settings.ServiceMode) nodes.push_back({"N11", 12013, true});
    nodes.push_back({"N6", 12006, true});
    nodes.push_back({"N7", 12007, true});
    for (const auto& n : nodes) {
        auto* item = new QTreeWidgetItem(root, {Q(s_.GetLangText(n.TextId))});
        item->setData(0, Qt::UserRole, n.Key);
        if (!n.Available) item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    root->setExpanded(true);
}

void MainWindow::ApplyLanguage() {
    // Captions come first, so the tree's root takes the model label as just updated.
    ApplyCaptions();
    LoadTree();
}

void MainWindow::ShowChannelCommands(bool show) {
    channelMenu_->menuAction()->setVisible(show);
    // All actions marked "channelButton", separators included, appear and disappear with the menu.
    for (QAction* a : toolBar_->actions())
        if (a->property("channelButton").toBool()) a->setVisible(show);
}

void MainWindow::SetChannelCommandState(int row) {
    channelStateRow_ = row;
    // While the document is locked, a default-constructed ChannelCommandState is used instead of
    // the state computed for the row.
    ChannelCommandState st = documentLocked_ ? ChannelCommandState{} : ChannelCommandStateFor(s_, row);
    const std::tuple<const char*, const char*, bool> rows[] = {{"MnuCHCut", "CHCut", st.Cut},
                                                               {"MnuCHCopy", "CHCopy", st.Copy},
                                                               {"MnuCHPaste", "CHPaste", st.Paste},
                                                               {"MnuCHInsert", "CHInsert", st.Insert},
                                                               {"MnuCHDelete", "CHDelete", st.Delete},
                                                               {"MnuCHMoveUp", "CHMoveUp", st.MoveUp},
                                                               {"MnuCHMoveDown", "CHMoveDown", st.MoveDown}};
    for (const auto& [menu, key, on] : rows) {
        // Each menu item and its tool bar button are enabled alike from the same flag.
        menus_[menu]->setEnabled(on);
        buttons_[key]->setEnabled(on);
    }
}

// The File menu lists the last files, each with its full path in the status tip.
void MainWindow::ShowRecentFiles() {
    const auto list = RecentFiles();
    for (std::size_t i = 0; i < recentActions_.size(); ++i) {
        QAction* a = recentActions_[i];
        // Slots past the end of the list are hidden. With three files, slots 1 to 3 show "&1
        // name", "&2 name" and "&3 name", and the rest stay hidden.
        a->setVisible(i < list.size());
        if (i >= list.size()) continue;
        a->setText(QString("&%1 %2").arg(i + 1).arg(Q(FileNameOf(list[i]))));
        a->setData(Q(list[i]));
        a->setStatusTip(Q(list[i]));
        a->setToolTip(Q(list[i]));
    }
    // With no recent files, the separator above the list is hidden too.
    recentSeparator_->setVisible(!list.empty());
}

std::string MainWindow::MenuText(int id) const {
    std::string t = s_.GetLangText(id);
    // A text such as "Sort by &Name(&N)..." loses its '&' marks to become "Sort by Name(N)...",
    // then its first bracketed pair, then its trailing dots, giving "Sort by Name".
    t.erase(std::remove(t.begin(), t.end(), '&'), t.end());
    if (auto open = t.find('('); open != std::string::npos && t.find(')', open) != std::string::npos)
        t.erase(open, t.find(')', open) - open + 1); // a shortcut letter in brackets
    // The size test leaves a text that is only "..." unchanged.
    while (t.size() > 3 && t.compare(t.size() - 3, 3, "...") == 0)
        t.resize(t.size() - 3);
    return t;
}

void MainWindow::UpdateUndoActions() {
    // Each entry is named after the step it takes: "Undo Paste 4".
    auto show = [&](QAction* menu, QAction* button, int textId, bool can, const std::string& name) {
        // While the document is locked, both actions are disabled and carry no step name.
        can = can && !documentLocked_;
        const std::string suffix = can ? " " + name : "";
        menu->setEnabled(can);
        // The menu text keeps its shortcut marks. The tooltip uses MenuText, so it shows plain
        // words: "Undo Paste 4".
        menu->setText(Q(s_.GetLangText(textId) + suffix));
        button->setEnabled(can);
        button->setToolTip(Q(MenuText(textId) + suffix));
    };
    show(undoAction_, buttons_["Undo"], 10220, s_.history.CanUndo(), s_.history.UndoName());
    show(redoAction_, buttons_["Redo"], 10221, s_.history.CanRedo(), s_.history.RedoName());
}

MainWindow::DocumentKey MainWindow::DocumentKeyOf(const QKeyEvent* key) {
    // Only Ctrl, Shift, Alt and Meta are counted, so keypad or other modifier flags do not change
    // the result.
    const auto mods = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    // With Ctrl+Shift, only Z counts, as Redo. Any other combination except plain Ctrl gives None.
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier))
        return key->key() == Qt::Key_Z ? DocumentKey::Redo : DocumentKey::None;
    if (mods != Qt::ControlModifier) return DocumentKey::None;
    switch (key->key()) {
    case Qt::Key_Z:
        return DocumentKey::Undo;
    case Qt::Key_Y:
        return DocumentKey::Redo;
    case Qt::Key_S:
        return DocumentKey::Save;
    case Qt::Key_O:
        return DocumentKey::Open;
    case Qt::Key_N:
        return DocumentKey::New;
    case Qt::Key_W:
    // Ctrl+F4 closes the window as Ctrl+W does.
    case Qt::Key_F4:
        return DocumentKey::CloseWindow;
    default:
        return DocumentKey::None;
    }
}

bool MainWindow::TakesDocumentKey(QWidget* where, DocumentKey key) const {
    // Only in this program's windows: the frame, and the windows it opened.
    bool own = false;
    // The walk goes from the widget's window to the window of its parent, and so on. A top-level
    // window with no parent that is not the frame ends the walk with own still false.
    for (QWidget* w = where->window(); w && !own; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        own = w == this;
    if (!own) return false;
    // The fleet window shows no document: its boxes undo their own typing.
    if ((key == DocumentKey::Undo || key == DocumentKey::Redo) && qobject_cast<FleetWindow*>(where->window()) &&
        qobject_cast<QLineEdit*>(where))
        return false;
    // A question, a file dialog or the transfer waits for its own answer;
    // the batch dialog changes the document, and its change can be undone there.
    if (QWidget* modal = QApplication::activeModalWidget())
        return (key == DocumentKey::Undo || key == DocumentKey::Redo) && qobject_cast<BatchDialog*>(modal) &&
               where->window() == modal;
    return true;
}

void MainWindow::RunDocumentKey(DocumentKey key, QWidget* where) {
    switch (key) {
    case DocumentKey::Undo:
        UndoCommand();
        break;
    case DocumentKey::Redo:
        RedoCommand();
        break;
    case DocumentKey::Save:
        SaveCommand();
        break;
    case DocumentKey::Open:
        OpenCommand();
        break;
    case DocumentKey::New:
        NewCommand();
        break;
    case DocumentKey::CloseWindow:
        // The active document window in the frame; a window of its own (the
        // edit dialog, a report) closes itself.
        if (where->window() != this)
            where->window()->close();
        else if (QMdiSubWindow* sub = mdi_->activeSubWindow())
            sub->close();
        break;
    case DocumentKey::None:
        break;
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Resizing the MDI viewport redraws the background. The resize event is not consumed and still
    // reaches the viewport.
    if (event->type() == QEvent::Resize && mdi_ && watched == mdi_->viewport()) ShowBackground();
    // Only shortcut overrides and key presses are examined. Everything else passes on unchanged.
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
    auto* where = qobject_cast<QWidget*>(watched);
    if (!where) return false;
    const DocumentKey key = DocumentKeyOf(static_cast<QKeyEvent*>(event));
    if (key == DocumentKey::None || !TakesDocumentKey(where, key)) return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Claimed before any shortcut or a box's own undo sees it: the key
        // press follows and is handled below.
        event->accept();
        return true;
    }
    // Only the KeyPress runs the command, so one key press that raises both events acts exactly
    // once.
    RunDocumentKey(key, where);
    return true;
}

} // namespace pz
