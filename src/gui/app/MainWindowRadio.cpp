// The main window's radio commands: the link, reading, writing, the radio
// information, the password and the port.
#include "gui/app/MainWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <algorithm>

#include "app/Defaults.h"
#include "app/DocumentFile.h"
#include "app/Startup.h"
#include "gui/channels/ChannelGrid.h"
#include "gui/link/LinkWindows.h"
#include "gui/platform/QtSerialLink.h"
#include "gui/platform/QtSupport.h"
#include "link/Transfer.h"
#include "session/Preferences.h"
namespace pz {

void MainWindow::SetUpLink() {
    port_ = std::make_unique<QtSerialPort>([this] { return CurrentPortTable(s_).DeviceFor(s_.settings.ComPort); });
    waitTimer_ = std::make_unique<QtLinkTimer>();
    transfer_ = std::make_unique<TransferController>(s_, *port_, *waitTimer_);
    port_->OnBytes = [this](const uint8_t* bytes, std::size_t size) { transfer_->OnBytes(bytes, size); };
    waitTimer_->OnTimeout = [this] { transfer_->OnWaitTimeout(); };
    TransferHooks& h = transfer_->hooks;
    h.AskPassword = [this] { return PasswordDialog::AskPassword(s_, this); };
    h.ReadSucceeded = [this] {
        CloseAllWindows();
        readFinishedTimer_.start();
    };
    h.ShowRadioInfo = [this] {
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
    readFinishedTimer_.setSingleShot(true);
    readFinishedTimer_.setInterval(500);
    connect(&readFinishedTimer_, &QTimer::timeout, this, &MainWindow::OnReadFinished);
    writeStartTimer_.setSingleShot(true);
    writeStartTimer_.setInterval(100);
    connect(&writeStartTimer_, &QTimer::timeout, this, &MainWindow::BeginPendingWrite);
}

QWidget* MainWindow::RadioInformation() const {
    return infoSub_ ? infoSub_->widget() : nullptr;
}

void MainWindow::ReadFromRadio() {
    if (transfer_->Active()) return;
    CommitPendingEdits();
    if (!transfer_->BeginRead()) return;
    RunProgress();
}

void MainWindow::WriteToRadio() {
    if (transfer_->Active()) return;
    CommitPendingEdits();
    writeStartTimer_.start();
}

void MainWindow::OnReadFinished() {
    Guarded(s_, "frmMain_ReadOKTimer_Timer", [&] {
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
    if (transfer_->Active()) return;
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
    PortDialog dialog(s_, this);
    dialog.exec();
    ApplyCaptions();
}

} // namespace pz
