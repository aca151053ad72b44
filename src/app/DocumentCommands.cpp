#include "app/DocumentCommands.h"

#include "codeplug/ModelBand.h"
#include <algorithm>
#include <filesystem>

#include "app/DocumentFile.h"
#include "codec/MessageIds.h"
#include "codeplug/Catalogue.h"
#include "session/Session.h"

namespace pz {

namespace {
void Call(const std::function<void()>& f) {
    if (f) f();
}
} // namespace

std::string FileDialogFilter(const Session& s) {
    return s.GetLangText(kMsgFileFilter) + " (*.dat)|*.dat";
}

bool SaveAsCommand(Session& s, FileChooser& chooser, const DocumentHooks& hooks) {
    auto path = chooser.ChooseSave(FileDialogFilter(s), s.doc.DocPath);
    if (!path || path->empty()) return false;
    std::filesystem::path chosen = *path;
    // A name typed without an extension is a code-plug file all the same.
    if (!chosen.has_extension() && chosen.has_filename()) chosen += ".dat";
    const std::string oldPath = s.doc.DocPath;
    const bool oldUntitled = s.doc.DocUntitled;
    s.doc.DocPath = chosen.string();
    bool ok = SaveDocumentFile(s);
    if (!ok) {
        // A file that could not be written does not become the document's.
        s.doc.DocPath = oldPath;
        s.doc.DocUntitled = oldUntitled;
    }
    Call(hooks.RefreshTitle);
    return ok;
}

bool SaveCommand(Session& s, FileChooser& chooser, const DocumentHooks& hooks) {
    if (s.doc.DocUntitled) return SaveAsCommand(s, chooser, hooks);
    std::string text = "\"" + FileNameOf(s.doc.DocPath) + "\"" + s.GetLangText(kMsgConfirmSave);
    if (s.ShowText(text, Buttons::OkCancel, Icon::Question) != Answer::Ok) return false;
    bool ok = SaveDocumentFile(s);
    Call(hooks.RefreshTitle);
    return ok;
}

bool ResolveUnsavedChanges(Session& s, FileChooser& chooser, const DocumentHooks& hooks, UnsavedPolicy policy) {
    if (!HasUnsavedChanges(s)) return true;
    switch (s.Show(kMsgAskSave, Buttons::YesNoCancel, Icon::Warning)) {
    case Answer::Yes:
        // A save the user asked for and that did not happen stops the command:
        // going on would throw the changes away. Exit runs the whole Save
        // command; New and Open save straight to the document's file (the
        // user has just said yes), or through Save As when it has none.
        if (policy != UnsavedPolicy::Exit && !s.doc.DocUntitled) {
            const bool ok = SaveDocumentFile(s);
            Call(hooks.RefreshTitle);
            return ok;
        }
        return policy == UnsavedPolicy::Exit ? SaveCommand(s, chooser, hooks) : SaveAsCommand(s, chooser, hooks);
    case Answer::No:
        return true;
    default:
        return policy == UnsavedPolicy::New;
    }
}

bool NewCommand(Session& s, FileChooser& chooser, const DocumentHooks& hooks) {
    if (!ResolveUnsavedChanges(s, chooser, hooks, UnsavedPolicy::New)) return false;
    return s.Show(kMsgConfirmNew, Buttons::OkCancel, Icon::Warning) == Answer::Ok;
}

bool OpenCommand(Session& s, FileChooser& chooser, const DocumentHooks& hooks, const std::string& folder) {
    if (!ResolveUnsavedChanges(s, chooser, hooks, UnsavedPolicy::Open)) return false;
    auto path =
        folder.empty() ? chooser.ChooseOpen(FileDialogFilter(s)) : chooser.ChooseOpenIn(FileDialogFilter(s), folder);
    if (!path || path->empty()) return false;
    return OpenPath(s, *path, hooks);
}

bool OpenPath(Session& s, const std::string& path, const DocumentHooks& hooks) {
    // The windows close only once the file is known to be a code-plug; a
    // refused file leaves the document, its path and the title alone.
    if (LoadDocumentFile(s, path, [&] { Call(hooks.CloseAllDocumentWindows); }) != LoadOutcome::Loaded) return false;
    Call(hooks.ShowLoadedDocument);
    return true;
}

bool OpenRecentCommand(Session& s, FileChooser& chooser, const DocumentHooks& hooks, const std::string& path) {
    if (!ResolveUnsavedChanges(s, chooser, hooks, UnsavedPolicy::Open)) return false;
    return OpenPath(s, path, hooks);
}

std::vector<std::string> WithRecentFile(std::vector<std::string> list, const std::string& path) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    const std::string entry = ec ? path : full.lexically_normal().string();
    list.erase(std::remove(list.begin(), list.end(), entry), list.end());
    list.insert(list.begin(), entry);
    if (list.size() > kRecentFiles) list.resize(kRecentFiles);
    return list;
}

bool ExitCommand(Session& s, FileChooser& chooser, const DocumentHooks& hooks) {
    return ResolveUnsavedChanges(s, chooser, hooks, UnsavedPolicy::Exit);
}

std::string ModelNameText(const Session& s) {
    return ModelOfPlatform(s.band().PlatformName, s.band().BandText);
}

std::string MainTitleText(const Session& s) {
    return s.GetLangText(12000) + "[" + ModelNameText(s) + ":" + s.band().BandText + "][" + s.GetLangText(12009) + ":" +
           FileNameOf(s.doc.DocPath) + "]";
}

std::string StatusModelText(const Session& s) {
    return ModelNameText(s) + "[" + s.band().BandText + "]";
}

std::string StatusPortText(const Session& s) {
    return s.GetLangText(12008) + std::to_string(s.settings.ComPort);
}

bool ApplyModelChoice(Session& s, const std::string& model, const std::string& band) {
    if (model == ModelNameText(s) && band == s.band().BandText) return false;
    SetModelBand(s.doc, PlatformOfModel(model), band);
    return true;
}

} // namespace pz
