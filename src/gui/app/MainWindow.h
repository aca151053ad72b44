// The main window: a multiple-document frame with the menus, tool bar, tree
// pane, status bar and background; it owns the document lifecycle and opens
// the document windows.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/DocumentCommands.h"
#include "channels/ListCommands.h"
#include "gui/app/SubWindowPointer.h"
#include "gui/fleet/FleetWindow.h"
#include "session/Session.h"

class QMdiArea;
class QMdiSubWindow;
class QTreeWidget;
class QTreeWidgetItem;
class QLabel;
class QSplitter;
class QToolBar;
class QMenu;
class QKeyEvent;

namespace pz {

class ChannelGrid;
struct Difference;
struct ImageDifference;
class ChannelEditDialog;
class TransferWindow;
class TransferController;
class QtSerialPort;
class QtLinkTimer;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    MainWindow(Session& s, FileChooser& chooser, QWidget* parent = nullptr);
    ~MainWindow() override;

    Session& session() { return s_; }

    // The menu item or tool bar button with this name or key.
    QAction* Menu(const std::string& name) const;
    QAction* ToolButton(const std::string& key) const;
    QMenu* ChannelMenu() const { return channelMenu_; }
    QTreeWidget* Tree() const { return tree_; }
    QMdiArea* MdiArea() const { return mdi_; }
    QWidget* TreePane() const { return treePane_; }

    void ApplyLanguage();
    void ApplyCaptions();
    void ShowTitle();
    void LoadTree();
    void ShowChannelCommands(bool show);
    // Shows the channel commands while the channel window is the active one.
    void FollowActiveWindow();
    void CloseAllWindows();
    void CloseAllOtherWindows(QWidget* spare);
    void LoadNewDoc();
    void CommitPendingEdits();
    void ShowBackground();

    // The channel window, opened or given the focus.
    ChannelGrid* OpenChannelWindow();
    ChannelGrid* ChannelWindow() const;
    ChannelEditDialog* OpenEditDialog();
    ChannelEditDialog* EditDialog() const;
    void CascadeDocumentWindows();
    // The feature windows by their tree key ("N2" options, "N3" FM presets,
    // "N4" DTMF, "N6" embedded message): opened or brought to the front.
    QWidget* OpenFeatureWindow(const std::string& key);
    QWidget* FeatureWindow(const std::string& key) const;

    // The channel menu and tool bar schedule a command; a 20 ms timer runs it
    // on the grid's current row once the current event has finished.
    void ScheduleChannelCommand(ChannelCommand command);
    void SetChannelCommandState(int row);

    // The File menu commands.
    void NewCommand();
    void InitializeCommand();
    void OpenCommand();
    void SaveCommand();
    void SaveAsCommand();
    // Opens a file named at start-up, with the checks and messages of Open.
    bool OpenFile(const std::string& path);
    void OpenRecent(const std::string& path);
    std::vector<std::string> RecentFiles() const;

    void ShowAbout();
    // Edit, Undo and Redo; Channel, Sort.
    void UndoCommand();
    void RedoCommand();
    void SortCommand(SortKey key);
    void UpdateUndoActions();
    void ShowBatch();
    void ShowTestData();
    void ShowModelInfo();
    void ShowLanguageDialog();
    void ShowHabits();
    // The language chosen in the language dialog takes effect here.
    void ApplyLanguageIfChanged();

    // File: channels in and out as CSV, comparison with a file, the printed
    // report, the backups of reads. Program: verifying the radio.
    void ImportChannelsCommand();
    void ExportChannelsCommand();
    void CompareWithFileCommand();
    void PrintCommand();
    void ExportPdfCommand();
    // The page that Print and Export PDF put on paper (HTML).
    std::string ReportText() const;
    void OpenBackupCommand();
    void VerifyRadioCommand();
    void SetVerifyAfterWrite(bool on);
    bool VerifyAfterWrite() const { return verifyAfterWrite_; }
    // The last list report shown (skipped rows, differences), while it is open.
    QWidget* ReportWindow() const;

    // The radio link.
    void ReadFromRadio();
    void WriteToRadio();
    void ReadRadioInformation();
    void ShowPasswordDialog();
    void ShowPortDialog();
    TransferController& Transfer() { return *transfer_; }
    QWidget* RadioInformation() const;

    // Program, Fleet Programming: the window, opened or brought to the front.
    FleetWindow* ShowFleetWindow();
    FleetWindow* Fleet() const { return fleetWindow_.data(); }
    // While a fleet runs the document cannot change: the commands that
    // would change it are disabled or refused and the windows that edit it
    // take no input.
    void SetDocumentLocked(bool locked);
    bool DocumentLocked() const { return documentLocked_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The document's keys (undo, redo, save, open, new, close the window)
    // reach the document from every window of the program and every control
    // in it, the text boxes included.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class DocumentKey { None, Undo, Redo, Save, Open, New, CloseWindow };
    static DocumentKey DocumentKeyOf(const QKeyEvent* key);
    // True when the key pressed in this widget is the document's to handle.
    bool TakesDocumentKey(QWidget* where, DocumentKey key) const;
    void RunDocumentKey(DocumentKey key, QWidget* where);
    void BuildMenus();
    void BuildToolBar();
    void BuildTreePane();
    void RestoreWindowState();
    void FitToChannelWindow();
    int SubWindowFrameWidth() const;
    void SaveWindowState();
    void OnNewDocumentDue();
    void RunPendingChannelCommand();
    void TreeClicked(QTreeWidgetItem* item);
    void FocusActiveWindow();
    void AfterDocumentShown();
    void SetUpLink();
    void OnReadFinished();
    // Runs the begun transfer with the progress window until it ends.
    void RunProgress();
    // Reads the radio back into a document of its own over base; nullopt
    // when the read did not succeed (its failure has been reported).
    std::optional<Document> ReadBack(const Document& base);
    void BackupRead();
    void ShowListReport(int titleId, const std::string& summary, const std::vector<std::string>& headers,
                        const std::vector<std::vector<std::string>>& rows);
    void ShowDifferences(int titleId, const std::vector<Difference>& differences, int otherId, int equalId,
                         const std::string& failure = "");
    // A verify's byte differences: where, the bytes this document sends, the bytes the radio holds.
    void ShowByteDifferences(const std::vector<ImageDifference>& differences, const std::string& failure);
    void IdleCheckpoint();
    void RememberFile(const std::string& path);
    void Saved();
    void ForgetFile(const std::string& path);
    void ShowRecentFiles();
    void StepHistory(bool undo);
    // A menu text without its shortcut marks.
    std::string MenuText(int id) const;
    void BeginPendingWrite();
    DocumentHooks Hooks();
    QAction* AddMenuAction(QMenu* menu, const std::string& name, int textId);
    // True (and the user told why) when the document is locked.
    bool RefusedWhileLocked();

    Session& s_;
    FileChooser& chooser_;
    QMdiArea* mdi_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QWidget* treePane_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QLabel* modelLabel_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QMenu* channelMenu_ = nullptr;
    QLabel* statusPanel_[3] = {};
    std::map<std::string, QAction*> menus_;
    std::map<std::string, int> menuTextIds_;
    std::map<std::string, QMenu*> topMenus_;
    std::map<std::string, QAction*> buttons_;
    SubWindowPointer channelSub_;
    QPointer<ChannelEditDialog> editDialog_;
    QTimer newDocumentTimer_;
    QTimer channelCommandTimer_;
    QTimer readFinishedTimer_;
    QTimer writeStartTimer_;
    QTimer checkpointTimer_;
    std::unique_ptr<QtSerialPort> port_;
    std::unique_ptr<QtLinkTimer> waitTimer_;
    std::unique_ptr<TransferController> transfer_;
    QPointer<TransferWindow> progress_;
    SubWindowPointer infoSub_;
    std::map<std::string, SubWindowPointer> featureSubs_;
    ChannelCommand pendingCommand_ = ChannelCommand::None;
    int loadedBackground_ = 0;
    QImage band_;
    int bandHeight_ = 0;
    bool hasSavedGeometry_ = false;
    bool backgroundShown_ = false;
    bool modelChangePending_ = false;
    bool checkpointsPaused_ = false;
    QAction* undoAction_ = nullptr;
    QWidget* hideTreeButton_ = nullptr;
    QAction* recentSeparator_ = nullptr;
    std::vector<QAction*> recentActions_;
    QAction* redoAction_ = nullptr;
    QPointer<QWidget> report_;
    bool verifyAfterWrite_ = false;
    bool backupWarned_ = false; // a failed backup is reported once a run
    QPointer<FleetWindow> fleetWindow_;
    std::optional<FleetWindow::Inputs> fleetInputs_;
    bool documentLocked_ = false;
    int channelStateRow_ = 1; // the grid row the channel commands were last set for
};

} // namespace pz
