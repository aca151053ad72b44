// The File menu's commands as the main window runs them: New, Open, Save,
// Save As and the unsaved-changes question at exit. Windows and file dialogs
// are reached through the hooks below, so the flows run in tests too.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pz {

class Session;

class FileChooser {
  public:
    virtual ~FileChooser() = default;
    // The filter is "Description (*.dat)|*.dat"; nullopt when cancelled.
    virtual std::optional<std::string> ChooseOpen(const std::string& filter) = 0;
    virtual std::optional<std::string> ChooseSave(const std::string& filter, const std::string& initialPath) = 0;
    // Open, starting in the given folder.
    virtual std::optional<std::string> ChooseOpenIn(const std::string& filter, const std::string& folder) {
        (void)folder;
        return ChooseOpen(filter);
    }
    // A file that is added to (a log): a new name or an existing file, with
    // no question about replacing it.
    virtual std::optional<std::string> ChooseAppend(const std::string& filter, const std::string& initialPath) {
        return ChooseSave(filter, initialPath);
    }
};

struct DocumentHooks {
    std::function<void()> CloseAllDocumentWindows;
    std::function<void()> ShowLoadedDocument; // channel window, captions, cascade
    std::function<void()> RefreshTitle;       // the main window's title and status
};

std::string FileDialogFilter(const Session& s);

// Each returns true when the document was saved.
bool SaveCommand(Session& s, FileChooser& chooser, const DocumentHooks& hooks);
bool SaveAsCommand(Session& s, FileChooser& chooser, const DocumentHooks& hooks);

// The unsaved-changes question (9006). Returns false when the user cancelled
// (New goes on after Cancel) or chose to save and the save did not happen, so
// nothing is lost.
enum class UnsavedPolicy { New, Open, Exit };
bool ResolveUnsavedChanges(Session& s, FileChooser& chooser, const DocumentHooks& hooks, UnsavedPolicy policy);

// True when a new document should be built (the caller defers it).
bool NewCommand(Session& s, FileChooser& chooser, const DocumentHooks& hooks);
// True when a file was opened.
// With a folder, the file dialog starts there.
bool OpenCommand(Session& s, FileChooser& chooser, const DocumentHooks& hooks, const std::string& folder = "");
// Opens the file at path with the same checks and messages (at start-up, a
// file named on the command line; no unsaved-changes question).
bool OpenPath(Session& s, const std::string& path, const DocumentHooks& hooks);
// A file from the recent list: the unsaved-changes question, then OpenPath.
bool OpenRecentCommand(Session& s, FileChooser& chooser, const DocumentHooks& hooks, const std::string& path);

// The recent-files list with path first (full, once), at most kRecentFiles long.
inline constexpr std::size_t kRecentFiles = 8;
std::vector<std::string> WithRecentFile(std::vector<std::string> list, const std::string& path);
// True when the program may end (the caller then runs the exit steps).
bool ExitCommand(Session& s, FileChooser& chooser, const DocumentHooks& hooks);

// The main window's texts.
std::string MainTitleText(const Session& s);
std::string ModelNameText(const Session& s);
std::string StatusModelText(const Session& s);
std::string StatusPortText(const Session& s);

// The model dialog's OK: true when the model or band changed (the caller
// then builds a new document). Sets the platform, band, the document's
// model information and the band limits.
bool ApplyModelChoice(Session& s, const std::string& model, const std::string& band);

} // namespace pz
