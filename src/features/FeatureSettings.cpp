/*
 * Sets and lists the radio-wide settings by script name, routing each value through the view and
 * store functions the feature windows use. SetFeatureValue splits a name at its first dot and
 * builds a fresh view of the block. It then checks the value against the list, box or typing rule
 * and calls the matching Choose or Store function, or returns an error text instead of storing.
 * CheckDocument runs FixDocument on the live record, compares the result with a copy taken before
 * and then restores that copy. It also adds findings FixDocument cannot repair: channel ID codes,
 * out-of-range grid values, unreadable frequencies and FM presets.
 */
#include "features/FeatureSettings.h"

#include <algorithm>
#include <cstdio>

#include "channels/ChannelTable.h"
#include "channels/GridText.h"
#include "codec/TextHelpers.h"
#include "features/DtmfRules.h"
#include "features/EmbMsgRules.h"
#include "features/FmPresetRules.h"
#include "features/OptFeaturesRules.h"
#include "session/Session.h"

namespace pz {

namespace {

// Produces a printable, double-quoted form: quotes and backslashes are escaped, and bytes outside
// 32..126 become \xHH, so NUL becomes \x00. Reading each byte as unsigned char keeps bytes above
// 127 from comparing as negative.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 32 || c > 126) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Refused(const std::string& name, const std::string& value, const std::string& allowed) {
    return name + ": " + Quoted(value) + " is not allowed; " + allowed;
}

// Lists every entry plus the #P range: {"0", "100", "500", "1000"} gives "one of 0, 100, 500, 1000
// (or #0..#3)". It needs a non-empty list, which CheckList checks before calling it.
std::string ListAllowed(const ListControl& list) {
    std::string out = "one of ";
    for (std::size_t i = 0; i < list.Items.size(); ++i)
        out += (i ? ", " : "") + list.Items[i];
    return out + " (or #0..#" + std::to_string(list.Items.size() - 1) + ")";
}

// The position VALUE names in a list: its text, or #P.
std::optional<int> ListPosition(const ListControl& list, const std::string& value) {
    // "#P" takes at most four digits, so stoi stays in range, and a lone "#" is matched as text.
    // In a four-entry list, "#3" gives 3 and "#4" is refused.
    if (value.size() > 1 && value[0] == '#') {
        const std::string digits = value.substr(1);
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 4) return std::nullopt;
        const int p = std::stoi(digits);
        if (p < static_cast<int>(list.Items.size())) return p;
        return std::nullopt;
    }
    // An exact text match wins; otherwise the first entry that is equal ignoring case is chosen,
    // so "on" picks "On".
    int at = list.Find(value);
    if (at < 0)
        for (int i = 0; i < static_cast<int>(list.Items.size()) && at < 0; ++i)
            if (EqualsNoCase(list.Items[i], value)) at = i;
    if (at < 0) return std::nullopt;
    return at;
}

// Checks run in this order: hidden, disabled, empty list, then the value itself. POSITION is
// written only when every check passes.
std::optional<std::string> CheckList(const std::string& name, const ListControl& list, const std::string& value,
                                     int& position) {
    if (!list.Visible) return name + ": not shown by the window now";
    if (!list.Enabled) return name + ": fixed while the window shows it disabled";
    if (list.Items.empty()) return name + ": the list is empty";
    auto p = ListPosition(list, value);
    if (!p) return Refused(name, value, ListAllowed(list));
    position = *p;
    return std::nullopt;
}

// Only these four spellings are accepted; "on", "true" and "2" are refused.
std::optional<bool> OnOff(const std::string& value) {
    if (value == "0" || value == "#0") return false;
    if (value == "1" || value == "#1") return true;
    return std::nullopt;
}

// The text a box would hold after typing VALUE, or nullopt when a key is refused.
template <class Rule> std::optional<std::string> Typed(const std::string& value, std::size_t max, Rule rule) {
    // Length is checked on the raw value before any key is mapped. One refused key refuses the
    // whole value rather than being skipped, so Typed("12x", 16, AcceptDtmfChar) gives nullopt.
    if (value.size() > max) return std::nullopt;
    std::string out;
    for (char c : value) {
        auto k = rule(c);
        if (!k) return std::nullopt;
        out += *k;
    }
    return out;
}

// N of "Prefix.N" in 1..count, or 0.
int IndexAfter(const std::string& name, const std::string& prefix, int count) {
    // "Dtmf.Codes.16" gives 16, while "Dtmf.Codes.0" and "Dtmf.Codes.17" give 0. Leading zeros are
    // allowed, so "Dtmf.Codes.007" gives 7, and the three-digit limit keeps stoi in range.
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    const std::string digits = name.substr(prefix.size());
    if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    const int n = std::stoi(digits);
    return n >= 1 && n <= count ? n : 0;
}

std::optional<std::string> SetOption(Session& s, const std::string& name, const std::string& member,
                                     const std::string& value) {
    // A fresh view is built on every call, so the visible and enabled flags reflect the block as
    // it is now.
    OptView v = ShowOptFeatures(s);
    if (member == "PowerOnText") {
        auto text = Typed(value, kPowerOnTextLength, AcceptPowerOnChar);
        if (!text) return Refused(name, value, "up to 12 letters and digits");
        // The whole text is given: every box takes its character.
        for (int k = 0; k < kPowerOnTextLength; ++k)
            ChooseOptChar(s, v, k, k < static_cast<int>(text->size()) ? (*text)[k] : ' ');
        return std::nullopt;
    }
    // The signal-relation and scan-mode combos are never set here. Their names fall through to the
    // check boxes and then to the "no such setting" error.
    for (int i = 0; i < kOptCombos; ++i) {
        const char* m = OptComboMember(i);
        if (!m || member != m || i == kOptSignalRelation || i == kOptScanMode) continue;
        int position = 0;
        if (auto error = CheckList(name, v.Combo[i], value, position)) return error;
        ChooseOptCombo(s, v, i, position);
        return std::nullopt;
    }
    for (int j = 0; j < kOptChecks; ++j) {
        const char* m = OptCheckMember(j);
        // A hidden check box is treated as an unknown name, while a visible but disabled one gets
        // its own error.
        if (!m || member != m || !v.CheckVisible[j]) continue;
        if (!v.CheckEnabled[j]) return name + ": fixed while the window shows it disabled";
        auto on = OnOff(value);
        if (!on) return Refused(name, value, "0 or 1");
        ChooseOptCheck(s, v, j, *on);
        return std::nullopt;
    }
    return name + ": the options window shows no such setting";
}

std::optional<std::string> SetDtmf(Session& s, const std::string& name, const std::string& member,
                                   const std::string& value) {
    DtmfView v = ShowDtmf(s);
    // Code names are matched before member names. An index out of range, such as "Dtmf.Special.5",
    // falls through to the "no such setting" error, because no member is named "Special.5".
    if (int n = IndexAfter(name, "Dtmf.Special.", 4); n || IndexAfter(name, "Dtmf.Codes.", 16)) {
        auto digits = Typed(value, kDtmfCodeLength, AcceptDtmfChar);
        if (!digits) return Refused(name, value, "up to 16 of 0-9, A-D, * and #");
        // n holds only a special-code index, so a memory's index is parsed again below and made
        // 0-based.
        if (n)
            StoreDtmfSpecial(s, v, n - 1, *digits);
        else
            StoreDtmfMemory(s, v, IndexAfter(name, "Dtmf.Codes.", 16) - 1, *digits);
        return std::nullopt;
    }
    if (member == "SideTone") {
        auto on = OnOff(value);
        if (!on) return Refused(name, value, "0 or 1");
        ChooseDtmfSideTone(s, v, *on);
        return std::nullopt;
    }
    for (int i = 0; i < kDtmfEncodeLists; ++i)
        if (member == DtmfEncodeMember(i)) {
            int position = 0;
            if (auto error = CheckList(name, v.Encode[i], value, position)) return error;
            ChooseDtmfEncode(s, v, i, position);
            return std::nullopt;
        }
    for (int j = 0; j < kDtmfDecodeLists; ++j)
        if (member == DtmfDecodeMember(j)) {
            // The list is copied so that forcing it visible affects only this check. The disabled
            // flag still applies, so auto-answer is refused unless call alert is at position 2.
            ListControl list = v.Decode[j];
            list.Visible = true; // the auto answer is hidden but follows the call alert
            int position = 0;
            if (auto error = CheckList(name, list, value, position)) return error;
            ChooseDtmfDecode(s, v, j, position);
            return std::nullopt;
        }
    return name + ": the DTMF window shows no such setting";
}

std::string Int(int16_t v) {
    return std::to_string(v);
}

// All 16 digit bytes are quoted, including those past Length, so a difference after the code's end
// still shows in a finding.
std::string CodeText(const DtmfCode& c) {
    return "length " + Int(c.Length) + " " + Quoted(std::string(c.Digits.data(), c.Digits.size()));
}

} // namespace

std::optional<std::string> SetFeatureValue(Session& s, const std::string& name, const std::string& value) {
    // Only the first dot splits the name, so "Dtmf.Codes.3" has block "Dtmf" and member "Codes.3".
    // A name without a dot has an empty member and skips the first two branches.
    const auto dot = name.find('.');
    const std::string block = name.substr(0, dot);
    const std::string member = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (block == "OptFeatures" && !member.empty()) return SetOption(s, name, member, value);
    if (block == "Dtmf" && !member.empty()) return SetDtmf(s, name, member, value);
    // EmbMsg and FmPresets names are matched whole by IndexAfter. StoreEmbLine gets a 0-based
    // line, while StoreFmPreset gets the 1-based number.
    if (int n = IndexAfter(name, "EmbMsg.Line.", kEmbMsgLines)) {
        auto typed = Typed(value, kEmbMsgLength,
                           [](char c) { return AcceptEmbChar(c) ? std::optional<char>(c) : std::nullopt; });
        if (!typed) return Refused(name, value, "up to 16 printable ASCII characters");
        StoreEmbLine(s, n - 1, *typed);
        return std::nullopt;
    }
    if (int n = IndexAfter(name, "FmPresets.", kFmPresetCount)) {
        auto typed =
            Typed(value, kFmEditLength, [](char c) { return AcceptFmChar(c) ? std::optional<char>(c) : std::nullopt; });
        // A typing mistake ("88..5") is refused, not stored as the band's edge.
        const bool number = typed && (typed->empty() || (std::count(typed->begin(), typed->end(), '.') <= 1 &&
                                                         typed->find_first_of("0123456789") != std::string::npos));
        // Empty text passes. Any other text needs at most one dot and at least one digit, so "."
        // and "88..5" are refused while "88.5" passes.
        if (!typed || !number)
            return Refused(name, value, "a frequency in MHz of up to 6 digits and \".\" (76 to 108), or empty");
        StoreFmPreset(s, n, *typed);
        return std::nullopt;
    }
    return "unknown setting \"" + name +
           "\" (OptFeatures.MEMBER, Dtmf.MEMBER, Dtmf.Special.1..4, Dtmf.Codes.1..16, EmbMsg.Line.1..4, "
           "FmPresets.1..20)";
}

// Each text comes from the windows' own view builders, so it is what the window would display.
// Combos that SetOption skips are left out here too, as are hidden combos and boxes; the hidden
// auto-answer list is still listed.
std::vector<ShownSetting> ShownSettings(Session& s) {
    std::vector<ShownSetting> out;
    auto onOff = [&](bool on) { return s.GetLangText(on ? kTxtOn : kTxtOff); };
    // A caption as the window shows it, without the colon after it.
    auto caption = [&](int id) { return WithoutColon(s.GetLangText(id)); };
    const OptView o = ShowOptFeatures(s);
    for (int i = 0; i < kOptCombos; ++i) {
        const char* m = OptComboMember(i);
        if (!m || i == kOptSignalRelation || i == kOptScanMode || !o.Combo[i].Visible) continue;
        out.push_back({std::string("OptFeatures.") + m, o.Combo[i].Text(), caption(OptComboCaptionId(i))});
    }
    for (int j = 0; j < kOptChecks; ++j)
        if (const char* m = OptCheckMember(j); m && o.CheckVisible[j])
            out.push_back({std::string("OptFeatures.") + m, onOff(o.Check[j]), caption(kOptCheckCaptionId + j)});
    out.push_back({"OptFeatures.PowerOnText", TrimBlanks(o.PowerOnText), caption(kOptPowerOnCaptionId)});

    const DtmfView d = ShowDtmf(s);
    for (int i = 0; i < kDtmfEncodeLists; ++i)
        out.push_back({std::string("Dtmf.") + DtmfEncodeMember(i), d.Encode[i].Text(), caption(18005 + i)});
    for (int j = 0; j < kDtmfDecodeLists; ++j)
        out.push_back({std::string("Dtmf.") + DtmfDecodeMember(j), d.Decode[j].Text(), caption(18010 + j)});
    out.push_back({"Dtmf.SideTone", onOff(d.SideTone), caption(18030)});
    for (int i = 0; i < 4; ++i)
        out.push_back({"Dtmf.Special." + std::to_string(i + 1), d.Special[i], caption(18016 + i)});
    for (int i = 0; i < kDtmfMemoryCount; ++i)
        out.push_back({"Dtmf.Codes." + std::to_string(i + 1), d.Codes[i], std::to_string(i + 1)});

    for (int i = 0; i < kEmbMsgLines; ++i)
        out.push_back({"EmbMsg.Line." + std::to_string(i + 1), FieldValue(s.doc.CodePlug.Features.EmbMsg.Line[i]),
                       std::to_string(i + 1)});
    for (int n = 1; n <= kFmPresetCount; ++n)
        out.push_back({"FmPresets." + std::to_string(n), FmPresetText(s, n), std::to_string(n)});
    return out;
}

// FM presets are left out here. CheckDocument reports a differing preset as a finding that needs a
// set command.
void FixDocument(Session& s) {
    OpenOptFeatures(s);
    OpenDtmf(s);
    OpenEmbMsg(s);
}

std::vector<CheckFinding> CheckDocument(Session& s) {
    std::vector<CheckFinding> out;
    // The whole record is copied before and after FixDocument, and the first copy is written back.
    // The document is left as it was, while the difference between the two copies is what --fix
    // stores.
    const CodePlugRecord before = s.doc.CodePlug;
    FixDocument(s);
    const CodePlugRecord after = s.doc.CodePlug;
    s.doc.CodePlug = before;

    const auto& o1 = before.Features.OptFeatures;
    const auto& o2 = after.Features.OptFeatures;
    // This loop compares only the members listed in OptFeatureFields; the fields compared just
    // below are checked separately.
    for (const auto& f : OptFeatureFields())
        if (o1.*(f.Member) != o2.*(f.Member))
            out.push_back({std::string("OptFeatures.") + f.Name, Int(o1.*(f.Member)), Int(o2.*(f.Member))});
    if (o1.PowerOnText != o2.PowerOnText)
        out.push_back({"OptFeatures.PowerOnText", Quoted(std::string(o1.PowerOnText.data(), 12)),
                       Quoted(std::string(o2.PowerOnText.data(), 12))});
    if (o1.ChDispOption != o2.ChDispOption)
        out.push_back({"OptFeatures.ChDispOption", Int(o1.ChDispOption), Int(o2.ChDispOption)});
    if (o1.AlarmKey != o2.AlarmKey) out.push_back({"OptFeatures.AlarmKey", Int(o1.AlarmKey), Int(o2.AlarmKey)});

    const auto& d1 = before.Features.Dtmf;
    const auto& d2 = after.Features.Dtmf;
    for (const auto& f : DtmfFields())
        if (d1.*(f.Member) != d2.*(f.Member))
            out.push_back({std::string("Dtmf.") + f.Name, Int(d1.*(f.Member)), Int(d2.*(f.Member))});
    for (int i = 0; i < 4; ++i)
        if (!(d1.Special[i] == d2.Special[i]))
            out.push_back({"Dtmf.Special." + std::to_string(i + 1), CodeText(d1.Special[i]), CodeText(d2.Special[i])});
    for (int i = 0; i < 16; ++i)
        if (!(d1.Codes[i] == d2.Codes[i]))
            out.push_back({"Dtmf.Codes." + std::to_string(i + 1), CodeText(d1.Codes[i]), CodeText(d2.Codes[i])});
    for (int i = 0; i < kEmbMsgLines; ++i)
        if (before.Features.EmbMsg.Line[i] != after.Features.EmbMsg.Line[i])
            out.push_back({"EmbMsg.Line." + std::to_string(i + 1),
                           Quoted(std::string(before.Features.EmbMsg.Line[i].data(), 16)),
                           Quoted(std::string(after.Features.EmbMsg.Line[i].data(), 16))});
    // An ID code longer than the DTMF signalling allows is reset when the
    // file is opened: the saved record still holds it.
    const CodePlugRecord& saved = s.doc.SavedCodePlug;
    // A channel whose maximum length already equals the requirement is skipped. Otherwise a code
    // other than "000" is reported as reset to "000", and a "000" code is reported only by its
    // maximum length.
    const int required = RequiredIdCodeLength(saved);
    for (int i = 0; i < UsedChannels(saved); ++i) {
        const auto& ch = saved.Channels[i];
        if (ch.IdCodeMaxLen == required) continue;
        const std::string at = "Channel." + std::to_string(ch.Number) + ".";
        if (FieldValue(ch.IdCode) != "000")
            out.push_back({at + "IdCode", Quoted(FieldValue(ch.IdCode)),
                           Quoted("000") + " (opening resets it: DTMF signalling allows " + std::to_string(required) +
                               " digits)"});
        else
            out.push_back({at + "IdCodeMaxLen", Int(ch.IdCodeMaxLen), Int(required)});
    }
    // What the DTMF signalling does to the channels' ID codes.
    for (int i = 0; i < UsedChannels(before) && i < UsedChannels(after); ++i) {
        // Channels are paired by index, up to the smaller used count of the two records. Each
        // change FixDocument made to an ID code or its maximum length becomes a finding.
        const auto& c1 = before.Channels[i];
        const auto& c2 = after.Channels[i];
        const std::string at = "Channel." + std::to_string(c1.Number) + ".";
        if (c1.IdCode != c2.IdCode)
            out.push_back({at + "IdCode", Quoted(FieldValue(c1.IdCode)), Quoted(FieldValue(c2.IdCode))});
        if (c1.IdCodeMaxLen != c2.IdCodeMaxLen)
            out.push_back({at + "IdCodeMaxLen", Int(c1.IdCodeMaxLen), Int(c2.IdCodeMaxLen)});
    }
    // The channel grid shows a list value it does not have as the list's first entry.
    for (int i = 0; i < UsedChannels(before); ++i) {
        const auto& ch = before.Channels[i];
        // Only channel numbers 1..kVfoNumber are checked. Columns run from kColRxTone to
        // kColSpacing, and any column other than the first five named reads Spacing.
        if (ch.Number < 1 || ch.Number > kVfoNumber) continue;
        for (int code = kColRxTone; code <= kColSpacing; ++code) {
            const auto range = ColumnValueRange(code);
            const std::string field = ColumnFieldName(code);
            int16_t stored = 0;
            switch (code) {
            case kColRxTone:
                stored = ch.RxTone;
                break;
            case kColTxTone:
                stored = ch.TxTone;
                break;
            case kColTxPower:
                stored = ch.TxPower;
                break;
            case kColScanSkip:
                stored = ch.ScanSkip;
                break;
            case kColOptSignal:
                stored = ch.OptSignal;
                break;
            default:
                stored = ch.Spacing;
                break;
            }
            // A column without a value range is never reported. A value outside the range is shown
            // as the grid list's entry 0, and the finding's CannotFix text gives the set command.
            if (range && (stored < range->Low || stored > range->High))
                out.push_back({"Channel." + std::to_string(ch.Number) + "." + field, Int(stored),
                               "0 (" + GridListFor(s, code).Items.front() + ")",
                               "the grid only shows it so; set it: pzcps-cli set FILE " + std::to_string(ch.Number) +
                                   " " + field + " VALUE"});
        }
    }
    // A receive frequency the grid cannot read (letters, a damaged record).
    for (int i = 0; i < UsedChannels(before); ++i) {
        const auto& ch = before.Channels[i];
        const std::string rx = FieldValue(ch.RxFreq);
        // A channel is reported when it has no receive frequency or its frequency text is not
        // numeric.
        if (ch.Number >= 1 && ch.Number <= kVfoNumber && (!HasReceiveFrequency(ch) || !IsNumeric(rx)))
            out.push_back({"Channel." + std::to_string(ch.Number) + ".RxFreq", Quoted(rx), "\"\" (not a frequency)",
                           "set the frequency or delete the channel: pzcps-cli set FILE " + std::to_string(ch.Number) +
                               " RxFreq VALUE"});
    }
    // An FM preset in use whose frequency the window cannot show as stored.
    for (int n = 1; n <= kFmPresetCount; ++n) {
        const FmPreset& p = before.FmPresets[n - 1];
        // Presets with a non-zero empty flag are not in use. The canonical form is the shown text
        // parsed and formatted back, so a finding means the stored text differs from what the
        // window would store when edited.
        if (p.EmptyFlag != 0) continue;
        const std::string stored = FieldValue(p.Freq);
        const std::string canonical = GetSaveRadioFreData(CheckRadioFre(FmPresetText(s, n)));
        if (stored != canonical)
            out.push_back({"FmPresets." + std::to_string(n), Quoted(stored), Quoted(canonical),
                           "the FM window stores a preset only when it is edited; set it: pzcps-cli set FILE "
                           "FmPresets." +
                               std::to_string(n) + " VALUE"});
    }
    return out;
}

} // namespace pz
