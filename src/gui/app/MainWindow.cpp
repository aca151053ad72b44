// The main window: its frame, the document windows it opens, closes and
// arranges, its size and background.
#include "gui/app/MainWindow.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>

#include "app/Defaults.h"
#include "app/DocumentFile.h"
#include "app/Startup.h"
#include "gui/app/AboutDialog.h"
#include "gui/app/LanguageDialog.h"
#include "gui/channels/ChannelEditDialog.h"
#include "gui/channels/ChannelGrid.h"
#include "gui/channels/PreferencesDialog.h"
#include "gui/features/DtmfWindow.h"
#include "gui/features/FmPresetsWindow.h"
#include "gui/features/MessageWindow.h"
#include "gui/features/OptionsWindow.h"
#include "gui/fleet/FleetWindow.h"
#include "gui/link/LinkWindows.h"
#include "gui/platform/QtSerialLink.h"
#include "gui/platform/QtSupport.h"
#include "link/Transfer.h"
#include "session/Preferences.h"
namespace pz {

namespace {

constexpr int kDefaultLeft = 1000, kDefaultTop = 1000, kDefaultWidth = 12500, kDefaultHeight = 9500;

} // namespace

MainWindow::MainWindow(Session& s, FileChooser& chooser, QWidget* parent)
    : QMainWindow(parent), s_(s), chooser_(chooser) {
    setObjectName("MainWindow");
    mdi_ = new QMdiArea;
    mdi_->setObjectName("MdiArea");
    // A window larger than the frame is scrolled to, never squeezed.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    BuildToolBar();
    BuildTreePane();
    BuildMenus(); // after the parts of the window that the View menu shows and hides
    splitter_ = new QSplitter(Qt::Horizontal);
    splitter_->setObjectName("CommandMove");
    splitter_->addWidget(treePane_);
    splitter_->addWidget(mdi_);
    splitter_->setStretchFactor(1, 1);
    splitter_->setCollapsible(0, false);
    splitter_->setSizes({Twips(2700), Twips(9800)});
    treePane_->setMinimumWidth(Twips(300));
    setCentralWidget(splitter_);
    for (int i = 0; i < 3; ++i) {
        statusPanel_[i] = new QLabel;
        statusBar()->addPermanentWidget(statusPanel_[i], i == 0 ? 1 : 0);
    }

    newDocumentTimer_.setSingleShot(true);
    newDocumentTimer_.setInterval(0);
    connect(&newDocumentTimer_, &QTimer::timeout, this, &MainWindow::OnNewDocumentDue);
    channelCommandTimer_.setSingleShot(true);
    channelCommandTimer_.setInterval(20);
    connect(&channelCommandTimer_, &QTimer::timeout, this, &MainWindow::RunPendingChannelCommand);

    s_.AskConfirm = [this](int mode) { return ConfirmDialog::Ask(s_, mode, this); };
    // The channel commands are offered while the channel window is the
    // active document window, whatever opened or closed it.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { FollowActiveWindow(); });

    SetUpLink();
    verifyAfterWrite_ = LoadVerifyAfterWrite(s_.paths);
    Menu("mnuVerifyAfterWrite")->setChecked(verifyAfterWrite_);
    // A change is recorded for undo once the program is idle after it.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { IdleCheckpoint(); });
    // Not every event loop says when it goes idle: a short beat catches the rest.
    checkpointTimer_.setInterval(100);
    connect(&checkpointTimer_, &QTimer::timeout, this, &MainWindow::IdleCheckpoint);
    checkpointTimer_.start();
    qApp->installEventFilter(this);
    RestoreWindowState();
    ApplyCaptions();
    LoadTree();
    // The document was built at start-up; show it.
    OpenChannelWindow();
    if (!hasSavedGeometry_) FitToChannelWindow();
    ShowTitle();
    ShowBackground();
    UpdateUndoActions();
    ShowRecentFiles();
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    // The document windows are closed after this body, when the main window is
    // no longer one: their goings must not call back into it.
    disconnect(mdi_, nullptr, this, nullptr);
    if (transfer_) transfer_->hooks = TransferHooks{};
    s_.AskConfirm = nullptr;
}

void MainWindow::TreeClicked(QTreeWidgetItem* item) {
    if (!item || !(item->flags() & Qt::ItemIsEnabled)) return;
    const QString key = item->data(0, Qt::UserRole).toString();
    if (key == "N7") {
        ReadRadioInformation();
        return;
    }
    if (key == "N11") {
        ShowTestData();
        return;
    }
    const QWidget* opened = key == "N1" ? static_cast<QWidget*>(OpenChannelWindow()) : OpenFeatureWindow(S(key));
    // The window opened or brought to the front takes the keyboard: a window
    // that already was the active one (the second click of a double click, a
    // click on the open channel window) is not given it by the frame. The
    // model's node opens nothing and leaves the keyboard in the tree.
    if (opened) FocusActiveWindow();
}

void MainWindow::FocusActiveWindow() {
    QMdiSubWindow* sub = mdi_->activeSubWindow();
    QWidget* window = sub ? sub->widget() : nullptr;
    if (!window || window->isAncestorOf(QApplication::focusWidget())) return;
    auto takes = [window](QWidget* w) {
        return w && window->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
    };
    // Where the window's focus last was, else its first control.
    QWidget* target = window->focusWidget();
    for (QWidget* w = window->nextInFocusChain(); !takes(target) && w && w != window; w = w->nextInFocusChain())
        if (takes(w)) target = w;
    if (takes(target)) target->setFocus(Qt::OtherFocusReason);
}

void MainWindow::FollowActiveWindow() {
    ShowChannelCommands(channelSub_ && ChannelWindow() && mdi_->currentSubWindow() == channelSub_);
}

ChannelGrid* MainWindow::ChannelWindow() const {
    return channelSub_ ? qobject_cast<ChannelGrid*>(channelSub_->widget()) : nullptr;
}

ChannelGrid* MainWindow::OpenChannelWindow() {
    // A frame that is closing (no longer in the area, not yet deleted) is no
    // open window: a new one is made.
    if (channelSub_ && ChannelWindow() && mdi_->subWindowList().contains(channelSub_)) {
        mdi_->setActiveSubWindow(channelSub_);
        return ChannelWindow();
    }
    auto* grid = new ChannelGrid(s_, *this);
    channelSub_ = mdi_->addSubWindow(grid);
    channelSub_->setAttribute(Qt::WA_DeleteOnClose);
    channelSub_->setObjectName("ChannelGridWindow");
    // However the window goes, the channel commands go with it.
    connect(channelSub_, &QObject::destroyed, this,
            [this] { QTimer::singleShot(0, this, [this] { FollowActiveWindow(); }); });
    // Held as a plain object: when the frame itself is being destroyed the grid
    // goes with it, and the frame is no longer a sub-window by then.
    connect(grid, &QObject::destroyed, this, [this, sub = QPointer<QObject>(channelSub_.data())] {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(sub.data()))
            frame->close(); // an empty frame is no channel window
        QTimer::singleShot(0, this, [this] { FollowActiveWindow(); });
    });
    grid->show();
    CascadeDocumentWindows();
    // The channel window opens at its full size where the frame allows it.
    // (once the frame has its size, so after the current event).
    QTimer::singleShot(0, this, [this] {
        if (!channelSub_ || !ChannelWindow()) return;
        QSize room = mdi_->viewport()->size() - QSize(channelSub_->x(), channelSub_->y());
        const QSize want(ChannelWindow()->PreferredWidth() + SubWindowFrameWidth(), Twips(6200));
        channelSub_->resize(want.boundedTo(room).expandedTo(QSize(300, 200)));
    });
    mdi_->setActiveSubWindow(channelSub_);
    ShowChannelCommands(true);
    return grid;
}

ChannelEditDialog* MainWindow::OpenEditDialog() {
    if (!editDialog_) {
        editDialog_ = new ChannelEditDialog(s_, *this);
        editDialog_->setAttribute(Qt::WA_DeleteOnClose);
    }
    editDialog_->setEnabled(!documentLocked_);
    editDialog_->show();
    editDialog_->raise();
    editDialog_->activateWindow();
    return editDialog_;
}

// Each document window a title bar below and right of the one before; the
// windows keep their sizes, as far as the frame has room for them.
void MainWindow::CascadeDocumentWindows() {
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4;
    const QSize room = mdi_->viewport()->size();
    int offset = 0;
    for (QMdiSubWindow* w : mdi_->subWindowList(QMdiArea::CreationOrder)) {
        if (w->isMinimized() || w->isMaximized() || !w->isVisible()) continue;
        const QSize hint = w->size().isValid() && w->width() > 1 ? w->size() : w->sizeHint();
        w->move(offset, offset);
        // Never below the window's least size: its texts would be cut.
        w->resize(
            hint.boundedTo(room - QSize(offset, offset)).expandedTo(QSize(200, 120)).expandedTo(w->minimumSizeHint()));
        offset += step;
    }
}

QWidget* MainWindow::FeatureWindow(const std::string& key) const {
    auto it = featureSubs_.find(key);
    return it != featureSubs_.end() && it->second ? it->second->widget() : nullptr;
}

// One window of each kind: an open one comes to the front, otherwise it is
// made, shown and the document windows are cascaded.
QWidget* MainWindow::OpenFeatureWindow(const std::string& key) {
    SubWindowPointer& sub = featureSubs_[key];
    if (sub && sub->widget() && mdi_->subWindowList().contains(sub)) {
        mdi_->setActiveSubWindow(sub);
        return sub->widget();
    }
    CommitPendingEdits();
    QWidget* window = nullptr;
    Guarded(s_, "frmMain_ShowDocWindow", [&] {
        if (key == "N2")
            window = new OptionsWindow(s_);
        else if (key == "N3")
            window = new FmPresetsWindow(s_);
        else if (key == "N4")
            window = new DtmfWindow(s_);
        else if (key == "N6")
            window = new MessageWindow(s_);
    });
    if (!window) return nullptr;
    sub = mdi_->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setObjectName(Q(key));
    window->show();
    CascadeDocumentWindows();
    // As large as the window wants, as far as the frame has room.
    const QSize room = mdi_->viewport()->size() - QSize(sub->x(), sub->y());
    sub->resize(sub->sizeHint().boundedTo(room).expandedTo(QSize(200, 150)).expandedTo(sub->minimumSizeHint()));
    mdi_->setActiveSubWindow(sub);
    return window;
}

ChannelEditDialog* MainWindow::EditDialog() const {
    return editDialog_.data();
}

void MainWindow::CloseAllWindows() {
    CloseAllOtherWindows(nullptr);
}

void MainWindow::CloseAllOtherWindows(QWidget* spare) {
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
    ShowChannelCommands(ChannelWindow() != nullptr);
}

void MainWindow::ShowAbout() {
    AboutDialog about(s_, this);
    about.exec();
}

void MainWindow::ShowLanguageDialog() {
    if (RefusedWhileLocked()) return;
    LanguageDialog dialog(s_, this);
    dialog.exec();
    ApplyLanguageIfChanged();
}

void MainWindow::ApplyLanguageIfChanged() {
    if (s_.settings.LanguageId == s_.settings.AppliedLanguageId) return;
    s_.settings.AppliedLanguageId = s_.settings.LanguageId;
    ApplyLanguage();
    CloseAllWindows();
    OpenChannelWindow();
    // An idle fleet window is made again in the new language when next opened,
    // with what was filled in.
    if (fleetWindow_ && !fleetWindow_->Running()) {
        fleetInputs_ = fleetWindow_->TakenInputs();
        fleetWindow_->hide();
        fleetWindow_->deleteLater();
        fleetWindow_ = nullptr;
    }
}

bool MainWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) ApplyLanguageIfChanged();
    return QMainWindow::event(e);
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    ShowBackground();
}

void MainWindow::ShowBackground() {
    if (loadedBackground_ != s_.settings.LanguageId) {
        if (!backgroundShown_) {
            // The first time, the window comes first and its picture a moment
            // later: decoding it would hold up the start.
            backgroundShown_ = true;
            mdi_->setBackground(QBrush(QColor(96, 128, 160)));
            QTimer::singleShot(60, this, [this] { ShowBackground(); });
            return;
        }
        QImage picture(
            Q((s_.paths.AppDir / "PIC" / ("BK_" + std::to_string(s_.settings.LanguageId) + ".jpg")).string()));
        // The picture's first column band is repeated across.
        band_ = picture.isNull() ? QImage() : picture.copy(0, 0, std::min(picture.width(), 8), picture.height());
        loadedBackground_ = s_.settings.LanguageId;
        bandHeight_ = 0;
    }
    if (band_.isNull()) {
        mdi_->setBackground(QBrush(QColor(96, 128, 160)));
        return;
    }
    // Down, the band runs the whole height of the area: started again below
    // itself it would show a seam in a tall window.
    const int height = std::max(band_.height(), mdi_->viewport()->height());
    if (height == bandHeight_) return;
    bandHeight_ = height;
    mdi_->setBackground(QBrush(height == band_.height() ? band_
                                                        : band_.scaled(band_.width(), height, Qt::IgnoreAspectRatio,
                                                                       Qt::SmoothTransformation)));
}

int MainWindow::SubWindowFrameWidth() const {
    return 2 * style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth) + 8;
}

// Without a saved size the window opens wide enough for the whole channel
// grid beside the tree, as far as the screen allows.
void MainWindow::FitToChannelWindow() {
    ChannelGrid* grid = ChannelWindow();
    if (!grid) return;
    const int needed = Twips(2700) + splitter_->handleWidth() + grid->PreferredWidth() + SubWindowFrameWidth() + 24;
    int width = std::max(this->width(), needed);
    if (QScreen* screen = this->screen()) width = std::min(width, screen->availableGeometry().width());
    resize(width, height());
    splitter_->setSizes({Twips(2700), width - Twips(2700)});
}

void MainWindow::RestoreWindowState() {
    const auto settings = ProgramSettings(s_.settings.AppTitle);
    settings->beginGroup("Settings");
    hasSavedGeometry_ = settings->contains("MainWidth");
    int left = settings->value("MainLeft", kDefaultLeft).toInt();
    int top = settings->value("MainTop", kDefaultTop).toInt();
    int width = settings->value("MainWidth", kDefaultWidth).toInt();
    int height = settings->value("MainHeight", kDefaultHeight).toInt();
    // The place is the frame's (as saved from pos()), the size the window's
    // own: placing the window itself there would move it by its title bar at
    // every start.
    resize(std::max(Twips(width), 400), std::max(Twips(height), 300));
    move(Twips(left), Twips(top));
}

void MainWindow::SaveWindowState() {
    if (isMinimized()) return;
    const auto settings = ProgramSettings();
    settings->beginGroup("Settings");
    settings->setValue("MainLeft", x() * 15);
    settings->setValue("MainTop", y() * 15);
    settings->setValue("MainWidth", width() * 15);
    settings->setValue("MainHeight", height() * 15);
}

} // namespace pz
