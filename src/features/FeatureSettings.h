// The radio-wide settings by name, as scripts reach them: one value set
// through the same store as its window, and the list of stored values that
// the windows would show (and store) differently.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pz {

class Session;

// Stores VALUE under NAME (OptFeatures.MEMBER, Dtmf.MEMBER, Dtmf.Special.N,
// Dtmf.Codes.N, EmbMsg.Line.N, FmPresets.N) as the window would: a list
// value is an entry's text or #P for position P. Returns why the value was
// refused (naming NAME, the value and what is allowed), or nullopt when it
// was stored.
std::optional<std::string> SetFeatureValue(Session& s, const std::string& name, const std::string& value);

struct CheckFinding {
    CheckFinding(std::string name, std::string stored, std::string shown, std::string cannotFix = {})
        : Name(std::move(name)), Stored(std::move(stored)), Shown(std::move(shown)), CannotFix(std::move(cannotFix)) {}
    std::string Name;
    std::string Stored;
    std::string Shown;
    // Empty when FixDocument stores the shown value (check --fix fixes it);
    // otherwise why it does not, and what does.
    std::string CannotFix;
};
// Every stored value that the feature windows or the channel grid would show
// differently from what is stored, and every channel ID code that opening
// the file resets (the stored record is the document's saved one). The
// document is left as it was.
std::vector<CheckFinding> CheckDocument(Session& s);
// Every radio-wide setting by its name, with the text its window shows
// (a list entry's text, "On"/"Off" for a box), in the order of the windows:
// options, DTMF, message, FM presets. Nothing is stored.
struct ShownSetting {
    std::string Name;
    std::string Text;
    std::string Caption; // the window's caption of the setting, in the session's language
};
std::vector<ShownSetting> ShownSettings(Session& s);

// Stores what the optional-features, DTMF and message windows show, each
// value as the window's own store of it would (the windows themselves store
// only what the user changes).
void FixDocument(Session& s);

} // namespace pz
