/*
 * Edits the document's channel table. SetChannelCell is the editing entry: it formats a typed
 * frequency, deletes the channel when its receive frequency is cleared, creates it when a new
 * number gets one, and otherwise passes the value to SetChannelField. SetChannelField converts the
 * value and keeps dependent fields in line, such as tones and busy lock. Changes that can
 * invalidate option references run CheckChannelRefs, which repairs the priority, current-channel
 * and FM-preset settings. The pickers build drop-down entries from the same table.
 */
#include "channels/ChannelTable.h"
#include "channels/Raster.h"

#include "channels/ChannelFields.h"

#include <algorithm>
#include <cmath>

#include "codec/Frequency.h"
#include "codec/TextHelpers.h"
#include "session/Session.h"

namespace pz {

namespace {

int16_t* IntegerMember(ChannelRecord& ch, int code) {
    const ChannelField* f = FieldByCode(code);
    // Null both for unknown codes and for fields stored as text, such as RxFreq, Name and IdCode.
    return f && f->Member ? &(ch.*(f->Member)) : nullptr;
}

// Channel names are upper-case letters and digits.
std::string CleanName(std::string_view value) {
    std::string out;
    // Case is folded first, then everything else is dropped: "ab-1 c" becomes "AB1C".
    for (char c : ToUpperAscii(value))
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) out += c;
    return out;
}

} // namespace

const char* ColumnFieldName(int code) {
    const ChannelField* f = FieldByCode(code);
    return f ? f->Name : nullptr;
}

int ColumnCodeOfField(std::string_view fieldName) {
    for (const auto& f : ChannelFields())
        if (fieldName == f.Name) return f.Code;
    return 0;
}

std::optional<ValueRange> ColumnValueRange(int code) {
    const ChannelField* f = FieldByCode(code);
    // Frequency and text fields have High -1 below Low 0, so they get nullopt.
    if (f && f->High >= f->Low) return ValueRange{f->Low, f->High};
    return std::nullopt;
}

int FindChannelSlot(const CodePlugRecord& plug, int number) {
    return FindChannel(plug, number);
}

bool HasReceiveFrequency(const ChannelRecord& ch) {
    std::string rx = FieldValue(ch.RxFreq);
    // Blank or "FFFFFFFF" counts as no receive frequency; the field then holds no valid frequency.
    return !rx.empty() && rx != "FFFFFFFF";
}

bool IsChannelUsable(const CodePlugRecord& plug, int number) {
    int slot = FindChannel(plug, number);
    if (slot < 0) return false;
    const auto& ch = plug.Channels[slot];
    // A channel must exist, have a receive frequency and not be skipped to be offered as the
    // priority channel.
    return HasReceiveFrequency(ch) && ch.ScanSkip == 0;
}

int CheckChannelNumber(const CodePlugRecord& plug, int number) {
    int slot = FindChannel(plug, number);
    // Returns the number itself when the channel has a receive frequency, or -1.
    return slot >= 0 && HasReceiveFrequency(plug.Channels[slot]) ? number : -1;
}

std::size_t IdCodeLimit(const ChannelRecord& ch) {
    const int field = static_cast<int>(ch.IdCode.size());
    // A length outside 1 to the field size falls back to the field size. A length of 3 gives 3; 0
    // or 12 gives 10.
    return static_cast<std::size_t>(ch.IdCodeMaxLen >= 1 && ch.IdCodeMaxLen <= field ? ch.IdCodeMaxLen : field);
}

int RequiredIdCodeLength(const CodePlugRecord& plug) {
    // DTMF signalling on needs 3-digit ID codes; off needs 10.
    return plug.Features.Dtmf.DtmfSignal != 0 ? 3 : 10;
}

bool AppendChannel(Session& s, int number, std::string_view rxText) {
    auto& plug = s.doc.CodePlug;
    // The next free slot is the used count, so channels fill slots in order without gaps.
    int slot = UsedChannels(plug);
    if (slot >= kMaxChannels) return false;
    plug.ChannelCount = static_cast<int16_t>(slot + 1);
    ChannelRecord& ch = plug.Channels[slot];
    const int16_t reserved = ch.Reserved54; // a new channel keeps what the slot held here
    // The slot is reset to defaults, because RemoveChannelSlot moves records down without clearing
    // the last slot.
    ch = ChannelRecord{};
    ch.Reserved54 = reserved;
    ch.Number = static_cast<int16_t>(number);
    ch.StateFlag = 0;
    SetField(ch.RxFreq, TextToStoredFre(s.band(), rxText));
    ch.TxOffsetDir = kOffsetNone;
    SetField(ch.TxOffset, "0000000");
    SetField(ch.Name, "");
    ch.TxPower = 2;
    // The stored ID code is "000" with an explicit NUL after it.
    SetField(ch.IdCode, std::string("000") + '\0');
    ch.IdCodeMaxLen = static_cast<int16_t>(RequiredIdCodeLength(plug));
    // A new channel can make a dropped priority or current-channel setting valid again, so
    // references are rechecked.
    CheckChannelRefs(s);
    return true;
}

void RemoveChannelSlot(CodePlugRecord& plug, int slot) {
    int used = UsedChannels(plug);
    if (slot < 0 || slot >= used) return;
    // Later records move down one slot: with 5 used and slot 1, slots 2 to 4 move to 1 to 3 and
    // the count becomes 4.
    for (int i = slot; i < used - 1; ++i)
        plug.Channels[i] = plug.Channels[i + 1];
    plug.ChannelCount = static_cast<int16_t>(used - 1);
}

void DeleteChannelSlot(Session& s, int slot) {
    RemoveChannelSlot(s.doc.CodePlug, slot);
    CheckChannelRefs(s);
}

void DeleteChannelNumber(CodePlugRecord& plug, int number) {
    int slot = FindChannel(plug, number);
    if (slot >= 0) RemoveChannelSlot(plug, slot);
}

void SetChannelField(Session& s, ChannelRecord& ch, int code, std::string_view value) {
    const Band& band = s.band();
    const bool useOffset = s.habits.UseOffsetFre;
    switch (code) {
    case kColRxFreq: {
        if (!HasReceiveFrequency(ch)) {
            // A damaged receive frequency ("FFFFFFFF" or blanks) gives no
            // transmit frequency to keep: the valid new one replaces it and
            // the channel becomes simplex.
            if (value.empty()) return;
            ChannelRecord c = ch;
            SetField(c.RxFreq, TextToStoredFre(band, value));
            SetField(c.TxOffset, "0000000");
            c.TxOffsetDir = kOffsetNone;
            SnapChannelFre(band, c, &s);
            ch = c;
            return;
        }
        // Everything is worked out on a copy, so a damaged record that
        // cannot be converted stays exactly as it was.
        ChannelRecord c = ch;
        // The transmit side is read as text first (an offset or an absolute frequency, as the
        // habit says), then stored against the new receive frequency.
        std::string old = TxFreText(band, FieldValue(c.RxFreq), FieldValue(c.TxOffset), c.TxOffsetDir, useOffset, &s);
        SetField(c.RxFreq, TextToStoredFre(band, value));
        SetField(c.TxOffset, TextToStoredOffset(band, FieldValue(c.RxFreq), old, useOffset, FieldValue(c.TxOffset),
                                                c.TxOffsetDir, &s));
        // The absolute transmit frequency is then read back, limited by FormatLimitedFre and
        // stored again without the offset habit. The stored offset therefore comes from a limited
        // frequency.
        std::string tx = TxFreText(band, FieldValue(c.RxFreq), FieldValue(c.TxOffset), c.TxOffsetDir, false, &s);
        tx = FormatLimitedFre(band, tx, &s);
        SetField(c.TxOffset,
                 TextToStoredOffset(band, FieldValue(c.RxFreq), tx, false, FieldValue(c.TxOffset), c.TxOffsetDir, &s));
        SnapChannelFre(band, c, &s);
        ch = c;
        return;
    }
    // Only the offset is stored; the receive frequency is unchanged, and SnapChannelFre then
    // adjusts the pair.
    case kColTx:
        SetField(ch.TxOffset, TextToStoredOffset(band, FieldValue(ch.RxFreq), value, useOffset, FieldValue(ch.TxOffset),
                                                 ch.TxOffsetDir, &s));
        SnapChannelFre(band, ch, &s);
        return;
    case kColName:
        // Names apply only to channels numbered up to 128, and at most 5 characters are kept after
        // cleaning.
        if (ch.Number <= 128) SetField(ch.Name, CleanName(value).substr(0, 5));
        return;
    case kColIdCode: {
        // An ID code is DTMF digits, at most the channel's ID-code length.
        std::string digits;
        // Non-digits are dropped and the rest cut to the channel's limit: " 12a345" with limit 3
        // stores "123".
        for (char c : TrimField(value))
            if (c >= '0' && c <= '9') digits += c;
        digits.resize(std::min<std::size_t>(digits.size(), IdCodeLimit(ch)));
        SetField(ch.IdCode, digits);
        return;
    }
    default:
        break;
    }
    int16_t* member = IntegerMember(ch, code);
    if (!member) return;
    auto v = ParseInt16(value);
    if (!v) return; // not a number: nothing is stored
    switch (code) {
    case kColRxTone: {
        int16_t old = ch.RxTone;
        ch.RxTone = *v;
        // Turning the receive tone off demotes a tone busy lock (2) to carrier (1).
        if (*v == 0 && ch.BusyLock == 2) ch.BusyLock = 1;
        // When both tones were off, the new receive tone is copied to transmit: RxTone 0 and
        // TxTone 0, set RxTone 5, gives TxTone 5.
        if (old == 0 && ch.TxTone == 0) ch.TxTone = *v;
        return;
    }
    case kColTxTone: {
        int16_t old = ch.TxTone;
        ch.TxTone = *v;
        // The same rule in the other direction: the first tone set on a toneless channel fills
        // both tones.
        if (old == 0 && ch.RxTone == 0) ch.RxTone = *v;
        return;
    }
    case kColScanSkip:
        // Higher channel numbers ignore scan skip. A change rechecks references, because a skipped
        // channel cannot stay the priority channel.
        if (ch.Number <= 128) {
            ch.ScanSkip = *v;
            CheckChannelRefs(s);
        }
        return;
    case kColOptSignal:
        ch.OptSignal = *v;
        // Without a receive tone, a busy lock above carrier (2 or 3) falls back to 1.
        if (ch.RxTone == 0 && ch.BusyLock > 1) ch.BusyLock = 1;
        return;
    default:
        *member = *v;
    }
}

void SetChannelCell(Session& s, int number, int code, std::string_view valueIn) {
    std::string value(valueIn);
    const Band& band = s.band();
    // Receive frequencies and absolute transmit frequencies are formatted to the band's limits. A
    // transmit value typed as an offset is left raw.
    if (!value.empty() && (code == kColRxFreq || code == kColTx) && !(code == kColTx && s.habits.UseOffsetFre))
        value = FormatLimitedFre(band, value, &s);
    auto& plug = s.doc.CodePlug;
    int slot = FindChannelSlot(plug, number);
    if (slot >= 0) {
        if (code == kColRxFreq && value.empty()) {
            // Clearing a receive frequency deletes the channel only when more than two channels
            // exist and it is not the VFO; otherwise the cell edit changes nothing.
            if (plug.ChannelCount > 2 && number != kVfoNumber) DeleteChannelSlot(s, slot);
        } else {
            if (code == kColTx && s.habits.UseOffsetFre && IsNumeric(value)) {
                std::string t = TrimBlanks(value);
                auto rx = ParseNumber(StoredFreToText(band, FieldValue(plug.Channels[slot].RxFreq), &s));
                auto typed = ParseNumber(t);
                // A signed offset is recomputed through the limited transmit frequency. In the 245
                // MHz band with receive 245.0 and "+0.5" typed, the limited 245.5 gives back "+"
                // and the difference 0.5.
                if ((t[0] == '-' || t[0] == '+') && rx && typed) {
                    auto tx = ParseNumber(FormatLimitedFre(band, FormatMHz(*typed + *rx), &s));
                    if (tx) value = std::string(1, t[0]) + PlainNumberText(std::fabs(*tx - *rx));
                }
            }
            SetChannelField(s, plug.Channels[slot], code, value);
        }
    } else if (code == kColRxFreq && !value.empty()) {
        if (AppendChannel(s, number, value)) {
            int added = UsedChannels(plug) - 1;
            SnapChannelFre(band, plug.Channels[added], &s);
        }
    }
    // Every cell edit is announced, including ones that changed nothing.
    s.changes.Announce(Change::Channel, number);
}

void CheckChannelRefs(Session& s) {
    auto& plug = s.doc.CodePlug;
    auto& opt = plug.Features.OptFeatures;
    // A priority channel that is gone, blank or scan-skipped is cleared to 0.
    if (opt.PriorityCh > 0 && !IsChannelUsable(plug, opt.PriorityCh)) opt.PriorityCh = 0;
    int n = CheckChannelNumber(plug, opt.CurUhfCh);
    // A current UHF channel without a receive frequency switches the radio work mode to 0 and
    // leaves the number as it was.
    if (n < 0)
        opt.RadioWorkMode = 0;
    else
        opt.CurUhfCh = static_cast<int16_t>(n);
    const bool current =
        opt.CurFmCh >= 1 && opt.CurFmCh <= kFmPresetCount && plug.FmPresets[opt.CurFmCh - 1].EmptyFlag == 0;
    if (!current) {
        int first = 0;
        // An empty current FM preset moves to the first filled one. With preset 3 empty, 1 empty
        // and 2 filled, it becomes 2. With no filled preset, FM work mode goes to 0.
        for (int i = 0; i < kFmPresetCount && !first; ++i)
            if (plug.FmPresets[i].EmptyFlag == 0) first = i + 1;
        if (first)
            opt.CurFmCh = static_cast<int16_t>(first);
        else
            opt.FmWorkMode = 0;
    }
    s.changes.Announce(Change::OptionRefs);
}

BusyLockChoices SyncBusyLock(Session& s, int number, bool forDialog) {
    BusyLockChoices out;
    auto& plug = s.doc.CodePlug;
    int slot = FindChannel(plug, number);
    if (slot < 0) return out;
    ChannelRecord& ch = plug.Channels[slot];
    // On a reversed channel the transmit tone governs the busy lock; otherwise the receive tone
    // does.
    const int tone = ch.Reverse != 0 ? ch.TxTone : ch.RxTone;
    // The tone entry (index 2) is offered only while that tone is on. Entry 3 is never offered, so
    // a stored 3 shows as 0 in the dialog.
    out.Entries = tone != 0 ? 3 : 2;
    if (tone == 0 && ch.BusyLock == 2) ch.BusyLock = 1;
    if (forDialog) {
        // The dialog's list holds the first two or three entries of the
        // four-entry master list; a stored value the list does not offer
        // shows (and stores) its first entry.
        if (ch.BusyLock < 0 || ch.BusyLock >= out.Entries) ch.BusyLock = 0;
        out.Selected = ch.BusyLock;
    }
    return out;
}

void ApplyIdCodeLength(Session& s) {
    auto& plug = s.doc.CodePlug;
    const int required = RequiredIdCodeLength(plug);
    bool changed = false;
    // Only channels whose length differs are touched, and their ID code resets to "000", because
    // digits of the old length may not fit.
    for (int i = 0; i < UsedChannels(plug); ++i) {
        ChannelRecord& ch = plug.Channels[i];
        if (ch.IdCodeMaxLen == required) continue;
        ch.IdCodeMaxLen = static_cast<int16_t>(required);
        SetField(ch.IdCode, "000");
        changed = true;
    }
    if (changed) s.changes.Announce(Change::IdCodeLength);
}

std::vector<std::string> AutoDialMemPicker(const Session& s) {
    // Index 0 is the language text for the empty choice. The rest are 1-based numbers of the DTMF
    // memories that hold a code.
    std::vector<std::string> out{s.GetLangText(14013)};
    const auto& codes = s.doc.CodePlug.Features.Dtmf.Codes;
    for (int i = 0; i < kDtmfMemoryCount; ++i)
        if (codes[i].Length > 0) out.push_back(std::to_string(i + 1));
    return out;
}

std::vector<std::string> FmPresetPicker(const CodePlugRecord& plug) {
    std::vector<std::string> out;
    // Only filled presets are listed, as 1-based numbers, so a list position is not a preset
    // number.
    for (int i = 0; i < kFmPresetCount; ++i)
        if (plug.FmPresets[i].EmptyFlag == 0) out.push_back(std::to_string(i + 1));
    return out;
}

namespace {
std::vector<int> MemoryChannelNumbers(const CodePlugRecord& plug, bool usableOnly) {
    std::vector<int> numbers;
    for (int i = 0; i < UsedChannels(plug); ++i) {
        const auto& ch = plug.Channels[i];
        // Channels above 128 are never offered, and numbers come out sorted whatever the slot
        // order.
        if (ch.Number <= 128 && (!usableOnly || ch.ScanSkip == 0)) numbers.push_back(ch.Number);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}
} // namespace

std::vector<std::string> UsableChannelPicker(const Session& s) {
    std::vector<std::string> out{s.GetLangText(14013)};
    for (int n : MemoryChannelNumbers(s.doc.CodePlug, true))
        out.push_back(std::to_string(n));
    return out;
}

std::vector<std::string> AllChannelPicker(const CodePlugRecord& plug) {
    std::vector<std::string> out;
    for (int n : MemoryChannelNumbers(plug, false))
        out.push_back(std::to_string(n));
    return out;
}

} // namespace pz
