/*
 * Builds the DTMF window's view from the session's DTMF block and stores control choices back into
 * that block. Member-pointer tables map each list index to its int16_t field, so one loop handles
 * every list. A list's position is its stored value, except in the first-digit delay list, where
 * the two differ by one. ShowDtmf only reads. OpenDtmf shows the block and then stores each shown
 * value, so an out-of-range value becomes whatever the window displays.
 */
#include "features/DtmfRules.h"

#include "channels/ChannelTable.h"
#include "codec/TextHelpers.h"
#include "session/Session.h"

namespace pz {

namespace {

using Member = int16_t DtmfSettings::*;
// kEncodeMembers[i], kEncodeNames[i] and DtmfView::Encode[i] must name the same setting; if they
// fall out of step, a choice is stored into the wrong member.
const Member kEncodeMembers[kDtmfEncodeLists] = {&DtmfSettings::DtmfRate, &DtmfSettings::FirstDigitTime,
                                                 &DtmfSettings::FirstDigitDelay, &DtmfSettings::StarHashTime,
                                                 &DtmfSettings::DKeySet};
const char* const kEncodeNames[kDtmfEncodeLists] = {"DtmfRate", "FirstDigitTime", "FirstDigitDelay", "StarHashTime",
                                                    "DKeySet"};
// The decode tables keep the same alignment, and their positions 0..3 must match DtmfDecodeList.
const Member kDecodeMembers[kDtmfDecodeLists] = {&DtmfSettings::DtmfSignal, &DtmfSettings::CallAlert,
                                                 &DtmfSettings::AutoAnswer, &DtmfSettings::MiddleCode,
                                                 &DtmfSettings::GroupCode,  &DtmfSettings::AutoResetTime};
const char* const kDecodeNames[kDtmfDecodeLists] = {"DtmfSignal", "CallAlert", "AutoAnswer",
                                                    "MiddleCode", "GroupCode", "AutoResetTime"};
// Position 0 shows "100" and stores 1: StoreEncode adds one and ShowDtmf subtracts it.
constexpr int kFirstDigitDelayList = 2; // shows the stored value - 1

DtmfSettings& Dtmf(Session& s) {
    return s.doc.CodePlug.Features.Dtmf;
}

// TO is included only when it is reached exactly; for example, Steps(50, 500, 50) gives ten
// entries, "50" through "500".
std::vector<std::string> Steps(int from, int to, int step, const char* suffix = "") {
    std::vector<std::string> out;
    for (int n = from; n <= to; n += step)
        out.push_back(std::to_string(n) + suffix);
    return out;
}

// An entry's index is its stored value. The text inserted at the front of lists 4 and 5 puts "ns"
// at position n, so position 3 of Encode[4] shows "3s".
void FillLists(const Session& s, DtmfView& v) {
    v.Encode[0].Items = Steps(50, 500, 50);
    v.Encode[1].Items = Steps(0, 1000, 100);
    v.Encode[2].Items = Steps(100, 2500, 100);
    v.Encode[3].Items = {"0", "100", "500", "1000"};
    v.Encode[4].Items = Steps(1, 16, 1, "s");
    v.Encode[4].Items.insert(v.Encode[4].Items.begin(), s.GetLangText(18040));
    v.Decode[0].Items = {s.GetLangText(18041), s.GetLangText(18042)};
    v.Decode[1].Items = {s.GetLangText(18043), s.GetLangText(18044), s.GetLangText(18045)};
    v.Decode[2].Items = {s.GetLangText(18046), s.GetLangText(18047), s.GetLangText(18048)};
    v.Decode[3].Items = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "*", "#"};
    v.Decode[4].Items = {s.GetLangText(18043), "A", "B", "C", "D", "*", "#"};
    v.Decode[5].Items = Steps(1, 15, 1, "s");
    v.Decode[5].Items.insert(v.Decode[5].Items.begin(), s.GetLangText(18043));
    v.Decode[kDtmfAutoAnswerList].Visible = false;
}

// When Selected is -1, nothing is stored. Choosing "500" (position 4) in the first-digit delay
// list stores 5.
void StoreEncode(Session& s, DtmfView& v, int i) {
    const int position = v.Encode[i].Selected;
    if (position < 0) return;
    Dtmf(s).*kEncodeMembers[i] = static_cast<int16_t>(i == kFirstDigitDelayList ? position + 1 : position);
}

// The member is stored before ApplyIdCodeLength runs. Signal position 1 enables the middle-code
// list, and call-alert position 2 enables auto-answer.
void StoreDecode(Session& s, DtmfView& v, int i) {
    const int position = v.Decode[i].Selected;
    if (position < 0) return;
    Dtmf(s).*kDecodeMembers[i] = static_cast<int16_t>(position);
    if (i == kDtmfSignalList) {
        // With DTMF signalling the own ID is three digits, and a separator is used.
        v.Decode[kDtmfMiddleCodeList].Enabled = position == 1;
        ApplyIdCodeLength(s);
    } else if (i == kDtmfCallAlertList) {
        v.Decode[kDtmfAutoAnswerList].Enabled = position == 2;
    }
}

// Drops the text from its first NUL onward, cuts it to 16 characters and records the length: "12#"
// stores Length 3, and empty text stores 0.
void StoreCode(DtmfCode& code, const std::string& text) {
    std::string t = text.substr(0, text.find('\0'));
    if (t.size() > kDtmfCodeLength) t.resize(kDtmfCodeLength);
    code.Length = static_cast<int16_t>(t.size());
    SetField(code.Digits, t);
}

} // namespace

const char* DtmfEncodeMember(int index) {
    return index >= 0 && index < kDtmfEncodeLists ? kEncodeNames[index] : nullptr;
}
const char* DtmfDecodeMember(int index) {
    return index >= 0 && index < kDtmfDecodeLists ? kDecodeNames[index] : nullptr;
}

std::optional<char> AcceptDtmfChar(char c) {
    if ((c >= '0' && c <= '9') || c == '*' || c == '#' || (c >= 'A' && c <= 'D')) return c;
    if (c >= 'a' && c <= 'd') return static_cast<char>(c - 'a' + 'A');
    return std::nullopt;
}

// A length outside 1..16 gives "". Otherwise the result is the first LENGTH bytes, cut at a NUL,
// so length 5 over "12\0..." gives "12".
std::string DtmfCodeText(int16_t length, const std::string& digits) {
    if (length <= 0 || length > kDtmfCodeLength) return "";
    std::string t = digits.substr(0, static_cast<std::size_t>(length));
    return t.substr(0, t.find('\0'));
}

// PositionShowing selects entry 0 for a value outside its list. The enabled flags follow the
// selected positions the same way StoreDecode sets them.
DtmfView ShowDtmf(const Session& s) {
    DtmfView v;
    FillLists(s, v);
    const DtmfSettings& d = s.doc.CodePlug.Features.Dtmf;
    for (int i = 0; i < kDtmfEncodeLists; ++i)
        v.Encode[i].Selected = v.Encode[i].PositionShowing(d.*kEncodeMembers[i] - (i == kFirstDigitDelayList ? 1 : 0));
    for (int i = 0; i < kDtmfDecodeLists; ++i)
        v.Decode[i].Selected = v.Decode[i].PositionShowing(d.*kDecodeMembers[i]);
    v.Decode[kDtmfMiddleCodeList].Enabled = v.Decode[kDtmfSignalList].Selected == 1;
    v.Decode[kDtmfAutoAnswerList].Enabled = v.Decode[kDtmfCallAlertList].Selected == 2;
    v.SideTone = d.SideTone == 1;
    for (int i = 0; i < 4; ++i)
        v.Special[i] = DtmfCodeText(d.Special[i].Length, std::string(d.Special[i].Digits.data(), 16));
    for (int i = 0; i < 16; ++i)
        v.Codes[i] = DtmfCodeText(d.Codes[i].Length, std::string(d.Codes[i].Digits.data(), 16));
    return v;
}

DtmfView OpenDtmf(Session& s) {
    // Showing is a change of each list (they start with nothing shown) and
    // stores, as a user's choice does; DTMF signalling's consequences run once.
    DtmfView v = ShowDtmf(s);
    for (int i = 0; i < kDtmfEncodeLists; ++i)
        StoreEncode(s, v, i);
    // SideTone is written only when it is on. A stored value other than 0 or 1 shows as off and is
    // left unchanged.
    if (v.SideTone) Dtmf(s).SideTone = 1;
    for (int i = 0; i < kDtmfDecodeLists; ++i)
        StoreDecode(s, v, i);
    // A code box that shows digits has changed and is stored; an empty one is left alone.
    for (int i = 0; i < 4; ++i)
        if (!v.Special[i].empty()) StoreCode(Dtmf(s).Special[i], v.Special[i]);
    for (int i = 0; i < 16; ++i)
        if (!v.Codes[i].empty()) StoreCode(Dtmf(s).Codes[i], v.Codes[i]);
    return v;
}

// An out-of-range index or position is ignored, and the view and block stay as they were.
void ChooseDtmfEncode(Session& s, DtmfView& v, int index, int position) {
    if (index < 0 || index >= kDtmfEncodeLists) return;
    if (position < 0 || position >= static_cast<int>(v.Encode[index].Items.size())) return;
    v.Encode[index].Selected = position;
    StoreEncode(s, v, index);
}

void ChooseDtmfDecode(Session& s, DtmfView& v, int index, int position) {
    if (index < 0 || index >= kDtmfDecodeLists) return;
    if (position < 0 || position >= static_cast<int>(v.Decode[index].Items.size())) return;
    v.Decode[index].Selected = position;
    StoreDecode(s, v, index);
}

void ChooseDtmfSideTone(Session& s, DtmfView& v, bool on) {
    v.SideTone = on;
    Dtmf(s).SideTone = on ? 1 : 0;
}

void StoreDtmfSpecial(Session& s, DtmfView& v, int index, const std::string& text) {
    if (index < 0 || index >= 4) return;
    StoreCode(Dtmf(s).Special[index], text);
    // The view is rebuilt from the stored field, so it shows what StoreCode actually kept.
    v.Special[index] = DtmfCodeText(Dtmf(s).Special[index].Length, FieldValue(Dtmf(s).Special[index].Digits));
}

void StoreDtmfMemory(Session& s, DtmfView& v, int index, const std::string& text) {
    if (index < 0 || index >= 16) return;
    StoreCode(Dtmf(s).Codes[index], text);
    v.Codes[index] = text.substr(0, std::min<std::size_t>(text.find('\0'), kDtmfCodeLength));
    // The edit dialog's auto-dial list follows the memories.
    s.changes.Announce(Change::DtmfMemories);
}

} // namespace pz
