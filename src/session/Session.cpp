#include "session/Session.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace pz {

namespace {

bool OwnerWritable(const std::filesystem::path& file) {
    std::error_code ec;
    const auto perms = std::filesystem::status(file, ec).permissions();
    return !ec && (perms & std::filesystem::perms::owner_write) != std::filesystem::perms::none;
}

void MakeOwnerWritable(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ec);
}

bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    if (!fa || !fb) return false;
    return std::equal(std::istreambuf_iterator<char>(fa), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(fb), std::istreambuf_iterator<char>());
}

} // namespace

Paths Paths::ForAppDir(const std::filesystem::path& appDir) {
    // A folder without a write bit for its owner is a read-only installation
    // even for root, whom access() lets write anywhere.
    return ForAppDir(appDir, ::access(appDir.c_str(), W_OK) == 0 && OwnerWritable(appDir));
}

Paths Paths::ForAppDir(const std::filesystem::path& appDir, bool appDirWritable) {
    Paths p;
    p.AppDir = appDir;
    std::filesystem::path clean = appDir;
    if (!clean.has_filename()) clean = clean.parent_path();
    p.SettingsRoot = clean.parent_path();
    if (appDirWritable) return p;
    // An installed program writes nothing under its prefix: its settings
    // live in the user's configuration folder, the installed copies being
    // the defaults they start from.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base = xdg && *xdg     ? std::filesystem::path(xdg)
                                 : home && *home ? std::filesystem::path(home) / ".config"
                                                 : std::filesystem::temp_directory_path();
    const Paths installed = p;
    p.UserDir = base / "pzcps";
    std::error_code ec;
    std::filesystem::create_directories(p.UserDir, ec);
    const std::pair<std::filesystem::path, std::filesystem::path> copies[] = {
        {installed.SettingIni(), p.SettingIni()},
        {installed.BatchFunIni(), p.BatchFunIni()},
        {installed.HabitIni(), p.HabitIni()},
        {installed.MySetupIni(), p.MySetupIni()}};
    for (const auto& [from, to] : copies) {
        if (!std::filesystem::exists(from, ec)) continue;
        if (std::filesystem::exists(to, ec)) {
            // An earlier version copied read-only defaults as they were, and
            // such a copy could never be changed since: it is mended.
            if (!OwnerWritable(to) && SameBytes(from, to)) MakeOwnerWritable(to);
            continue;
        }
        // Installed files may be read-only (a system image, mode 0444); the
        // user's copy is the user's to change.
        if (std::filesystem::copy_file(from, to, ec)) MakeOwnerWritable(to);
    }
    return p;
}

Answer Session::Show(int textId, Buttons buttons, Icon icon, int titleId) {
    Message m;
    m.TextId = textId;
    m.Text = lang.GetLangText(textId);
    m.Title = titleId ? lang.GetLangText(titleId) : settings.AppTitle;
    m.buttons = buttons;
    m.icon = icon;
    return prompter_->Ask(m);
}

Answer Session::ShowWithDetail(int textId, const std::string& detail, Buttons buttons, Icon icon) {
    Message m;
    m.TextId = textId;
    m.Text = lang.GetLangText(textId);
    if (!detail.empty()) m.Text += "\n\n" + detail;
    m.Title = settings.AppTitle;
    m.buttons = buttons;
    m.icon = icon;
    return prompter_->Ask(m);
}

Answer Session::ShowText(const std::string& text, Buttons buttons, Icon icon) {
    Message m;
    m.Text = text;
    m.Title = settings.AppTitle;
    m.buttons = buttons;
    m.icon = icon;
    return prompter_->Ask(m);
}

} // namespace pz
