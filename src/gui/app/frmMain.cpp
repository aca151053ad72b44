/*
 * Builds and runs the main window: a tree of document parts beside an MDI area of document
 * windows, plus menus and a toolbar whose entries are registered by name in menus_ and buttons_ so
 * their texts, enable states and visibility can be set later by name. File commands call the pz::
 * document functions with Hooks(), which let those functions close, reopen and retitle the
 * windows. Most commands first commit what open editors hold through SetSaveEditData, and several
 * hand their real work to single-shot timers so it runs after the current event. Undo history is
 * checkpointed whenever the event loop goes idle, and QSettings keeps the recent files and the
 * window geometry.
 */
#include "gui/app/frmMain.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/Defaults.h"
#include "app/DocumentFile.h"
#include "app/Startup.h"
#include "gui/app/FrmSetLanguage.h"
#include "gui/app/frmAbout.h"
#include "gui/channels/FrmCHInfoEdit.h"
#include "gui/channels/FrmHabits.h"
#include "gui/channels/frmCommChInfo.h"
#include "gui/codeplug/FrmModelInfo.h"
#include "gui/features/FrmCHBatch.h"
#include "gui/features/FrmDTMF.h"
#include "gui/features/FrmEmbMsg.h"
#include "gui/features/FrmOptFeatures.h"
#include "gui/features/FrmRadio.h"
#include "gui/link/FrmLink.h"
#include "gui/platform/QtSerialLink.h"
#include "gui/platform/QtSupport.h"
#include "gui/service/FrmTestData.h"
#include "link/Transfer.h"
#include "session/Preferences.h"

namespace pz {

namespace {

struct MenuRow {
    const char* Name;
    int TextId;
};

// Default geometry that RestoreWindowState passes through Twips when nothing is saved; saved
// values are read back in the same units.
constexpr int kDefaultLeft = 1000, kDefaultTop = 1000, kDefaultWidth = 12500, kDefaultHeight = 9500;

} // namespace

// Order matters here. The tree pane and toolbar exist before BuildMenus connects the View toggles
// to them, and SetUpLink runs before the checkpoint hooks that query transfer_. RestoreWindowState
// sets hasSavedGeometry_ before it is read, and the channel window is open before
// FitToChannelWindow measures it.
frmMain::frmMain(Session& s, FileChooser& chooser, QWidget* parent) : QMainWindow(parent), s_(s), chooser_(chooser) {
    setObjectName("frmMain");
    mdi_ = new QMdiArea;
    mdi_->setObjectName("MdiArea");
    BuildToolBar();
    BuildTreePane();
    BuildMenus(); // after the parts of the window that the View menu shows and hides
    splitter_ = new QSplitter(Qt::Horizontal);
    splitter_->setObjectName("CommandMove");
    splitter_->addWidget(treePane_);
    splitter_->addWidget(mdi_);
    splitter_->setStretchFactor(1, 1);
    splitter_->setCollapsible(0, false);
    // The tree pane starts at Twips(2700) and cannot be collapsed; the MDI area takes the rest and
    // all extra width.
    splitter_->setSizes({Twips(2700), Twips(9800)});
    treePane_->setMinimumWidth(Twips(300));
    setCentralWidget(splitter_);
    // Panel 0 stretches across the bar; SetMainCaptions writes the model into panel 1 and the port
    // into panel 2.
    for (int i = 0; i < 3; ++i) {
        statusPanel_[i] = new QLabel;
        statusBar()->addPermanentWidget(statusPanel_[i], i == 0 ? 1 : 0);
    }

    // A zero interval runs NewDocTimer_Timer on the next pass of the event loop, after the event
    // that started LoadNewDoc has been handled.
    newDocTimer_.setSingleShot(true);
    newDocTimer_.setInterval(0);
    connect(&newDocTimer_, &QTimer::timeout, this, &frmMain::NewDocTimer_Timer);
    // Channel commands wait 20 ms on this timer; see ScheduleChannelCommand.
    timerCHEdit_.setSingleShot(true);
    timerCHEdit_.setInterval(20);
    connect(&timerCHEdit_, &QTimer::timeout, this, &frmMain::TimerCHEdit_Timer);

    // The session asks its confirmations through this window; the destructor clears the hook
    // because the lambda holds this.
    s_.AskConfirm = [this](int mode) { return FrmMsgConfirm::Ask(s_, mode, this); };
    // The channel commands are offered while the channel window is the
    // active document window, whatever opened or closed it.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { FollowActiveWindow(); });

    SetUpLink();
    // verifyAfterWrite_ is set before the item is checked, so the toggled handler sees the same
    // value and does not call SetVerifyAfterWrite.
    verifyAfterWrite_ = LoadVerifyAfterWrite(s_.paths);
    Menu("mnuVerifyAfterWrite")->setChecked(verifyAfterWrite_);
    // A change is recorded for undo once the program is idle after it.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { IdleCheckpoint(); });
    // Not every event loop says when it goes idle: a short beat catches the rest.
    checkpointTimer_.setInterval(100);
    connect(&checkpointTimer_, &QTimer::timeout, this, &frmMain::IdleCheckpoint);
    // Each tick captures the document state and compares it with the history, recording only when
    // they differ.
    checkpointTimer_.start();
    RestoreWindowState();
    SetMainCaptions();
    LoadTree();
    // The document was built at start-up; show it.
    OpenChannelWindow();
    // The window is widened to the grid only when no saved geometry was found.
    if (!hasSavedGeometry_) FitToChannelWindow();
    ShowMainTxt();
    LoadBKPic();
    UpdateUndoActions();
    ShowRecentFiles();
}

// Both the transfer hooks and s_.AskConfirm capture this; they are emptied so neither the
// controller nor the session keeps a call into a destroyed window.
frmMain::~frmMain() {
    if (transfer_) transfer_->hooks = TransferHooks{};
    s_.AskConfirm = nullptr;
}

// The port and wait timer come before the TransferController because it keeps references to them.
// Their byte and timeout callbacks are wired afterwards, since they forward into it.
void frmMain::SetUpLink() {
    // The port is given a function, so the device is resolved from the current port table and
    // ComPort each time the port calls it.
    port_ = std::make_unique<QtSerialPort>([this] { return CurrentPortTable(s_).DeviceFor(s_.settings.ComPort); });
    waitTimer_ = std::make_unique<QtLinkTimer>();
    transfer_ = std::make_unique<TransferController>(s_, *port_, *waitTimer_);
    port_->OnBytes = [this](const uint8_t* bytes, std::size_t size) { transfer_->OnBytes(bytes, size); };
    waitTimer_->OnTimeout = [this] { transfer_->OnWaitTimeout(); };
    TransferHooks& h = transfer_->hooks;
    h.AskPassword = [this] { return FrmPassWord::AskPassword(s_, this); };
    // A successful read closes every window, then ReadOKTimer_Timer finishes the job 500 ms later.
    h.ReadSucceeded = [this] {
        CloseCurAllWindows();
        readOKTimer_.start();
    };
    h.ShowRadioInfo = [this] {
        // An open information window is only raised; ReadRadioInformation closes it first, so a
        // new request builds a fresh one.
        if (infoSub_) {
            mdi_->setActiveSubWindow(infoSub_);
            return;
        }
        auto* info = new FrmRadioInfo(s_);
        infoSub_ = mdi_->addSubWindow(info);
        infoSub_->setAttribute(Qt::WA_DeleteOnClose);
        info->show();
        CascadeDocumentWindows();
    };
    h.SwitchVersion = [this](const std::string& tag) { SwitchProgramVersion(s_, tag); };
    readOKTimer_.setSingleShot(true);
    readOKTimer_.setInterval(500);
    connect(&readOKTimer_, &QTimer::timeout, this, &frmMain::ReadOKTimer_Timer);
    // WriteToRadio waits here 100 ms before WaitSaveDataTimer_Timer runs; another start within
    // that time restarts the wait.
    waitSaveDataTimer_.setSingleShot(true);
    waitSaveDataTimer_.setInterval(100);
    connect(&waitSaveDataTimer_, &QTimer::timeout, this, &frmMain::WaitSaveDataTimer_Timer);
}

// Null when no information window is open or its frame holds no widget.
QWidget* frmMain::RadioInfoWindow() const {
    return infoSub_ ? infoSub_->widget() : nullptr;
}

// Ignored while a transfer runs. Editor contents are committed first, and the progress display
// runs only once BeginRead has accepted the start.
void frmMain::ReadFromRadio() {
    if (transfer_->Active()) return;
    SetSaveEditData();
    if (!transfer_->BeginRead()) return;
    RunProgress();
}

void frmMain::WriteToRadio() {
    if (transfer_->Active()) return;
    SetSaveEditData();
    waitSaveDataTimer_.start();
}

void frmMain::ReadOKTimer_Timer() {
    Guarded(s_, "frmMain_ReadOKTimer_Timer", [&] {
        // The entry is named with text 10301, the Read From Radio menu's own text, before
        // CompleteRead changes the document. The steps after it redraw the title, captions, tree
        // and channel window for the data just read.
        s_.history.NameNextChange(MenuText(10301));
        transfer_->CompleteRead();
        BackupRead();
        ShowMainTxt();
        Change_Language();
        OpenChannelWindow();
        CascadeDocumentWindows();
    });
}

void frmMain::ReadRadioInformation() {
    if (transfer_->Active()) return;
    // The old window is closed and infoSub_ cleared, so the ShowRadioInfo hook builds a new window
    // for this answer rather than raising the old one.
    if (infoSub_) {
        infoSub_->close();
        infoSub_ = nullptr;
    }
    transfer_->BeginInfo();
}

void frmMain::ShowPasswordDialog() {
    FrmPassWord::AskPassword(s_, this);
}

void frmMain::ShowPortDialog() {
    FrmSetComm dialog(s_, this);
    dialog.exec();
    // Refreshes the port shown in status panel 2, along with the other captions, after the dialog.
    SetMainCaptions();
}

// Each item is registered by name in menus_ and its text id in menuTextIds_, so SetMainCaptions
// can translate it and Menu() can find it. A repeated name replaces the earlier entry in both
// maps.
QAction* frmMain::AddMenuAction(QMenu* menu, const std::string& name, int textId) {
    QAction* a = menu->addAction(QString());
    a->setObjectName(Q(name));
    menus_[name] = a;
    menuTextIds_[name] = textId;
    return a;
}

void frmMain::BuildMenus() {
    // Top-level menus are registered like items, through their menu action, and are also kept in
    // topMenus_.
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
    connect(AddMenuAction(file, "mnuFileNew", 10001), &QAction::triggered, this, &frmMain::NewCommand);
    connect(AddMenuAction(file, "mnuFileOpen", 10002), &QAction::triggered, this, &frmMain::OpenCommand);
    connect(AddMenuAction(file, "mnuFileSave", 10003), &QAction::triggered, this, &frmMain::SaveCommand);
    connect(AddMenuAction(file, "mnuFileSaveAs", 10004), &QAction::triggered, this, &frmMain::SaveAsCommand);
    file->addSeparator();
    connect(AddMenuAction(file, "mnuFileImportCh", 10007), &QAction::triggered, this, &frmMain::ImportChannelsCommand);
    connect(AddMenuAction(file, "mnuFileExportCh", 10008), &QAction::triggered, this, &frmMain::ExportChannelsCommand);
    connect(AddMenuAction(file, "mnuFileCompare", 10009), &QAction::triggered, this, &frmMain::CompareWithFileCommand);
    file->addSeparator();
    QAction* print = AddMenuAction(file, "mnuFilePrint", 10005);
    print->setShortcut(QKeySequence::Print);
    connect(print, &QAction::triggered, this, &frmMain::PrintCommand);
    connect(AddMenuAction(file, "mnuFileExportPdf", 10010), &QAction::triggered, this, &frmMain::ExportPdfCommand);
    file->addSeparator();
    connect(AddMenuAction(file, "mnuFileOpenBackup", 10011), &QAction::triggered, this, &frmMain::OpenBackupCommand);
    recentSeparator_ = file->addSeparator();
    // The recent-file slots stay hidden until ShowRecentFiles fills them; a click opens the full
    // path held in the action's data.
    for (std::size_t i = 0; i < kRecentFiles; ++i) {
        QAction* recent = file->addAction(QString());
        recent->setObjectName(QString("mnuRecent%1").arg(i + 1));
        recent->setVisible(false);
        connect(recent, &QAction::triggered, this, [this, recent] { OpenRecent(S(recent->data().toString())); });
        recentActions_.push_back(recent);
    }
    file->addSeparator();
    connect(AddMenuAction(file, "mnuFileExit", 10006), &QAction::triggered, this, &QWidget::close);

    QMenu* model = top("mnuModel", 10100);
    connect(AddMenuAction(model, "mnuModelInfo", 10101), &QAction::triggered, this, &frmMain::ShowModelInfo);

    QMenu* edit = top("mnuEdit", 10200);
    undoAction_ = AddMenuAction(edit, "mnuUndo", 10220);
    undoAction_->setShortcuts(QKeySequence::Undo);
    connect(undoAction_, &QAction::triggered, this, &frmMain::UndoCommand);
    redoAction_ = AddMenuAction(edit, "mnuRedo", 10221);
    redoAction_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(redoAction_, &QAction::triggered, this, &frmMain::RedoCommand);
    edit->addSeparator();
    connect(AddMenuAction(edit, "mnuChannelInfo", 10201), &QAction::triggered, this, [this] { OpenChannelWindow(); });
    connect(AddMenuAction(edit, "mnuOptFeature", 10202), &QAction::triggered, this,
            [this] { OpenFeatureWindow("N2"); });
    connect(AddMenuAction(edit, "MnuRadioFre", 10203), &QAction::triggered, this, [this] { OpenFeatureWindow("N3"); });
    connect(AddMenuAction(edit, "MnuDTMF", 10204), &QAction::triggered, this, [this] { OpenFeatureWindow("N4"); });
    // Hidden items are still registered, so they get their texts and Menu() finds them.
    AddMenuAction(edit, "MnuTestFre", 10205)->setVisible(false);
    QAction* testData = AddMenuAction(edit, "mnuTestData", 10212);
    // The test-data item, like tree node N11, is offered only in service mode.
    testData->setVisible(s_.settings.ServiceMode);
    connect(testData, &QAction::triggered, this, &frmMain::ShowTestData);
    connect(AddMenuAction(edit, "mnuEmbeddedMsg", 10206), &QAction::triggered, this,
            [this] { OpenFeatureWindow("N6"); });
    connect(AddMenuAction(edit, "MnuLocalInfo", 10207), &QAction::triggered, this, &frmMain::ReadRadioInformation);
    connect(AddMenuAction(edit, "MnuCHBatch", 10208), &QAction::triggered, this, &frmMain::ShowBatch);

    channelMenu_ = top("MnuCHEdit", 10800);
    const std::pair<const char*, ChannelCommand> channelItems[] = {
        {"MnuCHCut", ChannelCommand::Cut},           {"MnuCHCopy", ChannelCommand::Copy},
        {"MnuCHPaste", ChannelCommand::Paste},       {"MnuCHInsert", ChannelCommand::Insert},
        {"MnuCHDelete", ChannelCommand::Delete},     {"MnuCHMoveUp", ChannelCommand::MoveUp},
        {"MnuCHMoveDown", ChannelCommand::MoveDown}, {"MnuCHHabits", ChannelCommand::Habits}};
    // Ids follow the list order: MnuCHCut gets 10801, MnuCHCopy 10802, and so on through
    // MnuCHMoveDown 10807 and MnuCHHabits 10808, which a separator sets apart. The two sort items
    // then take 10809 and 10810.
    int id = 10801;
    for (const auto& [name, command] : channelItems) {
        if (command == ChannelCommand::Habits) channelMenu_->addSeparator();
        QAction* a = AddMenuAction(channelMenu_, name, id++);
        // The command is copied into the lambda because a structured binding cannot be captured
        // directly before C++20.
        connect(a, &QAction::triggered, this, [this, command = command] { ScheduleChannelCommand(command); });
    }
    channelMenu_->addSeparator();
    connect(AddMenuAction(channelMenu_, "MnuCHSortFreq", 10809), &QAction::triggered, this,
            [this] { SortCommand(SortKey::ReceiveFrequency); });
    connect(AddMenuAction(channelMenu_, "MnuCHSortName", 10810), &QAction::triggered, this,
            [this] { SortCommand(SortKey::Name); });
    // The channel menu stays hidden until ShowCHInfo shows it for an active channel window.
    channelMenu_->menuAction()->setVisible(false);

    QMenu* program = top("mnuProgram", 10300);
    connect(AddMenuAction(program, "mnuReadFromRadio", 10301), &QAction::triggered, this, &frmMain::ReadFromRadio);
    connect(AddMenuAction(program, "mnuWriteToRadio", 10302), &QAction::triggered, this, &frmMain::WriteToRadio);
    connect(AddMenuAction(program, "MnuProPassWord", 10303), &QAction::triggered, this, &frmMain::ShowPasswordDialog);
    program->addSeparator();
    connect(AddMenuAction(program, "mnuVerifyRadio", 10304), &QAction::triggered, this, &frmMain::VerifyRadioCommand);
    QAction* verifyAfter = AddMenuAction(program, "mnuVerifyAfterWrite", 10305);
    verifyAfter->setCheckable(true);
    // Setting the check to the value already held does not call SetVerifyAfterWrite again.
    connect(verifyAfter, &QAction::toggled, this, [this](bool on) {
        if (on != verifyAfterWrite_) SetVerifyAfterWrite(on);
    });

    QMenu* set = top("mnuSet", 10400);
    connect(AddMenuAction(set, "mnuComm", 10401), &QAction::triggered, this, &frmMain::ShowPortDialog);
    connect(AddMenuAction(set, "mnuLanguage", 10402), &QAction::triggered, this, &frmMain::ShowLanguageDialog);
    connect(AddMenuAction(set, "MnuInit", 10403), &QAction::triggered, this, &frmMain::InitializeCommand);

    QMenu* view = top("mnuView", 10500);
    // Each item shows or hides a part of the window and carries its check mark.
    const std::tuple<const char*, int, QWidget*> toggles[] = {{"mnuTreeView", 10501, treePane_},
                                                              {"mnuViewToolbar", 10502, toolBar_},
                                                              {"mnuViewStatusBar", 10503, statusBar()}};
    // Each toggle starts checked with its part visible, and unchecking it hides the part. The tree
    // pane's own close button unchecks mnuTreeView, which hides the pane through this connection.
    for (const auto& [name, textId, part] : toggles) {
        QAction* toggle = AddMenuAction(view, name, textId);
        toggle->setCheckable(true);
        toggle->setChecked(true);
        connect(toggle, &QAction::toggled, part, &QWidget::setVisible);
    }

    QMenu* window = top("mnuWindow", 10600);
    connect(AddMenuAction(window, "mnuWindowCascade", 10601), &QAction::triggered, this,
            &frmMain::CascadeDocumentWindows);
    connect(AddMenuAction(window, "mnuCloseAll", 10602), &QAction::triggered, this, &frmMain::CloseCurAllWindows);
    // These three have text id 0; SetMainCaptions skips id 0 and gives them fixed English texts
    // instead.
    for (const char* name : {"mnuWindowTileHorizontal", "mnuWindowTileVertical", "mnuWindowArrangeIcons"})
        AddMenuAction(window, name, 0)->setVisible(false);

    QMenu* help = top("mnuHelp", 10700);
    AddMenuAction(help, "mnuHelpTopic", 10701)->setVisible(false);
    connect(AddMenuAction(help, "mnuHelpAbout", 10702), &QAction::triggered, this, &frmMain::ShowAbout);

    // The channel menu sits after Edit in the menu bar.
    menuBar()->insertMenu(program->menuAction(), channelMenu_);
}

void frmMain::BuildToolBar() {
    toolBar_ = addToolBar(QString());
    toolBar_->setObjectName("tbToolBar");
    toolBar_->setMovable(false);
    QStyle* st = style();
    // A nullptr slot leaves the button unconnected, decided at compile time; the channel buttons
    // are connected to their own lambdas below.
    auto button = [&](const char* key, QStyle::StandardPixmap icon, auto slot) {
        QAction* a = toolBar_->addAction(st->standardIcon(icon), QString());
        a->setObjectName(key);
        buttons_[key] = a;
        if constexpr (!std::is_same_v<decltype(slot), std::nullptr_t>) connect(a, &QAction::triggered, this, slot);
        return a;
    };
    button("NewFile", QStyle::SP_FileIcon, &frmMain::NewCommand);
    button("OpenFile", QStyle::SP_DialogOpenButton, &frmMain::OpenCommand);
    button("SaveFile", QStyle::SP_DialogSaveButton, &frmMain::SaveCommand);
    toolBar_->addSeparator();
    button("Print", QStyle::SP_FileDialogDetailedView, &frmMain::PrintCommand);
    toolBar_->addSeparator();
    button("ReadRadio", QStyle::SP_MediaSeekBackward, &frmMain::ReadFromRadio);
    button("CommSet", QStyle::SP_ComputerIcon, &frmMain::ShowPortDialog);
    button("WriteRadio", QStyle::SP_MediaSeekForward, &frmMain::WriteToRadio);
    toolBar_->addSeparator();
    button("Undo", QStyle::SP_ArrowBack, &frmMain::UndoCommand);
    button("Redo", QStyle::SP_ArrowForward, &frmMain::RedoCommand);
    QAction* sep1 = toolBar_->addSeparator();
    const std::tuple<const char*, QStyle::StandardPixmap, ChannelCommand> channelButtons[] = {
        {"CHCut", QStyle::SP_CustomBase, ChannelCommand::Cut},
        {"CHCopy", QStyle::SP_CustomBase, ChannelCommand::Copy},
        {"CHPaste", QStyle::SP_CustomBase, ChannelCommand::Paste},
        {"CHInsert", QStyle::SP_FileDialogNewFolder, ChannelCommand::Insert},
        {"CHDelete", QStyle::SP_TrashIcon, ChannelCommand::Delete},
        {"CHMoveUp", QStyle::SP_ArrowUp, ChannelCommand::MoveUp},
        {"CHMoveDown", QStyle::SP_ArrowDown, ChannelCommand::MoveDown}};
    // The separator before the channel buttons, the one added after CHPaste and the one after the
    // last button all carry the channelButton property. ShowCHInfo therefore hides and shows them
    // together with the buttons.
    std::vector<QAction*> channelActions{sep1};
    for (const auto& [key, icon, command] : channelButtons) {
        QAction* a = button(key, icon, nullptr);
        // SP_CustomBase marks the three edit buttons whose first icon is drawn; the timer below
        // replaces those with EditIcon.
        if (icon == QStyle::SP_CustomBase) a->setIcon(QIcon(DrawnEditIcon(key)));
        connect(a, &QAction::triggered, this, [this, command = command] { ScheduleChannelCommand(command); });
        if (std::string(key) == "CHPaste") channelActions.push_back(toolBar_->addSeparator());
        channelActions.push_back(a);
    }
    channelActions.push_back(toolBar_->addSeparator());
    for (QAction* a : channelActions)
        a->setProperty("channelButton", true);
    button("About", QStyle::SP_MessageBoxInformation, &frmMain::ShowAbout);
    // The desktop theme's icons are looked up once the window is up: the
    // search through the theme folders would hold up the start.
    QTimer::singleShot(150, this, [this] {
        for (const char* key : {"CHCut", "CHCopy", "CHPaste"})
            buttons_[key]->setIcon(EditIcon(key));
        // The theme's icon is used when the theme has one; otherwise the standard icon set earlier
        // stays.
        buttons_["Undo"]->setIcon(QIcon::fromTheme("edit-undo", buttons_["Undo"]->icon()));
        buttons_["Redo"]->setIcon(QIcon::fromTheme("edit-redo", buttons_["Redo"]->icon()));
    });
}

void frmMain::BuildTreePane() {
    treePane_ = new QWidget;
    treePane_->setObjectName("Picture1");
    auto* layout = new QVBoxLayout(treePane_);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    modelLabel_ = new QLabel;
    modelLabel_->setObjectName("Label1");
    QFont bold = modelLabel_->font();
    bold.setBold(true);
    modelLabel_->setFont(bold);
    auto* hideBar = new QToolBar;
    hideBar->setObjectName("Toolbar1");
    hideBar->setIconSize(QSize(12, 12));
    QAction* hide = hideBar->addAction(style()->standardIcon(QStyle::SP_TitleBarCloseButton), QString());
    hide->setObjectName("删除");
    // Unchecking the View item hides the pane through the toggle that BuildMenus connects; the
    // constructor builds the menus right after this pane, so the entry exists before any click.
    connect(hide, &QAction::triggered, this, [this] { menus_["mnuTreeView"]->setChecked(false); });
    top->addWidget(modelLabel_, 1);
    top->addWidget(hideBar);
    layout->addLayout(top);
    tree_ = new QTreeWidget;
    tree_->setObjectName("TreeView1");
    tree_->setHeaderHidden(true);
    // A click and an activation by keyboard or double click both lead to TreeClicked.
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { TreeClicked(item); });
    connect(tree_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { TreeClicked(item); });
    layout->addWidget(tree_, 1);
}

// Unlike the operator[] lookups used elsewhere, this adds no entry and returns null for an unknown
// name.
QAction* frmMain::Menu(const std::string& name) const {
    auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second;
}

QAction* frmMain::ToolButton(const std::string& key) const {
    auto it = buttons_.find(key);
    return it == buttons_.end() ? nullptr : it->second;
}

void frmMain::SetMainCaptions() {
    statusPanel_[1]->setText(Q(StatusModelText(s_)));
    statusPanel_[2]->setText(Q(StatusPortText(s_)));
    ShowMainTxt();
    for (auto& [name, action] : menus_) {
        int id = menuTextIds_[name];
        // Entries with text id 0 keep the fixed texts set just below.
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
    // Each toolbar button takes the same language text as its tooltip and as its text.
    for (const auto& [key, id] : tips) {
        buttons_[key]->setToolTip(Q(s_.GetLangText(id)));
        buttons_[key]->setText(Q(s_.GetLangText(id)));
    }
}

void frmMain::ShowMainTxt() {
    setWindowTitle(Q(MainTitleText(s_)));
    modelLabel_->setText(Q(ModelNameText(s_)));
    // Once LoadTree has made the root item, it mirrors the model label.
    if (tree_->topLevelItemCount() > 0) tree_->topLevelItem(0)->setText(0, modelLabel_->text());
}

void frmMain::LoadTree() {
    tree_->clear();
    auto* root = new QTreeWidgetItem(tree_, {modelLabel_->text()});
    // Each node stores its key in Qt::UserRole, and TreeClicked dispatches on that key.
    root->setData(0, Qt::UserRole, "N0");
    struct Node {
        const char* Key;
        int TextId;
        bool Available;
    };
    std::vector<Node> nodes = {{"N1", 12001, true}, {"N2", 12002, true}, {"N3", 12003, true}, {"N4", 12004, true}};
    // N11 appears only in service mode, after N4 and before N6.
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

void frmMain::TreeClicked(QTreeWidgetItem* item) {
    // Null or disabled items are ignored. N1, N7 and N11 have their own commands, and every other
    // key goes to OpenFeatureWindow. That function makes nothing for a key it does not know, so a
    // click on the root N0 only commits pending edits and gets null back.
    if (!item || !(item->flags() & Qt::ItemIsEnabled)) return;
    const QString key = item->data(0, Qt::UserRole).toString();
    if (key == "N1")
        OpenChannelWindow();
    else if (key == "N7")
        ReadRadioInformation();
    else if (key == "N11")
        ShowTestData();
    else
        OpenFeatureWindow(S(key));
}

void frmMain::Change_Language() {
    SetMainCaptions();
    // The tree is rebuilt because its node texts come from the language texts.
    LoadTree();
}

void frmMain::FollowActiveWindow() {
    // The channel commands show only while a channel window exists and its frame is the active
    // one.
    ShowCHInfo(channelSub_ && ChannelWindow() && mdi_->currentSubWindow() == channelSub_);
}

void frmMain::ShowCHInfo(bool show) {
    channelMenu_->menuAction()->setVisible(show);
    for (QAction* a : toolBar_->actions())
        if (a->property("channelButton").toBool()) a->setVisible(show);
}

void frmMain::SetChannelCommandState(int row) {
    // Each command's menu item and toolbar button are enabled together, from the state computed
    // for the given row.
    ChannelCommandState st = ChannelCommandStateFor(s_, row);
    const std::tuple<const char*, const char*, bool> rows[] = {{"MnuCHCut", "CHCut", st.Cut},
                                                               {"MnuCHCopy", "CHCopy", st.Copy},
                                                               {"MnuCHPaste", "CHPaste", st.Paste},
                                                               {"MnuCHInsert", "CHInsert", st.Insert},
                                                               {"MnuCHDelete", "CHDelete", st.Delete},
                                                               {"MnuCHMoveUp", "CHMoveUp", st.MoveUp},
                                                               {"MnuCHMoveDown", "CHMoveDown", st.MoveDown}};
    for (const auto& [menu, key, on] : rows) {
        menus_[menu]->setEnabled(on);
        buttons_[key]->setEnabled(on);
    }
}

frmCommChInfo* frmMain::ChannelWindow() const {
    // Null when there is no frame, or its widget is gone or is not the grid.
    return channelSub_ ? qobject_cast<frmCommChInfo*>(channelSub_->widget()) : nullptr;
}

frmCommChInfo* frmMain::OpenChannelWindow() {
    // While a channel window exists it is only raised, so a second one is never made here.
    if (channelSub_ && ChannelWindow()) {
        mdi_->setActiveSubWindow(channelSub_);
        return ChannelWindow();
    }
    auto* grid = new frmCommChInfo(s_, *this);
    channelSub_ = mdi_->addSubWindow(grid);
    channelSub_->setAttribute(Qt::WA_DeleteOnClose);
    channelSub_->setObjectName("frmCommChInfoWindow");
    // However the window goes, the channel commands go with it.
    connect(channelSub_, &QObject::destroyed, this,
            [this] { QTimer::singleShot(0, this, [this] { FollowActiveWindow(); }); });
    connect(grid, &QObject::destroyed, this, [this, sub = channelSub_] {
        if (sub) sub->close(); // an empty frame is no channel window
        QTimer::singleShot(0, this, [this] { FollowActiveWindow(); });
    });
    grid->show();
    CascadeDocumentWindows();
    // The channel window opens at its full size where the frame allows it.
    // (once the frame has its size, so after the current event).
    QTimer::singleShot(0, this, [this] {
        if (!channelSub_ || !ChannelWindow()) return;
        // Example: a 1000×700 viewport with the frame at (26,26) leaves 974×674. The wanted size
        // is cut to that room and never goes below 300×200.
        QSize room = mdi_->viewport()->size() - QSize(channelSub_->x(), channelSub_->y());
        const QSize want(ChannelWindow()->PreferredWidth() + SubWindowFrameWidth(), Twips(6200));
        channelSub_->resize(want.boundedTo(room).expandedTo(QSize(300, 200)));
    });
    mdi_->setActiveSubWindow(channelSub_);
    ShowCHInfo(true);
    return grid;
}

FrmCHInfoEdit* frmMain::OpenEditDialog() {
    // The dialog is made once and deletes itself when closed; while it exists, later calls show,
    // raise and focus it.
    if (!editDialog_) {
        editDialog_ = new FrmCHInfoEdit(s_, *this);
        editDialog_->setAttribute(Qt::WA_DeleteOnClose);
    }
    editDialog_->show();
    editDialog_->raise();
    editDialog_->activateWindow();
    return editDialog_;
}

// Each document window a title bar below and right of the one before; the
// windows keep their sizes, as far as the frame has room for them.
void frmMain::CascadeDocumentWindows() {
    // Example: with a 22-pixel title bar each window sits 26 pixels further right and down than
    // the one before: 0, 26, 52.
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4;
    const QSize room = mdi_->viewport()->size();
    int offset = 0;
    for (QMdiSubWindow* w : mdi_->subWindowList(QMdiArea::CreationOrder)) {
        // Minimised, maximised and hidden windows are skipped and take no step.
        if (w->isMinimized() || w->isMaximized() || !w->isVisible()) continue;
        // A window not laid out yet, with an invalid size or a width of at most 1, uses its size
        // hint instead.
        const QSize hint = w->size().isValid() && w->width() > 1 ? w->size() : w->sizeHint();
        w->move(offset, offset);
        // Each window is cut to the room left at its offset and kept at least 200×120.
        w->resize(hint.boundedTo(room - QSize(offset, offset)).expandedTo(QSize(200, 120)));
        offset += step;
    }
}

QWidget* frmMain::FeatureWindow(const std::string& key) const {
    auto it = featureSubs_.find(key);
    // Null when the key never had a window or its frame is gone.
    return it != featureSubs_.end() && it->second ? it->second->widget() : nullptr;
}

// One window of each kind: an open one comes to the front, otherwise it is
// made, shown and the document windows are cascaded.
QWidget* frmMain::OpenFeatureWindow(const std::string& key) {
    // A reference into featureSubs_, so the frame assigned below is stored under the key.
    QPointer<QMdiSubWindow>& sub = featureSubs_[key];
    if (sub && sub->widget()) {
        mdi_->setActiveSubWindow(sub);
        return sub->widget();
    }
    // Open editors are committed before a new window reads the document.
    SetSaveEditData();
    QWidget* window = nullptr;
    Guarded(s_, "frmMain_ShowDocWindow", [&] {
        if (key == "N2")
            window = new FrmOptFeatures(s_);
        else if (key == "N3")
            window = new FrmRadio(s_);
        else if (key == "N4")
            window = new FrmDTMF(s_);
        else if (key == "N6")
            window = new FrmEmbMsg(s_);
    });
    // A key with no window kind, such as N0, returns null and leaves an empty entry in
    // featureSubs_.
    if (!window) return nullptr;
    sub = mdi_->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setObjectName(Q(key));
    window->show();
    CascadeDocumentWindows();
    // As large as the window wants, as far as the frame has room.
    const QSize room = mdi_->viewport()->size() - QSize(sub->x(), sub->y());
    sub->resize(sub->sizeHint().boundedTo(room).expandedTo(QSize(200, 150)));
    mdi_->setActiveSubWindow(sub);
    return window;
}

FrmCHInfoEdit* frmMain::EditDialog() const {
    return editDialog_.data();
}

void frmMain::CloseCurAllWindows() {
    CloseCurAllOtherWindows(nullptr);
}

// spare may be a frame or the widget inside one; neither is closed.
void frmMain::CloseCurAllOtherWindows(QWidget* spare) {
    // A closed window is deleted later; it is forgotten at once so that a
    // window opened next is a new one.
    if (editDialog_ && editDialog_ != spare) {
        editDialog_->close();
        editDialog_ = nullptr;
    }
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (w != spare && w->widget() != spare) {
            w->close();
            if (w == channelSub_) channelSub_ = nullptr;
            if (w == infoSub_) infoSub_ = nullptr;
            for (auto& entry : featureSubs_)
                if (entry.second == w) entry.second = nullptr;
        }
    // The channel commands stay visible only when the spared window is the channel window.
    ShowCHInfo(ChannelWindow() != nullptr);
}

void frmMain::SetSaveEditData() {
    // Commits what the channel grid, the N3 feature window and the edit dialog still hold, each
    // only when it is open.
    if (auto* grid = ChannelWindow()) grid->CommitPendingEdit();
    if (auto* radio = qobject_cast<FrmRadio*>(FeatureWindow("N3"))) radio->CommitPendingEdit();
    if (editDialog_) editDialog_->CommitPendingEdit();
}

void frmMain::LoadNewDoc() {
    // The windows are closed first, and NewDocTimer_Timer builds the new document on the next pass
    // of the event loop.
    CloseCurAllWindows();
    newDocTimer_.start();
}

void frmMain::NewDocTimer_Timer() {
    Guarded(s_, "frmMain_NewDocTimer_Timer", [&] {
        // A model change can be undone; a new document starts afresh.
        NewDocument(s_, !modelChangePending_);
        SetMainCaptions();
        OpenChannelWindow();
        ShowMainTxt();
        CascadeDocumentWindows();
    });
    // These run after the guarded block, so the flags set by InitializeCommand and ShowModelInfo
    // last for one new document only, and IdleCheckpoint records again.
    s_.InitKeepsChannels = false;
    modelChangePending_ = false;
    checkpointsPaused_ = false;
    UpdateUndoActions();
}

DocumentHooks frmMain::Hooks() {
    // Built fresh on each call; each lambda holds this.
    DocumentHooks h;
    h.CloseAllDocumentWindows = [this] { CloseCurAllWindows(); };
    h.ShowLoadedDocument = [this] { AfterDocumentShown(); };
    h.RefreshTitle = [this] { ShowMainTxt(); };
    return h;
}

void frmMain::AfterDocumentShown() {
    OpenChannelWindow();
    ShowMainTxt();
    Change_Language();
    CascadeDocumentWindows();
}

void frmMain::NewCommand() {
    SetSaveEditData();
    // When pz::NewCommand declines, InitKeepsChannels is reset, so an Initialize flag cannot carry
    // over into a later New.
    if (pz::NewCommand(s_, chooser_, Hooks()))
        LoadNewDoc();
    else
        s_.InitKeepsChannels = false;
}

void frmMain::InitializeCommand() {
    // Works like New with InitKeepsChannels set; NewDocTimer_Timer clears the flag once the new
    // document is built.
    s_.InitKeepsChannels = true;
    NewCommand();
}

void frmMain::OpenCommand() {
    SetSaveEditData();
    // The file joins the recent list only when opening succeeded; the title is refreshed either
    // way.
    if (pz::OpenCommand(s_, chooser_, Hooks())) RememberFile(s_.doc.DocPath);
    ShowMainTxt();
}

void frmMain::OpenRecent(const std::string& path) {
    SetSaveEditData();
    if (pz::OpenRecentCommand(s_, chooser_, Hooks(), path)) RememberFile(s_.doc.DocPath);
    ShowMainTxt();
}

bool frmMain::OpenFile(const std::string& path) {
    // Opens a path given directly, without the chooser, and also refreshes the undo items; returns
    // whether the file opened.
    const bool opened = pz::OpenPath(s_, path, Hooks());
    if (opened) RememberFile(s_.doc.DocPath);
    ShowMainTxt();
    UpdateUndoActions();
    return opened;
}

void frmMain::SaveCommand() {
    SetSaveEditData();
    if (pz::SaveCommand(s_, chooser_, Hooks())) RememberFile(s_.doc.DocPath);
}

void frmMain::SaveAsCommand() {
    SetSaveEditData();
    if (pz::SaveAsCommand(s_, chooser_, Hooks())) RememberFile(s_.doc.DocPath);
}

std::vector<std::string> frmMain::RecentFiles() const {
    // Recent files are kept under organisation AppTitle, application "pzcps", key Recent/Files; an
    // absent key gives an empty list.
    QSettings settings(Q(s_.settings.AppTitle), "pzcps");
    std::vector<std::string> list;
    for (const QString& f : settings.value("Recent/Files").toStringList())
        list.push_back(S(f));
    return list;
}

void frmMain::RememberFile(const std::string& path) {
    QStringList list;
    // The list from WithRecentFile is stored back whole, then the menu is refreshed.
    for (const auto& f : WithRecentFile(RecentFiles(), path))
        list << Q(f);
    QSettings(Q(s_.settings.AppTitle), "pzcps").setValue("Recent/Files", list);
    ShowRecentFiles();
}

// The File menu lists the last files, each with its full path in the status tip.
void frmMain::ShowRecentFiles() {
    const auto list = RecentFiles();
    // Only as many slots as recentActions_ holds are filled; list entries beyond them are not
    // shown. The first reads "&1 " and its file name, so its number is its accelerator.
    for (std::size_t i = 0; i < recentActions_.size(); ++i) {
        QAction* a = recentActions_[i];
        a->setVisible(i < list.size());
        if (i >= list.size()) continue;
        a->setText(QString("&%1 %2").arg(i + 1).arg(Q(FileNameOf(list[i]))));
        a->setData(Q(list[i]));
        a->setStatusTip(Q(list[i]));
        a->setToolTip(Q(list[i]));
    }
    // The separator above the list shows only when there is something to list.
    recentSeparator_->setVisible(!list.empty());
}

void frmMain::ScheduleChannelCommand(ChannelCommand command) {
    // Only one command waits at a time: another one within 20 ms overwrites pendingCommand_ and
    // restarts the timer, so only the last one runs. Edits are committed before it is queued.
    SetSaveEditData();
    pendingCommand_ = command;
    timerCHEdit_.start();
}

void frmMain::TimerCHEdit_Timer() {
    const ChannelCommand command = pendingCommand_;
    // Habits opens its dialog without a grid; every other command is dropped when no channel
    // window is open.
    if (command == ChannelCommand::Habits) {
        ShowHabits();
        return;
    }
    frmCommChInfo* grid = ChannelWindow();
    if (!grid) return;
    // The undo entry is named from the command's menu text and the title of the cursor's row.
    s_.history.NameNextChange(MenuText(10800 + static_cast<int>(command)) + " " + GridRowTitle(grid->CursorCell().Row));
    Guarded(s_, "frmMain_TimerCHEdit_Timer", [&] { grid->RunChannelCommand(command); });
}

std::string frmMain::MenuText(int id) const {
    // Example: "&Paste(&P)..." loses its ampersands to give "Paste(P)...", its first bracketed
    // part to give "Paste...", and its trailing dots to give "Paste". Only the first bracket pair
    // goes, and a text that is just "..." stays.
    std::string t = s_.GetLangText(id);
    t.erase(std::remove(t.begin(), t.end(), '&'), t.end());
    if (auto open = t.find('('); open != std::string::npos && t.find(')', open) != std::string::npos)
        t.erase(open, t.find(')', open) - open + 1); // a shortcut letter in brackets
    while (t.size() > 3 && t.compare(t.size() - 3, 3, "...") == 0)
        t.resize(t.size() - 3);
    return t;
}

void frmMain::IdleCheckpoint() {
    // Nothing is recorded while paused for a model change, during a transfer, or when the history
    // reports no difference.
    if (checkpointsPaused_ || transfer_->Active()) return;
    const DocumentState now = CaptureState(s_);
    if (!s_.history.Differs(now)) return;
    // A change without a name of its own is named after the window it was made in.
    QWidget* where = QApplication::activeModalWidget();
    if (!where && mdi_->currentSubWindow()) where = mdi_->currentSubWindow()->widget();
    if (where) s_.history.NameNextChangeIfUnnamed(S(where->windowTitle()));
    s_.history.Checkpoint(now);
    UpdateUndoActions();
}

void frmMain::UpdateUndoActions() {
    // Each entry is named after the step it takes: "Undo Paste 4".
    auto show = [&](QAction* menu, QAction* button, int textId, bool can, const std::string& name) {
        const std::string suffix = can ? " " + name : "";
        menu->setEnabled(can);
        menu->setText(Q(s_.GetLangText(textId) + suffix));
        button->setEnabled(can);
        button->setToolTip(Q(MenuText(textId) + suffix));
    };
    show(undoAction_, buttons_["Undo"], 10220, s_.history.CanUndo(), s_.history.UndoName());
    show(redoAction_, buttons_["Redo"], 10221, s_.history.CanRedo(), s_.history.RedoName());
}

void frmMain::StepHistory(bool undo) {
    if (transfer_->Active()) return;
    // What an editor still holds is a change of its own, recorded first.
    SetSaveEditData();
    IdleCheckpoint();
    const DocumentState* state = undo ? s_.history.Undo() : s_.history.Redo();
    // A null state means there is nothing to step to, and the document is left as it is.
    if (!state) return;
    Guarded(s_, "frmMain_Undo", [&] {
        // After the restore, the captions and the tree are redrawn from the restored state.
        RestoreState(s_, *state);
        SetMainCaptions();
        LoadTree();
    });
    UpdateUndoActions();
}

void frmMain::UndoCommand() {
    StepHistory(true);
}
void frmMain::RedoCommand() {
    StepHistory(false);
}

void frmMain::SortCommand(SortKey key) {
    SetSaveEditData();
    // This first checkpoint records earlier edits as their own step, so the sort's name goes only
    // to the change the sort makes, which the second checkpoint records.
    IdleCheckpoint();
    s_.history.NameNextChange(MenuText(key == SortKey::Name ? 10810 : 10809));
    Guarded(s_, "frmMain_SortCommand", [&] { SortChannels(s_, key); });
    IdleCheckpoint();
}

void frmMain::ShowHabits() {
    const bool before = s_.habits.UseOffsetFre;
    FrmHabits dialog(s_, this);
    dialog.exec();
    // Transmit frequencies are redrawn in the grid and the edit dialog only when the dialog
    // changed the UseOffsetFre habit.
    if (s_.habits.UseOffsetFre != before) {
        if (auto* grid = ChannelWindow()) grid->ReShowAllTxFre(s_.habits.UseOffsetFre);
        if (editDialog_) editDialog_->ReShowEditTxFre(s_.habits.UseOffsetFre);
    }
}

void frmMain::ShowBatch() {
    SetSaveEditData();
    FrmCHBatch dialog(s_, this);
    dialog.exec();
}

void frmMain::ShowTestData() {
    // Refuses outside service mode, whoever calls it.
    if (!s_.settings.ServiceMode) return;
    FrmTestData dialog(s_, chooser_, this);
    dialog.exec();
}

void frmMain::ShowAbout() {
    frmAbout about(s_, this);
    about.exec();
}

void frmMain::ShowModelInfo() {
    SetSaveEditData();
    FrmModelInfo dialog(s_, this);
    dialog.exec();
    if (dialog.ModelChanged()) {
        // Model and band are set now and the new document follows at once:
        // the two are one step to undo.
        s_.history.NameNextChange(MenuText(10101));
        modelChangePending_ = true;
        // checkpointsPaused_ keeps IdleCheckpoint from recording the new model before the new
        // document exists; NewDocTimer_Timer lifts the pause.
        checkpointsPaused_ = true;
        LoadNewDoc();
    }
}

void frmMain::ShowLanguageDialog() {
    FrmSetLanguage dialog(s_, this);
    dialog.exec();
    ApplyLanguageIfChanged();
}

void frmMain::ApplyLanguageIfChanged() {
    // LanguageId is the chosen language and AppliedLanguageId the one the window shows; the work
    // runs only when they differ. All windows are closed and the channel window is opened again,
    // so it is built anew.
    if (s_.settings.LanguageId == s_.settings.AppliedLanguageId) return;
    s_.settings.AppliedLanguageId = s_.settings.LanguageId;
    Change_Language();
    CloseCurAllWindows();
    OpenChannelWindow();
}

bool frmMain::event(QEvent* e) {
    // Checking on every activation picks up a language chosen while this window was inactive.
    if (e->type() == QEvent::WindowActivate) ApplyLanguageIfChanged();
    return QMainWindow::event(e);
}

void frmMain::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // LoadBKPic returns at once unless the current language's picture is not loaded yet, so
    // ordinary resizing does not reload it.
    LoadBKPic();
}

void frmMain::LoadBKPic() {
    // The picture is loaded once per language: loadedBackground_ holds the language it was loaded
    // for, even when the file was missing.
    if (loadedBackground_ == s_.settings.LanguageId) return;
    if (!backgroundShown_) {
        // The first time, the window comes first and its picture a moment
        // later: decoding it would hold up the start.
        backgroundShown_ = true;
        mdi_->setBackground(QBrush(QColor(96, 128, 160)));
        QTimer::singleShot(60, this, [this] { LoadBKPic(); });
        return;
    }
    // Example: with LanguageId 2 the file read is AppDir/PIC/BK_2.jpg.
    QImage picture(Q((s_.paths.AppDir / "PIC" / ("BK_" + std::to_string(s_.settings.LanguageId) + ".jpg")).string()));
    if (picture.isNull()) {
        mdi_->setBackground(QBrush(QColor(96, 128, 160)));
    } else {
        // The picture's first column band is repeated across, then down.
        QImage band = picture.copy(0, 0, std::min(picture.width(), 8), picture.height());
        mdi_->setBackground(QBrush(band));
    }
    loadedBackground_ = s_.settings.LanguageId;
}

int frmMain::SubWindowFrameWidth() const {
    // Twice the style's sub-window frame width plus 8 pixels; it is added to the grid's preferred
    // width when sizing the channel window or the main window.
    return 2 * style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth) + 8;
}

// Without a saved size the window opens wide enough for the whole channel
// grid beside the tree, as far as the screen allows.
void frmMain::FitToChannelWindow() {
    frmCommChInfo* grid = ChannelWindow();
    if (!grid) return;
    // The width needed is the tree, the splitter handle, the grid, its frame and 24 pixels. The
    // window only grows to it and never past the screen's available width.
    const int needed = Twips(2700) + splitter_->handleWidth() + grid->PreferredWidth() + SubWindowFrameWidth() + 24;
    int width = std::max(this->width(), needed);
    if (QScreen* screen = this->screen()) width = std::min(width, screen->availableGeometry().width());
    resize(width, height());
    splitter_->setSizes({Twips(2700), width - Twips(2700)});
}

void frmMain::RestoreWindowState() {
    QSettings settings(Q(s_.settings.AppTitle), "pzcps");
    settings.beginGroup("Settings");
    // A saved MainWidth alone decides whether geometry counts as saved.
    hasSavedGeometry_ = settings.contains("MainWidth");
    int left = settings.value("MainLeft", kDefaultLeft).toInt();
    int top = settings.value("MainTop", kDefaultTop).toInt();
    int width = settings.value("MainWidth", kDefaultWidth).toInt();
    int height = settings.value("MainHeight", kDefaultHeight).toInt();
    // The values pass through Twips, and the size never goes below 400×300.
    setGeometry(Twips(left), Twips(top), std::max(Twips(width), 400), std::max(Twips(height), 300));
}

void frmMain::SaveWindowState() {
    // A minimised window's geometry is not stored.
    if (isMinimized()) return;
    QSettings settings(Q(s_.settings.AppTitle), "pzcps");
    settings.beginGroup("Settings");
    // Stored multiplied by 15 under the same keys that RestoreWindowState reads back through
    // Twips.
    settings.setValue("MainLeft", x() * 15);
    settings.setValue("MainTop", y() * 15);
    settings.setValue("MainWidth", width() * 15);
    settings.setValue("MainHeight", height() * 15);
}

void frmMain::closeEvent(QCloseEvent* e) {
    // A running transfer is cancelled, the geometry saved and edits committed before ExitCommand
    // decides. When it declines, the close is ignored and the window stays open, with the transfer
    // already cancelled.
    if (transfer_->Active()) transfer_->Cancel();
    SaveWindowState();
    SetSaveEditData();
    if (!ExitCommand(s_, chooser_, Hooks())) {
        e->ignore();
        return;
    }
    // Once the exit is agreed, the exit steps run and every window is closed before the close is
    // accepted.
    RunExitSteps(s_);
    CloseCurAllWindows();
    e->accept();
}

} // namespace pz
