// The one state object of the program: settings, language, version table,
// the document, the editing preferences and the notifier through which the
// core tells open windows what changed. Owned by the application and passed by
// reference; there are no mutable globals.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "codec/ListBinding.h"
#include "codec/Prompter.h"
#include "codeplug/Document.h"
#include "session/ChangeNotifier.h"
#include "session/History.h"
#include "session/Language.h"
#include "session/VersionTable.h"

namespace pz {

struct Paths {
    std::filesystem::path AppDir;       // the directory of the executable
    std::filesystem::path SettingsRoot; // its parent: files shared by all versions
    std::string ExecutableName = "pzcps";

    // Where the program writes its settings when the installation is not
    // writable ($XDG_CONFIG_HOME/pzcps); empty when it is.
    std::filesystem::path UserDir;

    static Paths ForAppDir(const std::filesystem::path& appDir);
    static Paths ForAppDir(const std::filesystem::path& appDir, bool appDirWritable);
    std::filesystem::path MySetupIni() const { return Own("mysetup.ini", SettingsRoot / "language"); }
    std::filesystem::path VersionIni() const { return SettingsRoot / "Version.ini"; }
    std::filesystem::path LanguageDir() const { return AppDir / "language"; }
    std::filesystem::path SettingIni() const { return Own("Setting.ini", AppDir); }
    std::filesystem::path BatchFunIni() const { return Own("BatchFun.ini", AppDir); }
    std::filesystem::path HabitIni() const { return Own("Habit.ini", AppDir); }
    std::filesystem::path InitDir() const { return AppDir / "Init"; }
    std::filesystem::path ServiceMarker() const { return AppDir / "TestData.ini"; }

  private:
    std::filesystem::path Own(const char* name, const std::filesystem::path& installed) const {
        return UserDir.empty() ? installed / name : UserDir / name;
    }
};

struct Settings {
    bool IsFirstRun = false;
    int16_t ComPort = 1;
    int16_t Handshaking = 0;
    int16_t StopBit = 1;
    int16_t LanguageId = kLanguageEnglish;
    std::string LanguageFile = "english.ini";
    int AppliedLanguageId = kLanguageEnglish;
    std::array<uint8_t, 4> FeatureFlags{0, 0, 1, 1};
    std::array<uint8_t, 21> BatchFunFlags{};
    bool ServiceMode = false;
    std::string AppTitle; // text 12000 of the language chosen at start-up
};

struct Habits {
    bool PasteNoPrompt = false;
    bool PasteInserts = false;
    bool DeleteNoPrompt = false;
    bool DeleteShifts = false;
    bool UseOffsetFre = false;
};

struct ChannelClipboard {
    ChannelRecord Record;
    bool ClipboardFull = false;
};

// The answer of the paste or delete prompt with its do-not-ask box.
struct ConfirmAnswer {
    bool Yes = false;
    bool DontAskAgain = false;
};

struct TransferState {
    int TransferKind = 0; // 0 idle, 1 read, 2 write, 3 radio information
    int Step = 0;
    std::string EnteredPassword; // the programming password last typed, kept for the run
};

class Session : public Alerts {
  public:
    explicit Session(Prompter& prompter) : prompter_(&prompter) {}

    Paths paths;
    Settings settings;
    LanguageTexts lang;
    VersionTable versions;
    Document doc;
    Habits habits;
    ChannelClipboard clipboard;
    // The document's undo and redo.
    History history;
    // Open windows listen here for what changed in the document.
    ChangeNotifier changes;
    // The paste (mode 1) or delete (mode 2) prompt with its do-not-ask box;
    // nullopt when it was closed without Yes or No. Empty: nobody to ask.
    std::function<std::optional<ConfirmAnswer>(int mode)> AskConfirm;
    TransferState transfer;
    bool InitKeepsChannels = false;
    // Starts another installed program version; false when it cannot.
    std::function<bool(const std::filesystem::path&)> StartProgram;

    std::string GetLangText(int id) const { return lang.GetLangText(id); }
    // A language text with its %1, %2, ... filled in.
    std::string GetLangText(int id, const std::vector<std::string>& values) const {
        return FillText(lang.GetLangText(id), values);
    }
    Answer Show(int textId, Buttons buttons = Buttons::Ok, Icon icon = Icon::None, int titleId = 0);
    Answer ShowText(const std::string& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None);
    // A language text with a second paragraph of detail below it.
    Answer ShowWithDetail(int textId, const std::string& detail, Buttons buttons = Buttons::Ok, Icon icon = Icon::None);

    void Alert(int textId, Icon icon) override { Show(textId, Buttons::Ok, icon); }
    void AlertLiteral(const std::string& text) override { ShowText(text); }

    Band& band() { return doc.band; }
    const Band& band() const { return doc.band; }
    Prompter& prompter() { return *prompter_; }
    void SetPrompter(Prompter& p) { prompter_ = &p; }

  private:
    Prompter* prompter_;
};

// Runs fn with the session's document replaced by doc and nothing announced,
// then puts the session's own document back; doc then holds what fn made of
// it. For looking at a document that is not the one being edited.
template <class Fn> void WithDocument(Session& s, Document& doc, Fn fn) {
    ChangeNotifier::Silence quiet(s.changes);
    std::swap(s.doc, doc);
    struct Restore {
        Session& s;
        Document& doc;
        ~Restore() { std::swap(s.doc, doc); }
    } restore{s, doc};
    fn();
}

} // namespace pz
