#include "app/DocumentCommands.h"

#include "app/Session.h"
#include "codeplug/Catalogue.h"
#include "codeplug/DatFile.h"

namespace pz {

namespace {
void Call(const std::function<void()>& f) {
    if (f) f();
}
} // namespace

std::string FileDialogFilter(const Session& s) { return s.GetLangText(9001) + " (*.dat)|*.dat"; }

bool SaveAsCommand(Session& s, FileChooser& chooser, const DocumentHooks& hooks) {
    auto path = chooser.ChooseSave(FileDialogFilter(s), s.doc.DocPath);
    if (!path || path->empty()) return false;
    s.doc.DocPath = *path;
    bool ok = SaveDocumentFile(s);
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

bool ResolveUnsavedChanges(Session& s, FileChooser& chooser, const DocumentHooks& hooks,
                           UnsavedPolicy policy) {
    if (!HasUnsavedChanges(s)) return true;
    switch (s.Show(kMsgAskSave, Buttons::YesNoCancel, Icon::Warning)) {
    case Answer::Yes:
        // A save the user asked for and that did not happen stops the command:
        // going on would throw the changes away.
        return SaveCommand(s, chooser, hooks);
    case Answer::No: return true;
    default: return policy == UnsavedPolicy::CancelContinues;
    }
}

bool NewCommand(Session& s, FileChooser& chooser, const DocumentHooks& hooks) {
    if (!ResolveUnsavedChanges(s, chooser, hooks, UnsavedPolicy::CancelContinues)) return false;
    return s.Show(9026, Buttons::OkCancel, Icon::Warning) == Answer::Ok;
}

bool OpenCommand(Session& s, FileChooser& chooser, const DocumentHooks& hooks) {
    if (!ResolveUnsavedChanges(s, chooser, hooks, UnsavedPolicy::CancelStops)) return false;
    auto path = chooser.ChooseOpen(FileDialogFilter(s));
    if (!path || path->empty()) return false;
    s.doc.DocPath = *path;
    Call(hooks.CloseAllDocumentWindows);
    if (LoadDocumentFile(s) != LoadOutcome::Loaded) return false;
    Call(hooks.ShowLoadedDocument);
    return true;
}

bool ExitCommand(Session& s, FileChooser& chooser, const DocumentHooks& hooks) {
    return ResolveUnsavedChanges(s, chooser, hooks, UnsavedPolicy::CancelStops);
}

std::string ModelNameText(const Session& s) {
    return ModelOfPlatform(s.band().PlatformName, s.band().BandText);
}

std::string MainTitleText(const Session& s) {
    return s.GetLangText(12000) + "[" + ModelNameText(s) + ":" + s.band().BandText + "][" +
           s.GetLangText(12009) + ":" + FileNameOf(s.doc.DocPath) + "]";
}

std::string StatusModelText(const Session& s) { return ModelNameText(s) + "[" + s.band().BandText + "]"; }

std::string StatusPortText(const Session& s) {
    return s.GetLangText(12008) + std::to_string(s.settings.ComPort);
}

bool ApplyModelChoice(Session& s, const std::string& model, const std::string& band) {
    if (model == ModelNameText(s) && band == s.band().BandText) return false;
    s.band().PlatformName = PlatformOfModel(model);
    s.band().BandText = band;
    auto& info = s.doc.CodePlug.ModelInfo;
    SetField(info.Platform, s.band().PlatformName);
    info.BandCode = BandCodeOf(band);
    s.doc.Info.BandCode = info.BandCode;
    LoadBandLimits(s.band());
    return true;
}

} // namespace pz
