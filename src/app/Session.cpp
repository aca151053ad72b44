/*
 * Derives the settings directory from the program directory and builds each message box the
 * session shows. The three Show variants fill a Message from language texts or plain text and all
 * hand it to the same prompter, whose answer they return.
 */
#include "app/Session.h"

namespace pz {

Paths Paths::ForAppDir(const std::filesystem::path& appDir) {
    Paths p;
    p.AppDir = appDir;
    std::filesystem::path clean = appDir;
    // A directory given with a trailing separator has no filename, so it is trimmed first.
    // "/opt/pz/bin/" becomes "/opt/pz/bin" and gives the root "/opt/pz", as "/opt/pz/bin" would.
    if (!clean.has_filename()) clean = clean.parent_path();
    p.SettingsRoot = clean.parent_path();
    return p;
}

Answer Session::Show(int textId, Buttons buttons, Icon icon, int titleId) {
    Message m;
    m.TextId = textId;
    m.Text = lang.GetLangText(textId);
    // A titleId of 0 means the window title is the program title.
    m.Title = titleId ? lang.GetLangText(titleId) : settings.AppTitle;
    m.buttons = buttons;
    m.icon = icon;
    return prompter_->Ask(m);
}

Answer Session::ShowWithDetail(int textId, const std::string& detail, Buttons buttons, Icon icon) {
    Message m;
    m.TextId = textId;
    m.Text = lang.GetLangText(textId);
    // An empty detail adds nothing. Otherwise it follows the language text after one blank line.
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
