/*
 * Builds the option-features window state (OptView) from the code plug's OptFeatures block and
 * writes control changes back into that block. ShowCombo is the shared path: moving a drop-down to
 * a different position calls StoreCombo, which writes the member named in kComboMembers. Because
 * of this, opening the window stores back every value that shows differently from its stored form.
 * OpenOptFeatures fills the lists, shows each control from a copy of the block, and then shows the
 * check boxes and the power-on text. ShowOptFeatures runs the same steps but restores the whole
 * code plug afterwards. The Choose functions store user input, and ReshowOptByCh refills the three
 * channel-dependent lists.
 */
#include "features/OptFeaturesRules.h"

#include "channels/ChannelTable.h"
#include "codec/TextHelpers.h"
#include "codeplug/Catalogue.h"
#include "session/Session.h"

namespace pz {

namespace {

using Member = int16_t OptFeatures::*;

// The member each Combo1 stores (nullptr: Combo1(7), which stores nothing).
const Member kComboMembers[kOptCombos] = {
    &OptFeatures::StepIndex,      &OptFeatures::SqlLevel,      &OptFeatures::PriorityCh,  &OptFeatures::ChDispMode,
    &OptFeatures::ScreenColor,    &OptFeatures::Backlight,     &OptFeatures::BatterySave, nullptr,
    &OptFeatures::CtcssTailMode,  &OptFeatures::VoicePrompt,   &OptFeatures::KeyBeep,     &OptFeatures::BeepVolume,
    &OptFeatures::PowerOnDisp,    &OptFeatures::RadioWorkMode, &OptFeatures::FmWorkMode,  &OptFeatures::ScanMode,
    &OptFeatures::ReverseFreqSet, &OptFeatures::CurUhfCh,      &OptFeatures::CurFmCh,     &OptFeatures::Tot,
    &OptFeatures::ScanPause,      &OptFeatures::TotPreAlert,   &OptFeatures::TotRekey,    &OptFeatures::TotReset,
    &OptFeatures::VoxLevel,       &OptFeatures::VoxDelay,      &OptFeatures::Pf1Long,     &OptFeatures::Pf1Short,
    &OptFeatures::Pf2Key,         &OptFeatures::FmRadio,       &OptFeatures::ChDispOption};
// Each entry matches kComboMembers at the same index, including the null at 7.
const char* const kComboNames[kOptCombos] = {
    "StepIndex",   "SqlLevel",      "PriorityCh",     "ChDispMode", "ScreenColor", "Backlight",   "BatterySave",
    nullptr,       "CtcssTailMode", "VoicePrompt",    "KeyBeep",    "BeepVolume",  "PowerOnDisp", "RadioWorkMode",
    "FmWorkMode",  "ScanMode",      "ReverseFreqSet", "CurUhfCh",   "CurFmCh",     "Tot",         "ScanPause",
    "TotPreAlert", "TotRekey",      "TotReset",       "VoxLevel",   "VoxDelay",    "Pf1Long",     "Pf1Short",
    "Pf2Key",      "FmRadio",       "ChDispOption"};
// The member each Check1 stores (nullptr: Check1(5) shows FmRadio, stores nothing).
const Member kCheckMembers[kOptChecks] = {&OptFeatures::VoxTone,       &OptFeatures::VoxProhibit,
                                          &OptFeatures::FactoryDebug,  &OptFeatures::Whisper,
                                          &OptFeatures::NoSigTailElim, nullptr,
                                          &OptFeatures::InitOperation, &OptFeatures::AlarmKey};
// Each entry matches kCheckMembers at the same index. Index 5 has a name but no member.
const char* const kCheckNames[kOptChecks] = {"VoxTone",       "VoxProhibit", "FactoryDebug",  "Whisper",
                                             "NoSigTailElim", "FmRadio",     "InitOperation", "AlarmKey"};

// The range is inclusive and gives nothing when from > to. For example, Numbers(15, 240, 15) gives
// "15", "30", … "240", which is 16 entries.
std::vector<std::string> Numbers(int from, int to, int step = 1) {
    std::vector<std::string> out;
    for (int n = from; n <= to; n += step)
        out.push_back(std::to_string(n));
    return out;
}

std::vector<std::string> Texts(const Session& s, std::initializer_list<int> ids) {
    std::vector<std::string> out;
    for (int id : ids)
        out.push_back(s.GetLangText(id));
    return out;
}

// The default store writes the list position, so an entry put first shifts every number by one. In
// the Tot list, position 0 is the text entry and position 1 shows "15".
std::vector<std::string> WithFirst(std::string first, std::vector<std::string> rest) {
    rest.insert(rest.begin(), std::move(first));
    return rest;
}

// These three lists depend on the channel table and the FM presets, which is why ReshowOptByCh
// refills them on their own.
void FillChannelLists(const Session& s, OptView& v) {
    v.Combo[kOptPriorityCh].Items = UsableChannelPicker(s);
    v.Combo[kOptCurUhfCh].Items = AllChannelPicker(s.doc.CodePlug);
    v.Combo[kOptCurFmCh].Items = FmPresetPicker(s.doc.CodePlug);
}

void FillLists(const Session& s, OptView& v) {
    auto& c = v.Combo;
    // Step position is what gets stored, so the same stored index names a different step on a 24x
    // band (3 entries) than on other bands (9 entries).
    if (Is24xBandText(s.band().BandText))
        c[0].Items = {"12.5K", "25K", "50K"};
    else
        c[0].Items = {"5K", "6.25K", "10K", "12.5K", "15K", "20K", "25K", "30K", "50K"};
    c[1].Items = Numbers(0, 9);
    FillChannelLists(s, v);
    c[3].Items = Texts(s, {16040, 16041, 16042});
    c[4].Items = Texts(s, {16043, 16044, 16045});
    c[5].Items = Texts(s, {16046, 16047, 16048});
    c[6].Items = Texts(s, {16046, 16049, 16050, 16051});
    c[7].Items = Texts(s, {16052, 16053});
    c[8].Items = Texts(s, {16300, 16301, 16054, 16055});
    c[9].Items = Texts(s, {16056, 16058});
    c[10].Items = Texts(s, {16046, 16047});
    c[11].Items = Numbers(1, 5);
    c[12].Items = Texts(s, {16059, 16060, 16061});
    c[13].Items = Texts(s, {16062, 16063});
    c[14].Items = Texts(s, {16064, 16065});
    c[15].Items = Texts(s, {16066, 16067, 16068});
    c[16].Items = Texts(s, {16069, 16070, 16071, 16072});
    c[19].Items = WithFirst(s.GetLangText(16046), Numbers(15, 240, 15));
    c[20].Items = Texts(s, {16073, 16074, 16075});
    c[21].Items = WithFirst(s.GetLangText(16046), Numbers(1, 10));
    c[22].Items = Numbers(0, 60);
    c[23].Items = Numbers(0, 30);
    c[24].Items = WithFirst(s.GetLangText(16046), Numbers(1, 3));
    c[25].Items = {"0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0", "4.5", "5.0"};
    c[26].Items = Texts(s, {16076, 16077, 16078, 16080});
    // Both PF1 lists offer the same entries, and their positions become key codes through
    // KeyFunctionCode.
    c[27].Items = c[26].Items;
    c[28].Items = Texts(s, {16085, 16084});
    c[29].Items = Texts(s, {16046, 16047});
    c[30].Items = Texts(s, {16200, 16201});
}

// The hidden three-entry list behind the voice prompt.
std::vector<std::string> VoicePromptMaster(const Session& s) {
    return Texts(s, {16056, 16057, 16058});
}

OptFeatures& Opt(Session& s) {
    return s.doc.CodePlug.Features.OptFeatures;
}

// Only the enabled flags change; the values of the VOX tone, level and delay are left as they are.
void SetVoxEnable(OptView& v) {
    const bool allowed = !v.Check[kOptVoxProhibit];
    v.CheckEnabled[kOptVoxTone] = allowed;
    v.Combo[kOptVoxLevel].Enabled = allowed;
    v.Combo[kOptVoxDelay].Enabled = allowed;
}

// Declared ahead because ShowCombo and StoreChDispMode call StoreCombo, and StoreCombo calls
// StoreChDispMode.
void StoreCombo(Session& s, OptView& v, int i);

// Showing a value in a drop-down is a change of that control when it shows
// another entry than before, and a change stores, as a user's choice does.
void ShowCombo(Session& s, OptView& v, int i, int position) {
    // An unchanged position stores nothing, so opening the window writes back only the values that
    // show differently.
    if (v.Combo[i].Selected == position) return;
    v.Combo[i].Selected = position;
    StoreCombo(s, v, i);
}

// Display mode 1 fixes the work mode at position 1, disables it, and shows the display option that
// was stored before these nested stores ran. Any other mode re-enables the work mode and resets
// and hides the display option list.
void StoreChDispMode(Session& s, OptView& v) {
    const int position = v.Combo[kOptChDispMode].Selected;
    // When nothing is selected, nothing is stored.
    if (position < 0) return;
    const int16_t optionBefore = Opt(s).ChDispOption;
    Opt(s).ChDispMode = static_cast<int16_t>(position);
    if (position == 1) {
        ShowCombo(s, v, kOptWorkMode, 1);
        v.Combo[kOptWorkMode].Enabled = false;
        ShowCombo(s, v, kOptChDispOption, v.Combo[kOptChDispOption].PositionShowing(optionBefore));
        v.Combo[kOptChDispOption].Visible = true;
    } else {
        v.Combo[kOptWorkMode].Enabled = true;
        ShowCombo(s, v, kOptChDispOption, 0);
        v.Combo[kOptChDispOption].Visible = false;
    }
}

void StoreCombo(Session& s, OptView& v, int i) {
    const ListControl& box = v.Combo[i];
    const Member member = kComboMembers[i];
    // Combo 7 has no member and stores nothing.
    if (!member) return;
    // Display mode is handled before the copy is taken. Its nested ShowCombo stores write Opt(s)
    // directly, and writing a copy back afterwards would undo them.
    if (i == kOptChDispMode) {
        StoreChDispMode(s, v);
        return;
    }
    // Each case edits a copy that is written back whole at the end, so a case that stores nothing
    // leaves the block unchanged.
    OptFeatures block = Opt(s);
    switch (i) {
    case kOptPriorityCh:
        // Position 0 or no selection stores 0. Otherwise the shown text is parsed as a channel
        // number, and text that does not parse leaves the member as it was.
        if (box.Selected <= 0)
            block.PriorityCh = 0;
        else if (auto n = ParseInt16(box.Text()))
            block.PriorityCh = *n;
        break;
    case kOptCurUhfCh:
    case kOptCurFmCh:
        // These lists store the channel or preset number they show, not their position.
        if (auto n = ParseInt16(box.Text())) block.*member = *n;
        break;
    case kOptPf1Long:
    case kOptPf1Short:
        // For example, position 3 stores code 4, and no selection stores 0.
        block.*member = static_cast<int16_t>(box.Selected < 0 ? 0 : KeyFunctionCode(box.Selected));
        break;
    case kOptVoicePrompt: {
        // Stored as the position of the same text in the hidden master list.
        ListControl master{VoicePromptMaster(s)};
        // The window's list has two entries and the master list has three. If the texts differ,
        // choosing the window's second entry stores master position 2.
        const int at = master.Find(box.Text());
        if (box.Selected >= 0 && at >= 0) block.VoicePrompt = static_cast<int16_t>(at);
        break;
    }
    default:
        // For every other list, the position itself is the stored value.
        if (box.Selected >= 0) block.*member = static_cast<int16_t>(box.Selected);
    }
    Opt(s) = block;
}

void ShowCheck(Session& s, OptView& v, int j, int16_t stored) {
    // A box starts unticked; only a tick is a change, and only a change stores.
    const bool on = stored == 1;
    // Only a stored 1 ticks the box. Any other value, such as 2, shows unticked, matches the
    // starting state and stores nothing.
    if (v.Check[j] == on) return;
    v.Check[j] = on;
    if (j == kOptVoxProhibit) SetVoxEnable(v);
    if (kCheckMembers[j]) Opt(s).*kCheckMembers[j] = on ? 1 : 0;
}

void StorePowerOnText(Session& s, const std::string& boxes) {
    // The text is cut or blank-padded to exactly 12 characters, so "ABC" is stored followed by
    // nine blanks.
    std::string text = boxes.substr(0, kPowerOnTextLength);
    text.resize(kPowerOnTextLength, ' ');
    SetField(Opt(s).PowerOnText, text);
}

// The channel-dependent lists and the work modes that follow them.
void ShowChannelLists(Session& s, OptView& v, const OptFeatures& copy, bool afterChange) {
    // Each list is shown from the stored number, and the work modes are then forced or enabled
    // according to whether anything is shown.
    auto& c = v.Combo;
    ListControl& priority = c[kOptPriorityCh];
    const std::string priorityText =
        copy.PriorityCh > 0 ? std::to_string(copy.PriorityCh) : (priority.Items.empty() ? "" : priority.Items[0]);
    ShowCombo(s, v, kOptPriorityCh, priority.PositionOfText(priorityText));
    ShowCombo(s, v, kOptCurUhfCh, c[kOptCurUhfCh].PositionOfText(std::to_string(copy.CurUhfCh)));
    ShowCombo(s, v, kOptCurFmCh, c[kOptCurFmCh].PositionOfText(std::to_string(copy.CurFmCh)));
    // With no working channel shown, the work mode is forced to position 0 and both lists are
    // disabled.
    if (c[kOptCurUhfCh].Selected < 0) {
        // No channel to work on: the radio works in frequency mode.
        ShowCombo(s, v, kOptWorkMode, 0);
        c[kOptCurUhfCh].Enabled = false;
        c[kOptWorkMode].Enabled = false;
    } else {
        c[kOptCurUhfCh].Enabled = true;
        // This reads the live block, not the copy, so a display mode stored earlier during the
        // same opening counts.
        c[kOptWorkMode].Enabled = Opt(s).ChDispMode != 1;
    }
    if (c[kOptCurFmCh].Selected < 0) {
        // With no FM preset shown, the FM work mode is forced to position 0 and both lists are
        // disabled.
        ShowCombo(s, v, kOptFmWorkMode, 0);
        c[kOptCurFmCh].Enabled = false;
        c[kOptFmWorkMode].Enabled = false;
    } else {
        // After a change of channels or presets a single preset leaves
        // nothing to choose: the list is usable only with more than one.
        c[kOptCurFmCh].Enabled = !afterChange || c[kOptCurFmCh].Items.size() > 1;
        c[kOptFmWorkMode].Enabled = true;
    }
}

} // namespace

int OptComboCaptionId(int index) {
    // Drop-downs 0–28 take 16001 + index, so index 3 gets 16004. Index 29 gets 16035, and 30 or
    // above gets 16004, the same caption as index 3.
    return index < 29 ? 16001 + index : (index == 29 ? 16035 : 16004);
}

const char* OptComboMember(int index) {
    // Returns null outside 0..30, and also for index 7.
    return index >= 0 && index < kOptCombos ? kComboNames[index] : nullptr;
}
const char* OptCheckMember(int index) {
    return index >= 0 && index < kOptChecks ? kCheckNames[index] : nullptr;
}

std::optional<char> AcceptPowerOnChar(char c) {
    // Only ASCII digits and letters are accepted; every other key gives nullopt.
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return c;
    return std::nullopt;
}

// Code 3 has no list position. Positions 0–2 map to the same codes, and position 3 gives 4,
// position 4 gives 5.
int KeyFunctionCode(int position) {
    return position < 3 ? position : position + 1;
}
// This is the inverse of KeyFunctionCode. Code 5 gives position 4, and code 3, which no position
// offers, shows position 0.
int KeyFunctionPosition(int code) {
    if (code < 3) return code;
    return code == 3 ? 0 : code - 1;
}

OptView OpenOptFeatures(Session& s) {
    OptView v;
    // Every check is enabled and visible except checks 2, 3 and 5, which are hidden.
    v.CheckEnabled.fill(true);
    v.CheckVisible.fill(true);
    for (int j : {2, 3, static_cast<int>(kOptFmRadioCheck)})
        v.CheckVisible[j] = false;
    // Positions are looked up among the entries, so the lists must be filled before anything is
    // shown.
    FillLists(s, v);
    v.Combo[kOptSignalRelation].Visible = false;
    v.Combo[kOptScanMode].Visible = false;
    v.Combo[kOptChDispOption].Visible = false;
    v.PowerOnText = std::string(kPowerOnTextLength, ' ');

    // Shown from a private copy taken now; each store writes one member.
    OptFeatures copy = Opt(s);
    auto& c = v.Combo;
    // PositionShowing maps a stored value to a list position. Through ShowCombo, any position that
    // differs is stored straight back.
    auto show = [&](int i, int16_t stored) { ShowCombo(s, v, i, c[i].PositionShowing(stored)); };
    show(0, copy.StepIndex);
    show(1, copy.SqlLevel);
    show(kOptChDispMode, copy.ChDispMode);
    // This repeats the fixing of the work mode for the case where display mode 1 was already
    // showing, so ShowCombo did not run StoreChDispMode.
    if (copy.ChDispMode == 1) {
        ShowCombo(s, v, kOptWorkMode, 1);
        c[kOptWorkMode].Enabled = false;
    }
    show(4, copy.ScreenColor);
    show(5, copy.Backlight);
    show(6, copy.BatterySave);
    show(8, copy.CtcssTailMode);
    {
        // The voice prompt shows the text its hidden master list shows; a
        // stored entry the window does not offer shows nothing and is kept.
        ListControl master{VoicePromptMaster(s)};
        // The stored value picks a text in the master list, and that text is looked up in the
        // window's list.
        const int at = master.PositionShowing(copy.VoicePrompt);
        const int shown = at >= 0 ? c[kOptVoicePrompt].Find(master.Items[at]) : -1;
        if (shown >= 0) ShowCombo(s, v, kOptVoicePrompt, shown);
    }
    show(10, copy.KeyBeep);
    show(11, copy.BeepVolume);
    show(12, copy.PowerOnDisp);
    show(kOptWorkMode, copy.RadioWorkMode);
    show(kOptFmWorkMode, copy.FmWorkMode);
    show(kOptScanMode, copy.ScanMode);
    show(16, copy.ReverseFreqSet);
    // Passing false keeps the FM preset list enabled even with a single preset.
    ShowChannelLists(s, v, copy, false);
    show(19, copy.Tot);
    show(20, copy.ScanPause);
    show(21, copy.TotPreAlert);
    show(22, copy.TotRekey);
    show(23, copy.TotReset);
    show(kOptVoxLevel, copy.VoxLevel);
    show(kOptVoxDelay, copy.VoxDelay);
    // The PZ640K's PF1 key is fixed: monitor on a long press, talkaround on a short one.
    const bool fixedPf1 = TrimField(s.band().PlatformName) == "PZ640K";
    if (fixedPf1) {
        // The fixed codes flow through the same path. For example, code 4 shows position 3, and if
        // that position differs it is stored back as KeyFunctionCode(3), which is 4.
        copy.Pf1Long = 1;
        copy.Pf1Short = 4;
    }
    c[kOptPf1Long].Enabled = c[kOptPf1Short].Enabled = !fixedPf1;
    show(kOptPf1Long, static_cast<int16_t>(KeyFunctionPosition(copy.Pf1Long)));
    show(kOptPf1Short, static_cast<int16_t>(KeyFunctionPosition(copy.Pf1Short)));
    show(28, copy.Pf2Key);
    show(29, copy.FmRadio);
    // The display option is shown from the stored value only while display mode 1 shows. Otherwise
    // it drops to position 0, which is stored as 0 if it differed.
    if (c[kOptChDispMode].Selected == 1)
        show(kOptChDispOption, copy.ChDispOption);
    else
        ShowCombo(s, v, kOptChDispOption, 0);
    c[kOptChDispOption].Visible = c[kOptChDispMode].Selected == 1;
    // The values are listed in check-box order. FmRadio appears both here and as combo 29, but
    // check 5 stores nothing.
    const int16_t checks[kOptChecks] = {copy.VoxTone,       copy.VoxProhibit, copy.FactoryDebug,  copy.Whisper,
                                        copy.NoSigTailElim, copy.FmRadio,     copy.InitOperation, copy.AlarmKey};
    for (int j = 0; j < kOptChecks; ++j)
        ShowCheck(s, v, j, checks[j]);
    // ShowCheck refreshes the VOX controls only when the prohibit box changes, so this covers the
    // case where it stays unticked.
    SetVoxEnable(v);
    std::string text = FieldValue(copy.PowerOnText);
    // A stored text of any length shows as exactly 12 boxes.
    text.resize(kPowerOnTextLength, ' ');
    v.PowerOnText = text;
    // A box that shows a character has changed, and the text is stored from all twelve.
    if (text != std::string(kPowerOnTextLength, ' ')) StorePowerOnText(s, text);
    return v;
}

OptView ShowOptFeatures(Session& s) {
    // Opening may store values back, so the whole code plug is copied first and restored
    // afterwards. The returned view is what opening shows, with none of its stores kept.
    const CodePlugRecord keep = s.doc.CodePlug;
    OptView v = OpenOptFeatures(s);
    s.doc.CodePlug = keep;
    return v;
}

void ChooseOptCombo(Session& s, OptView& v, int index, int position) {
    // An index or position out of range is ignored. Unlike ShowCombo, choosing the position
    // already shown still stores.
    if (index < 0 || index >= kOptCombos) return;
    ListControl& box = v.Combo[index];
    if (position < 0 || position >= static_cast<int>(box.Items.size())) return;
    box.Selected = position;
    StoreCombo(s, v, index);
}

void ChooseOptCheck(Session& s, OptView& v, int index, bool on) {
    // Unlike ShowCheck, this stores even when the box already shows the same state.
    if (index < 0 || index >= kOptChecks) return;
    v.Check[index] = on;
    if (index == kOptVoxProhibit) SetVoxEnable(v);
    if (kCheckMembers[index]) Opt(s).*kCheckMembers[index] = on ? 1 : 0;
}

void ChooseOptChar(Session& s, OptView& v, int box, char c) {
    if (box < 0 || box >= kPowerOnTextLength) return;
    // The boxes as shown, this one changed: the other characters stay as
    // stored, whatever the key rule would let a person type.
    v.PowerOnText.resize(kPowerOnTextLength, ' ');
    v.PowerOnText[box] = c == '\0' ? ' ' : c;
    StorePowerOnText(s, v.PowerOnText);
}

void ReshowOptByCh(Session& s, OptView& v) {
    // The lists are filled anew: what they showed no longer counts.
    for (int i : {kOptPriorityCh, kOptCurUhfCh, kOptCurFmCh})
        v.Combo[i].Selected = -1;
    FillChannelLists(s, v);
    // The lists are shown from the live block, with afterChange true so that a single preset
    // disables the FM list.
    ShowChannelLists(s, v, Opt(s), true);
}

} // namespace pz
