/*
 * Runs the program's start-up and exit steps against a Session. RunStartup fills the settings in a
 * fixed order: version table and defaults, mysetup.ini, service mode, language, the first
 * document, the raw flag records, then the habits. The language file must be in use before
 * NewDocument and the program title read through GetLangText. ChooseLanguage and
 * SaveCurrentLanguage keep mysetup.ini in step when the user changes language. RunExitSteps writes
 * the feature flags back.
 */
#include "app/Startup.h"

#include "codeplug/ModelBand.h"
#include <cstdlib>
#include <fstream>

#include "app/Defaults.h"
#include "channels/Habits.h"
#include "codeplug/DatFile.h"
#include "service/ServiceMode.h"
#include "session/IniFile.h"
#include "session/Session.h"

namespace pz {

namespace {

constexpr const char* kSetupSection = "language";

// Accepts "true" or "false" in any case, or any number, where nonzero is true: " 2 " gives true
// and "0" false. Anything else gives nullopt, so the caller's default applies.
std::optional<bool> ParseBoolean(const std::string& text) {
    std::string t = TrimBlanks(text);
    if (EqualsNoCase(t, "true")) return true;
    if (EqualsNoCase(t, "false")) return false;
    if (auto v = ParseNumber(t)) return *v != 0.0;
    return std::nullopt;
}

// Reads a raw settings record; a missing file is created empty and reads
// as zero bytes. False on any other error.
template <std::size_t N>
bool ReadRawRecord(const std::filesystem::path& path, std::array<uint8_t, N>& out, bool create) {
    // Zero-filling first means a short or newly created file leaves the rest of the record zero.
    out.fill(0);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        if (ec) return false;
        if (!create) return true;
        std::ofstream created(path, std::ios::binary);
        return static_cast<bool>(created);
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.read(reinterpret_cast<char*>(out.data()), N);
    // A file shorter than N only sets failbit, so it still counts as read. Only a stream error
    // fails.
    return !in.bad();
}

void UseLanguageFile(Session& s) {
    s.lang.UseFile(s.paths.LanguageDir() / s.settings.LanguageFile);
}

} // namespace

int SystemDefaultLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // The first set variable decides even when it does not name Chinese. With LC_ALL=C and
        // LANG=zh_CN.UTF-8 the result is English. rfind at position 0 is a prefix test.
        if (v && *v) return std::string(v).rfind("zh_CN", 0) == 0 ? kLanguageChinese : kLanguageEnglish;
    }
    return kLanguageEnglish;
}

void RunStartup(Session& s, bool persist) {
    // Version table first; the document's format is ours.
    SetField(s.doc.CodePlug.FileTag, kProgramFormat);
    s.versions = VersionTable::Load(s.paths.VersionIni());

    auto& st = s.settings;
    st.LanguageId = kLanguageEnglish;
    st.LanguageFile = "english.ini";
    st.AppliedLanguageId = kLanguageEnglish;
    SetModelBand(s.doc, "PZ640", "245 - 245.9875 MHz");

    // Numbers are always read and written with "." here, whatever the
    // user's locale, so the locale is left alone.

    const IniFile setup = IniFile::Load(s.paths.MySetupIni());
    // Port 1 stays only when comPort is missing or not a 16-bit number.
    st.ComPort = 1;
    st.IsFirstRun = ParseBoolean(setup.Get(kSetupSection, "IsFirstRun", "")).value_or(false);
    if (auto v = ParseInt16(setup.Get(kSetupSection, "comPort", ""))) st.ComPort = *v;
    if (auto v = ParseInt16(setup.Get(kSetupSection, "Handshaking", ""))) st.Handshaking = *v;
    if (auto v = ParseInt16(setup.Get(kSetupSection, "StopBit", ""))) st.StopBit = *v;

    DetectServiceMode(s);
    // In service mode the locale picks the language. A later run that is not a first run still
    // lets CurrentLanguage from mysetup.ini override it.
    if (st.ServiceMode) {
        st.LanguageId = static_cast<int16_t>(SystemDefaultLanguage());
        st.LanguageFile = LanguageFileFor(st.LanguageId);
    }

    IniFile out = setup;
    // A first run keeps the default or locale language and writes IsFirstRun back as 0, so later
    // runs read CurrentLanguage.
    if (st.IsFirstRun) {
        out.Set(kSetupSection, "IsFirstRun", "0");
    } else if (auto v = ParseInt16(setup.Get(kSetupSection, "CurrentLanguage", ""))) {
        st.LanguageId = *v;
        // An id LanguageFileFor does not know still sets LanguageId but keeps the language file
        // chosen so far.
        if (const char* file = LanguageFileFor(*v)) st.LanguageFile = file;
    }
    out.Set(kSetupSection, "comPort", std::to_string(st.ComPort));
    out.Set(kSetupSection, "CurrentLanguage", std::to_string(st.LanguageId));
    if (persist) out.Save(s.paths.MySetupIni());

    UseLanguageFile(s);
    NewDocument(s);
    st.AppTitle = s.GetLangText(12000);

    std::array<uint8_t, 4> setting{};
    std::array<uint8_t, 21> batch{};
    // Both records must read for their bytes to be used. If either fails, both fall back to the
    // defaults below.
    if (ReadRawRecord(s.paths.SettingIni(), setting, persist) && ReadRawRecord(s.paths.BatchFunIni(), batch, persist)) {
        // Only the first two feature flags come from Setting.ini; the last two are always 1.
        st.FeatureFlags = {setting[0], setting[1], 1, 1};
        st.BatchFunFlags = batch;
    } else {
        st.FeatureFlags = {0, 0, 1, 1};
        st.BatchFunFlags.fill(1);
    }
    LoadHabits(s);
}

void RunExitSteps(Session& s) {
    WriteFileAtomically(s.paths.SettingIni(), s.settings.FeatureFlags.data(), s.settings.FeatureFlags.size());
}

void SaveCurrentLanguage(const Session& s) {
    WriteProfileString(s.paths.MySetupIni(), kSetupSection, "CurrentLanguage", std::to_string(s.settings.LanguageId));
}

void ChooseLanguage(Session& s, int n) {
    auto& st = s.settings;
    // Choosing the current language again reloads nothing. The previous language is kept in
    // AppliedLanguageId before it is replaced.
    if (n != st.LanguageId) {
        st.AppliedLanguageId = st.LanguageId;
        st.LanguageId = static_cast<int16_t>(n);
        st.LanguageFile = n == kLanguageChinese ? "chinese.ini" : "english.ini";
        UseLanguageFile(s);
    }
    // The choice is written to mysetup.ini even when it did not change.
    SaveCurrentLanguage(s);
}

} // namespace pz
