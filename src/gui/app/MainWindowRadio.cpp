// The main window's radio commands: the link, reading, writing, the radio
// information, the password and the port.
#include "gui/app/MainWindow.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <set>

#include "app/Defaults.h"
#include "app/DocumentFile.h"
#include "app/Startup.h"
#include "gui/channels/ChannelEditDialog.h"
#include "gui/channels/ChannelGrid.h"
#include "gui/fleet/FleetWindow.h"
#include "gui/link/LinkWindows.h"
#include "gui/platform/QtSerialLink.h"
#include "gui/platform/QtSupport.h"
#include "link/Transfer.h"
#include "session/Preferences.h"
namespace pz {

// Builds the serial link once. The port and wait timer are made first because the
// TransferController keeps references to both. Their byte and timeout callbacks are wired
// afterwards because they forward straight into the controller. The hooks are how the controller
// reaches back into this window for a password, a finished read, the radio information and a
// program version switch.
void MainWindow::SetUpLink() {
    // The port is handed a function rather than a device name, so it looks up s_.settings.ComPort
    // in the current port table each time it calls it.
    port_ = std::make_unique<QtSerialPort>([this] { return CurrentPortTable(s_).DeviceFor(s_.settings.ComPort); });
    waitTimer_ = std::make_unique<QtLinkTimer>();
    transfer_ = std::make_unique<TransferController>(s_, *port_, *waitTimer_);
    port_->OnBytes = [this](const uint8_t* bytes, std::size_t size) { transfer_->OnBytes(bytes, size); };
    waitTimer_->OnTimeout = [this] { transfer_->OnWaitTimeout(); };
    TransferHooks& h = transfer_->hooks;
    h.AskPassword = [this] { return PasswordDialog::AskPassword(s_, this); };
    // A successful read first closes every document window, then leaves the rest to OnReadFinished
    // 500 ms later.
    h.ReadSucceeded = [this] {
        CloseAllWindows();
        readFinishedTimer_.start();
    };
    h.ShowRadioInfo = [this] {
        // An open information window is only brought to the front; ReadRadioInformation closes it
        // beforehand, so a new request builds a fresh one.
        if (infoSub_) {
            mdi_->setActiveSubWindow(infoSub_);
            return;
        }
        auto* info = new RadioInfoWindow(s_);
        infoSub_ = mdi_->addSubWindow(info);
        infoSub_->setAttribute(Qt::WA_DeleteOnClose);
        info->show();
        CascadeDocumentWindows();
    };
    h.SwitchVersion = [this](const std::string& tag) { SwitchProgramVersion(s_, tag); };
    // Both timers are single-shot: a start gives one deferred call, and a start while one is
    // waiting restarts the wait.
    readFinishedTimer_.setSingleShot(true);
    readFinishedTimer_.setInterval(500);
    connect(&readFinishedTimer_, &QTimer::timeout, this, &MainWindow::OnReadFinished);
    writeStartTimer_.setSingleShot(true);
    writeStartTimer_.setInterval(100);
    connect(&writeStartTimer_, &QTimer::timeout, this, &MainWindow::BeginPendingWrite);
}

// Null when no information window is open or its frame holds no widget.
QWidget* MainWindow::RadioInformation() const {
    return infoSub_ ? infoSub_->widget() : nullptr;
}

void MainWindow::ReadFromRadio() {
    // The fleet's ports may be this one, and a read replaces the document.
    if (transfer_->Active() || RefusedWhileLocked()) return;
    // Editor contents reach the document before the read starts; the progress display runs only
    // once BeginRead has accepted the start.
    CommitPendingEdits();
    if (!transfer_->BeginRead()) return;
    RunProgress();
}

void MainWindow::WriteToRadio() {
    if (transfer_->Active() || RefusedWhileLocked()) return;
    CommitPendingEdits();
    // The write itself begins in BeginPendingWrite after this 100 ms single-shot wait.
    writeStartTimer_.start();
}

void MainWindow::OnReadFinished() {
    Guarded(s_, "frmMain_ReadOKTimer_Timer", [&] {
        // The history entry is named before CompleteRead changes the document. The steps after it
        // redraw the title, texts and channel window for the data just read.
        s_.history.NameNextChange(MenuText(10301));
        transfer_->CompleteRead();
        BackupRead();
        ShowTitle();
        ApplyLanguage();
        OpenChannelWindow();
        CascadeDocumentWindows();
    });
}

void MainWindow::ReadRadioInformation() {
    if (transfer_->Active() || RefusedWhileLocked()) return;
    // The old window is closed and forgotten, so the ShowRadioInfo hook makes a new window for
    // this answer instead of raising the stale one.
    if (infoSub_) {
        infoSub_->close();
        infoSub_ = nullptr;
    }
    transfer_->BeginInfo();
}

void MainWindow::ShowPasswordDialog() {
    PasswordDialog::AskPassword(s_, this);
}

void MainWindow::ShowPortDialog() {
    if (RefusedWhileLocked()) return;
    PortDialog dialog(s_, this);
    dialog.exec();
    // Captions are reapplied after the dialog, whatever was chosen in it.
    ApplyCaptions();
}

FleetWindow* MainWindow::ShowFleetWindow() {
    // The fleet window is made once and kept; later calls only show, raise and focus it.
    if (!fleetWindow_) {
        fleetWindow_ = new FleetWindow(s_, chooser_, this);
        // While the fleet runs, the document stays locked against edits and port use.
        fleetWindow_->OnRunningChanged = [this](bool running) { SetDocumentLocked(running); };
        // Inputs waiting for the window are handed over when it is created and then dropped, so
        // they reach it only once.
        if (fleetInputs_) fleetWindow_->GiveInputs(*fleetInputs_);
        fleetInputs_.reset();
    }
    fleetWindow_->show();
    fleetWindow_->raise();
    fleetWindow_->activateWindow();
    return fleetWindow_;
}

// Shows the locked message and returns true while the document is locked; callers return at once
// on true.
bool MainWindow::RefusedWhileLocked() {
    if (!documentLocked_) return false;
    s_.Show(kTxtFleetLocked, Buttons::Ok, Icon::Exclamation);
    return true;
}

void MainWindow::SetDocumentLocked(bool locked) {
    // Repeating the current state does nothing, so pending edits are committed only on the change
    // to locked.
    if (locked == documentLocked_) return;
    // What an editor still holds belongs to the document the fleet writes.
    if (locked) CommitPendingEdits();
    documentLocked_ = locked;
    // Looking stays possible: saving, exporting, printing, comparing, the
    // views and windows; everything that changes the document or uses a
    // port waits.
    static const std::set<std::string> allowed = {"mnuFile",
                                                  "mnuModel",
                                                  "mnuEdit",
                                                  "MnuCHEdit",
                                                  "mnuProgram",
                                                  "mnuSet",
                                                  "mnuView",
                                                  "mnuWindow",
                                                  "mnuHelp",
                                                  "mnuFileSave",
                                                  "mnuFileSaveAs",
                                                  "mnuFileExportCh",
                                                  "mnuFileCompare",
                                                  "mnuFilePrint",
                                                  "mnuFileExportPdf",
                                                  "mnuFileExit",
                                                  "mnuChannelInfo",
                                                  "mnuOptFeature",
                                                  "MnuRadioFre",
                                                  "MnuDTMF",
                                                  "mnuEmbeddedMsg",
                                                  "MnuProPassWord",
                                                  "mnuVerifyAfterWrite",
                                                  "mnuFleet",
                                                  "mnuTreeView",
                                                  "mnuViewToolbar",
                                                  "mnuViewStatusBar",
                                                  "mnuWindowCascade",
                                                  "mnuCloseAll",
                                                  "mnuHelpAbout"};
    static const std::set<std::string> allowedButtons = {"SaveFile", "Print", "About"};
    // Each registered menu entry outside the allowed names follows the lock. The top-level menu
    // names are in the set, so the menus still open and show their disabled items.
    for (auto& [name, action] : menus_)
        if (!allowed.count(name)) action->setEnabled(!locked);
    for (auto& [key, action] : buttons_)
        if (!allowedButtons.count(key)) action->setEnabled(!locked);
    // No recent-file entry is in an allowed set; all of them follow the lock.
    for (QAction* recent : recentActions_)
        recent->setEnabled(!locked);
    // The document windows show the document and take no input.
    mdi_->setEnabled(!locked);
    tree_->setEnabled(!locked);
    if (editDialog_) editDialog_->setEnabled(!locked);
    statusPanel_[0]->setText(locked ? Q(s_.GetLangText(kTxtFleetLockedNote)) : QString());
    // The commands whose state follows the document take it up again.
    UpdateUndoActions();
    SetChannelCommandState(channelStateRow_);
}

} // namespace pz
