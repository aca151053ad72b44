// The main window's document commands: New, Open, Save and the recent files,
// undo and redo, the channel commands and the dialogs that change the document.
#include "gui/app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSettings>
#include <algorithm>
#include <filesystem>

#include "app/Defaults.h"
#include "app/DocumentFile.h"
#include "app/Startup.h"
#include "gui/channels/ChannelEditDialog.h"
#include "gui/channels/ChannelGrid.h"
#include "gui/channels/PreferencesDialog.h"
#include "gui/codeplug/ModelDialog.h"
#include "gui/features/BatchDialog.h"
#include "gui/features/FmPresetsWindow.h"
#include "gui/fleet/FleetWindow.h"
#include "gui/platform/QtSupport.h"
#include "gui/service/TestDataWindow.h"
#include "link/Transfer.h"
#include "session/Preferences.h"
namespace pz {

void MainWindow::CommitPendingEdits() {
    if (auto* grid = ChannelWindow()) grid->CommitPendingEdit();
    if (auto* radio = qobject_cast<FmPresetsWindow*>(FeatureWindow("N3"))) radio->CommitPendingEdit();
    if (editDialog_) editDialog_->CommitPendingEdit();
}

void MainWindow::LoadNewDoc() {
    CloseAllWindows();
    newDocumentTimer_.start();
}

void MainWindow::OnNewDocumentDue() {
    Guarded(s_, "frmMain_NewDocTimer_Timer", [&] {
        // A model change can be undone; a new document starts afresh.
        NewDocument(s_, !modelChangePending_);
        ApplyCaptions();
        OpenChannelWindow();
        ShowTitle();
        CascadeDocumentWindows();
    });
    s_.InitKeepsChannels = false;
    modelChangePending_ = false;
    checkpointsPaused_ = false;
    UpdateUndoActions();
}

DocumentHooks MainWindow::Hooks() {
    DocumentHooks h;
    h.CloseAllDocumentWindows = [this] { CloseAllWindows(); };
    h.ShowLoadedDocument = [this] { AfterDocumentShown(); };
    h.RefreshTitle = [this] { ShowTitle(); };
    return h;
}

void MainWindow::AfterDocumentShown() {
    OpenChannelWindow();
    ShowTitle();
    ApplyLanguage();
    CascadeDocumentWindows();
}

void MainWindow::NewCommand() {
    if (RefusedWhileLocked()) return;
    CommitPendingEdits();
    if (pz::NewCommand(s_, chooser_, Hooks()))
        LoadNewDoc();
    else
        s_.InitKeepsChannels = false;
}

void MainWindow::InitializeCommand() {
    if (RefusedWhileLocked()) return;
    s_.InitKeepsChannels = true;
    NewCommand();
}

void MainWindow::OpenCommand() {
    if (RefusedWhileLocked()) return;
    CommitPendingEdits();
    if (pz::OpenCommand(s_, chooser_, Hooks())) RememberFile(s_.doc.DocPath);
    ShowTitle();
}

void MainWindow::OpenRecent(const std::string& path) {
    if (RefusedWhileLocked()) return;
    CommitPendingEdits();
    if (pz::OpenRecentCommand(s_, chooser_, Hooks(), path))
        RememberFile(s_.doc.DocPath);
    else if (std::error_code ec; !std::filesystem::exists(path, ec) && !ec)
        ForgetFile(path); // a file that is gone leaves the list
    ShowTitle();
}

bool MainWindow::OpenFile(const std::string& path) {
    const bool opened = pz::OpenPath(s_, path, Hooks());
    if (opened) RememberFile(s_.doc.DocPath);
    ShowTitle();
    UpdateUndoActions();
    return opened;
}

void MainWindow::SaveCommand() {
    CommitPendingEdits();
    if (pz::SaveCommand(s_, chooser_, Hooks())) Saved();
}

void MainWindow::SaveAsCommand() {
    CommitPendingEdits();
    if (pz::SaveAsCommand(s_, chooser_, Hooks())) Saved();
}

void MainWindow::Saved() {
    // Undo and redo within this file keep its new name.
    s_.history.FileNamed(s_.doc.DocPath, s_.doc.DocUntitled);
    RememberFile(s_.doc.DocPath);
}

std::vector<std::string> MainWindow::RecentFiles() const {
    std::vector<std::string> list;
    for (const QString& f : ProgramSettings()->value("Recent/Files").toStringList())
        list.push_back(S(f));
    return list;
}

void MainWindow::RememberFile(const std::string& path) {
    QStringList list;
    for (const auto& f : WithRecentFile(RecentFiles(), path))
        list << Q(f);
    ProgramSettings()->setValue("Recent/Files", list);
    ShowRecentFiles();
}

void MainWindow::ForgetFile(const std::string& path) {
    QStringList list;
    for (const auto& f : RecentFiles())
        if (f != path) list << Q(f);
    ProgramSettings()->setValue("Recent/Files", list);
    ShowRecentFiles();
}

void MainWindow::ScheduleChannelCommand(ChannelCommand command) {
    if (RefusedWhileLocked()) return;
    CommitPendingEdits();
    pendingCommand_ = command;
    channelCommandTimer_.start();
}

void MainWindow::RunPendingChannelCommand() {
    const ChannelCommand command = pendingCommand_;
    if (RefusedWhileLocked()) return;
    if (command == ChannelCommand::Habits) {
        ShowHabits();
        return;
    }
    ChannelGrid* grid = ChannelWindow();
    if (!grid) return;
    s_.history.NameNextChange(MenuText(10800 + static_cast<int>(command)) + " " + GridRowTitle(grid->CursorCell().Row));
    Guarded(s_, "frmMain_TimerCHEdit_Timer", [&] { grid->RunChannelCommand(command); });
}

void MainWindow::IdleCheckpoint() {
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

void MainWindow::StepHistory(bool undo) {
    if (transfer_->Active() || RefusedWhileLocked()) return;
    ChannelGrid* grid = ChannelWindow();
    const bool typingInGrid = grid && grid->isAncestorOf(QApplication::focusWidget());
    // What an editor still holds is a change of its own, recorded first.
    CommitPendingEdits();
    IdleCheckpoint();
    const DocumentState* state = undo ? s_.history.Undo() : s_.history.Redo();
    if (!state) return;
    Guarded(s_, "frmMain_Undo", [&] {
        RestoreState(s_, *state);
        ApplyCaptions();
        LoadTree();
    });
    // Typing goes on where it was, into an editor that is there.
    if (typingInGrid && grid == ChannelWindow()) grid->ReenterCursorCell();
    UpdateUndoActions();
}

void MainWindow::UndoCommand() {
    StepHistory(true);
}
void MainWindow::RedoCommand() {
    StepHistory(false);
}

void MainWindow::SortCommand(SortKey key) {
    if (RefusedWhileLocked()) return;
    CommitPendingEdits();
    IdleCheckpoint();
    s_.history.NameNextChange(MenuText(key == SortKey::Name ? 10810 : 10809));
    Guarded(s_, "frmMain_SortCommand", [&] { SortChannels(s_, key); });
    IdleCheckpoint();
}

void MainWindow::ShowHabits() {
    if (RefusedWhileLocked()) return;
    const bool before = s_.habits.UseOffsetFre;
    PreferencesDialog dialog(s_, this);
    dialog.exec();
    if (s_.habits.UseOffsetFre != before) {
        if (auto* grid = ChannelWindow()) grid->ShowTransmitAs(s_.habits.UseOffsetFre);
        if (editDialog_) editDialog_->ShowTransmitAs(s_.habits.UseOffsetFre);
    }
}

void MainWindow::ShowBatch() {
    if (RefusedWhileLocked()) return;
    CommitPendingEdits();
    BatchDialog dialog(s_, this);
    dialog.exec();
}

void MainWindow::ShowTestData() {
    if (RefusedWhileLocked()) return;
    if (!s_.settings.ServiceMode) return;
    TestDataWindow dialog(s_, chooser_, this);
    // The dialog's change is one step named for it, recorded once it is
    // closed (not when the program happens to go idle as it closes).
    IdleCheckpoint();
    checkpointsPaused_ = true;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    checkpointsPaused_ = false;
    if (!accepted) return;
    s_.history.NameNextChange(MenuText(10212));
    IdleCheckpoint();
}

void MainWindow::ShowModelInfo() {
    if (RefusedWhileLocked()) return;
    CommitPendingEdits();
    ModelDialog dialog(s_, this);
    dialog.exec();
    // The dialog and its question close over windows it may have closed: the
    // keyboard comes back here, not to a window that is gone.
    activateWindow();
    if (dialog.ModelChanged()) {
        // Model and band are set now and the new document follows at once:
        // the two are one step to undo.
        s_.history.NameNextChange(MenuText(10101));
        modelChangePending_ = true;
        checkpointsPaused_ = true;
        LoadNewDoc();
    }
}

void MainWindow::closeEvent(QCloseEvent* e) {
    // A running fleet is stopped first (asked when radios are in hand).
    if (fleetWindow_ && !fleetWindow_->StopAfterAsking()) {
        e->ignore();
        return;
    }
    if (transfer_->Active()) transfer_->Cancel();
    SaveWindowState();
    CommitPendingEdits();
    if (!ExitCommand(s_, chooser_, Hooks())) {
        e->ignore();
        return;
    }
    RunExitSteps(s_);
    CloseAllWindows();
    e->accept();
}

} // namespace pz
