// The optional-features window's rules: its lists (the step list follows the
// band, three lists follow the channel table and the FM presets), what
// opening it shows and stores back, and the store of each control.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "features/FeatureView.h"

namespace pz {

class Session;

inline constexpr int kOptCombos = 31; // Combo1(0..30)
inline constexpr int kOptChecks = 8;  // Check1(0..7)
inline constexpr int kPowerOnTextLength = 12;

// Combo1 positions with a meaning of their own.
enum OptCombo : int {
    kOptStep = 0,
    kOptPriorityCh = 2,
    kOptChDispMode = 3,
    kOptSignalRelation = 7, // hidden, never loaded or stored
    kOptVoicePrompt = 9,
    kOptWorkMode = 13,
    kOptFmWorkMode = 14,
    kOptScanMode = 15, // hidden
    kOptCurUhfCh = 17,
    kOptCurFmCh = 18,
    kOptVoxLevel = 24,
    kOptVoxDelay = 25,
    kOptPf1Long = 26,
    kOptPf1Short = 27,
    kOptChDispOption = 30,
};
enum OptCheck : int { kOptVoxTone = 0, kOptVoxProhibit = 1, kOptFmRadioCheck = 5 };

struct OptView {
    std::array<ListControl, kOptCombos> Combo;
    std::array<bool, kOptChecks> Check{};
    std::array<bool, kOptChecks> CheckEnabled{};
    std::array<bool, kOptChecks> CheckVisible{};
    std::string PowerOnText; // the 12 boxes, a blank for an empty box
};

// Fills the lists, shows the block and stores back what showing changed
// (out-of-range positions become entry 0, the PF1 codes on PZ640K, the
// power-on text, ...): what check --fix stores.
OptView OpenOptFeatures(Session& s);
// What the window shows of the block as it is, storing nothing (the window
// opening, after an undo, or to check a value the command line gives).
OptView ShowOptFeatures(Session& s);
// The user chose an entry, ticked a box or changed one box of the power-on
// text (a blank for an emptied box); the other boxes store what they show.
void ChooseOptCombo(Session& s, OptView& v, int index, int position);
void ChooseOptCheck(Session& s, OptView& v, int index, bool on);
void ChooseOptChar(Session& s, OptView& v, int box, char c);
// The channel table or the FM presets changed while the window is open.
void ReshowOptByCh(Session& s, OptView& v);

// The record member behind a control, for messages and the command line.
const char* OptComboMember(int index);
// The text id of the caption a drop-down of the window shows (the display
// option's list shares the channel display's caption).
int OptComboCaptionId(int index);
inline constexpr int kOptCheckCaptionId = 16030; // + the check box's index
inline constexpr int kOptPowerOnCaptionId = 16039;
const char* OptCheckMember(int index);
// A key typed into the power-on text: digits and letters only.
std::optional<char> AcceptPowerOnChar(char c);
// The key function code of a PF1 list position, and back.
int KeyFunctionCode(int position);
int KeyFunctionPosition(int code);

} // namespace pz
