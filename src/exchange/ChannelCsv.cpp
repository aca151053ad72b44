#include "exchange/ChannelCsv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "channels/ChannelTable.h"
#include "channels/GridText.h"
#include "codec/Frequency.h"
#include "codec/GbkText.h"
#include "codec/MessageIds.h"
#include "codec/TextHelpers.h"
#include "codec/Tone.h"
#include "codeplug/Catalogue.h"
#include "exchange/Csv.h"
#include "exchange/EnglishTexts.h"
#include "session/Session.h"

namespace pz {

namespace {

constexpr const char* kPlaceholderTone = "88.5";
constexpr const char* kPlaceholderDcs = "023";
constexpr const char* kPlaceholderPolarity = "NN";
constexpr int kPowerColumn = 6;

std::string SixDecimals(double mhz) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", mhz);
    return buf;
}

enum class ToneKind { None, Ctcss, Dcs };

ToneKind KindOf(int index) {
    if (index >= kFirstCtcss && index < kFirstDcsNormal) return ToneKind::Ctcss;
    if (index >= kFirstDcsNormal && index < kToneCount) return ToneKind::Dcs;
    return ToneKind::None;
}

// The tone list's fixed texts ("67.0", "023N", "023I"), made once.
const std::vector<std::string>& ToneTexts() {
    static const std::vector<std::string> texts = ToneListTexts("");
    return texts;
}

// A DCS list entry's code ("023") and polarity letter (N normal, R inverted).
std::string DcsCode(int index) {
    return ToneTexts()[static_cast<std::size_t>(index)].substr(0, 3);
}
char DcsPolarity(int index) {
    return index >= kFirstDcsInverted ? 'R' : 'N';
}
std::string CtcssText(int index) {
    return ToneTexts()[static_cast<std::size_t>(index)];
}

struct ToneColumns {
    std::string Tone, rToneFreq = kPlaceholderTone, cToneFreq = kPlaceholderTone, DtcsCode = kPlaceholderDcs,
                      DtcsPolarity = kPlaceholderPolarity, RxDtcsCode = kPlaceholderDcs, CrossMode = "Tone->Tone";
};

// The receive (decode) and transmit (encode) tones as the tone columns say them.
ToneColumns ToneColumnsOf(int rx, int tx) {
    ToneColumns t;
    const ToneKind r = KindOf(rx), x = KindOf(tx);
    if (r == ToneKind::None && x == ToneKind::None) return t;
    if (x == ToneKind::Ctcss && r == ToneKind::None) {
        t.Tone = "Tone";
        t.rToneFreq = CtcssText(tx);
        return t;
    }
    if (x == ToneKind::Ctcss && r == ToneKind::Ctcss && rx == tx) {
        t.Tone = "TSQL";
        t.cToneFreq = CtcssText(tx);
        return t;
    }
    if (x == ToneKind::Dcs && r == ToneKind::Dcs && DcsCode(rx) == DcsCode(tx)) {
        t.Tone = "DTCS";
        t.DtcsCode = DcsCode(tx);
        t.DtcsPolarity = {DcsPolarity(tx), DcsPolarity(rx)};
        return t;
    }
    t.Tone = "Cross";
    std::string left, right;
    if (x == ToneKind::Ctcss) {
        left = "Tone";
        t.rToneFreq = CtcssText(tx);
    } else if (x == ToneKind::Dcs) {
        left = "DTCS";
        t.DtcsCode = DcsCode(tx);
        t.DtcsPolarity[0] = DcsPolarity(tx);
    }
    if (r == ToneKind::Ctcss) {
        right = "Tone";
        t.cToneFreq = CtcssText(rx);
    } else if (r == ToneKind::Dcs) {
        right = "DTCS";
        t.RxDtcsCode = DcsCode(rx);
        t.DtcsPolarity[1] = DcsPolarity(rx);
    }
    t.CrossMode = left + "->" + right;
    return t;
}

// Header names are matched whatever their case.
std::string ColumnKey(std::string_view name) {
    return ToUpperAscii(TrimBlanks(name));
}

using Columns = std::map<std::string, std::size_t>;

// The row's values under the header's names; a missing column reads as empty.
class Row {
  public:
    Row(const Columns& columns, const std::vector<std::string>& fields) : columns_(columns), fields_(fields) {}
    std::string operator[](const char* name) const {
        auto it = columns_.find(ColumnKey(name));
        if (it == columns_.end() || it->second >= fields_.size()) return "";
        return TrimBlanks(fields_[it->second]);
    }
    // The file has the column at all (a row may still leave it empty).
    bool Has(const char* name) const { return columns_.count(ColumnKey(name)) != 0; }

  private:
    const Columns& columns_;
    const std::vector<std::string>& fields_;
};

struct Refusal {
    std::string Reason;
};

// A value from the file as a reason quotes it: on one line (a control
// character shows as "?") and at most 40 bytes, cut between characters.
std::string Quoted(const std::string& value) {
    constexpr std::size_t kLongest = 40;
    std::string out;
    for (char c : value)
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
    if (out.size() > kLongest) {
        std::size_t cut = kLongest;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
            --cut;
        out = out.substr(0, cut) + "...";
    }
    return "\"" + out + "\"";
}

// A note on a value taken in another form: `Name "W1AW-R" -> "W1AWR" (why)`.
// Notes and refusals are in the session's language; column names and the
// file's own words stay as the file has them.
std::string ChangeNote(const Session& s, const std::string& what, const std::string& from, const std::string& to,
                       int why) {
    return s.GetLangText(kTxtNoteChanged, {what, Quoted(from), Quoted(to), s.GetLangText(why)});
}

Refusal Refused(const Session& s, int id, const std::vector<std::string>& values) {
    return Refusal{s.GetLangText(id, values)};
}

std::optional<int> CtcssIndex(const std::string& text) {
    auto v = ParseNumber(text);
    if (!v) return std::nullopt;
    const auto& list = ToneTexts();
    for (int i = kFirstCtcss; i < kFirstDcsNormal; ++i)
        if (std::fabs(*ParseNumber(list[static_cast<std::size_t>(i)]) - *v) < 0.05) return i;
    return std::nullopt;
}

using Notes = std::vector<std::string>;

int CtcssOrRefuse(const Session& s, const std::string& column, const std::string& text, Notes& notes) {
    if (auto i = CtcssIndex(text)) {
        const std::string& listed = CtcssText(*i);
        if (std::fabs(*ParseNumber(listed) - *ParseNumber(text)) > 1e-9)
            notes.push_back(ChangeNote(s, column, text, listed, kTxtWhyToneRounded));
        return *i;
    }
    if (text.empty()) throw Refused(s, kTxtRefuseEmpty, {column});
    throw Refused(s, kTxtRefuseCtcss, {column, Quoted(text)});
}

int DcsOrRefuse(const Session& s, const std::string& column, const std::string& code, char polarity) {
    if (polarity != 'N' && polarity != 'R') throw Refused(s, kTxtRefusePolarity, {Quoted(std::string(1, polarity))});
    std::string digits = code;
    const bool numeric =
        !digits.empty() && digits.size() <= 3 && digits.find_first_not_of("01234567") == std::string::npos;
    if (numeric) digits.insert(0, 3 - digits.size(), '0');
    const int index = numeric ? ToneIndexFromText(digits + (polarity == 'N' ? "N" : "I"), "") : -1;
    if (index < kFirstDcsNormal) throw Refused(s, kTxtRefuseDcs, {column, Quoted(code)});
    return index;
}

struct Tones {
    int Rx = 0, Tx = 0;
    bool operator==(const Tones&) const = default;
};

// A word from a fixed set, in whatever letter case the file has it.
bool Is(const std::string& value, const char* word) {
    return EqualsNoCase(value, word);
}

Tones TonesOf(const Session& s, const Row& row, Notes& notes) {
    const std::string mode = row["Tone"];
    std::string polarity = ToUpperAscii(row["DtcsPolarity"]);
    if (polarity.empty()) polarity = kPlaceholderPolarity;
    // The polarity counts only where a DCS code is used: 0 transmit, 1 receive.
    auto side = [&](int i) {
        if (polarity.size() != 2) throw Refused(s, kTxtRefusePolarityPair, {Quoted(polarity)});
        return polarity[static_cast<std::size_t>(i)];
    };
    if (mode.empty()) return {};
    if (Is(mode, "Tone")) return {0, CtcssOrRefuse(s, "rToneFreq", row["rToneFreq"], notes)};
    if (Is(mode, "TSQL")) {
        const int tone = CtcssOrRefuse(s, "cToneFreq", row["cToneFreq"], notes);
        return {tone, tone};
    }
    if (Is(mode, "DTCS"))
        return {DcsOrRefuse(s, "DtcsCode", row["DtcsCode"], side(1)),
                DcsOrRefuse(s, "DtcsCode", row["DtcsCode"], side(0))};
    if (!Is(mode, "Cross")) throw Refused(s, kTxtRefuseToneMode, {Quoted(mode)});
    const std::string cross = row["CrossMode"];
    static const char* const kCross[] = {"Tone->Tone", "Tone->DTCS", "DTCS->Tone", "->Tone",
                                         "->DTCS",     "DTCS->",     "DTCS->DTCS"};
    auto known = std::find_if(std::begin(kCross), std::end(kCross), [&](const char* c) { return Is(cross, c); });
    if (known == std::end(kCross)) throw Refused(s, kTxtRefuseCrossMode, {Quoted(cross)});
    const std::string canonical = *known;
    const std::size_t arrow = canonical.find("->");
    const std::string left = canonical.substr(0, arrow), right = canonical.substr(arrow + 2);
    Tones t;
    if (left == "Tone") t.Tx = CtcssOrRefuse(s, "rToneFreq", row["rToneFreq"], notes);
    if (left == "DTCS") t.Tx = DcsOrRefuse(s, "DtcsCode", row["DtcsCode"], side(0));
    if (right == "Tone") t.Rx = CtcssOrRefuse(s, "cToneFreq", row["cToneFreq"], notes);
    if (right == "DTCS") t.Rx = DcsOrRefuse(s, "RxDtcsCode", row["RxDtcsCode"], side(1));
    return t;
}

double MhzOrRefuse(const Session& s, const char* column, const std::string& text) {
    auto v = ParseNumber(text);
    if (!v || *v < 0) throw Refused(s, kTxtRefuseFrequency, {column, Quoted(text)});
    return *v;
}

void RefuseOutsideBand(const Session& s, const std::string& what, double mhz) {
    const Band& band = s.band();
    if (TenHzUnits(mhz) < TenHzUnits(band.BandLow) || TenHzUnits(mhz) > TenHzUnits(band.BandHigh))
        throw Refused(s, kTxtRefuseOutsideBand, {what, SixDecimals(mhz), band.BandText});
}

// A wattage as other programs write the power: "5.0W", "1W", "0.5 w".
std::optional<double> Wattage(const std::string& text) {
    if (text.size() < 2 || (text.back() != 'W' && text.back() != 'w')) return std::nullopt;
    const std::string number = TrimBlanks(text.substr(0, text.size() - 1));
    if (number.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
    auto v = ParseNumber(number);
    if (!v || *v <= 0) return std::nullopt;
    return v;
}

// How the file's power column is read: the radio's own level names in any
// case, their short forms, and wattages placed by the wattages the whole
// file uses (the largest High, the smallest Low, any between Middle; a
// single wattage is High).
struct PowerReading {
    std::vector<std::string> Names; // the radio's levels: Low, Middle, High
    double LowestWatts = 0, HighestWatts = 0;

    int Level(const Session& s, const std::string& text, Notes& notes) const {
        for (std::size_t i = 0; i < Names.size(); ++i)
            if (Is(text, Names[i].c_str())) return static_cast<int>(i);
        static const struct {
            const char* Word;
            int Level;
        } kShort[] = {{"L", 0}, {"Lo", 0}, {"M", 1}, {"Mid", 1}, {"Med", 1}, {"Medium", 1}, {"H", 2}, {"Hi", 2}};
        for (const auto& alias : kShort)
            if (Is(text, alias.Word) && alias.Level < static_cast<int>(Names.size())) {
                notes.push_back(ChangeNote(s, "Power", text, Names[alias.Level], kTxtWhyPowerName));
                return alias.Level;
            }
        if (auto w = Wattage(text)) {
            const int level = *w >= HighestWatts ? 2 : (*w <= LowestWatts ? 0 : 1);
            const int why = level == 2 ? kTxtWhyHighestWatts : (level == 0 ? kTxtWhyLowestWatts : kTxtWhyMiddleWatts);
            notes.push_back(ChangeNote(s, "Power", text, Names[static_cast<std::size_t>(level)], why));
            return level;
        }
        std::string allowed;
        for (const auto& name : Names)
            allowed += (allowed.empty() ? "" : ", ") + name;
        throw Refused(s, kTxtRefusePower, {Quoted(text), allowed});
    }
};

// What a row says about one channel, each part only where the file carries
// it: a column the file does not have leaves the channel's value as it is.
struct ChannelRow {
    int Line = 0;
    int Number = 0;
    double Rx = 0;
    std::string RxText;
    bool HasDuplex = false;
    double Tx = 0;
    std::string TxText; // the transmit frequency as the row gives it
    bool TxInhibit = false;
    std::optional<Tones> Tone;
    std::optional<int> Spacing;
    std::string ModeText;
    std::optional<int> Skip;
    std::optional<int> Power;
    std::optional<std::string> Name; // as the record keeps it (GBK bytes)
    std::string NameText;            // as the file gives it (UTF-8)
    Notes Changed;                   // values taken in another form, for the report
};

// The channel a row's Location names, when it names one (1..128).
std::optional<int> LocationNumber(const Row& row) {
    const std::string location = row["Location"];
    auto n = ParseInt16(location);
    if (!n || location.find_first_not_of("0123456789") != std::string::npos || *n < 1 || *n > 128) return std::nullopt;
    return *n;
}

ChannelRow ParseRow(Session& s, const Row& row, const PowerReading& power, int number) {
    ChannelRow c;
    if (number != 0) {
        c.Number = number;
    } else {
        const auto n = LocationNumber(row);
        const std::string location = row["Location"];
        if (!n) throw Refused(s, location == "0" ? kTxtRefuseLocationZero : kTxtRefuseLocation, {Quoted(location)});
        c.Number = *n;
    }
    c.RxText = row["Frequency"];
    c.Rx = MhzOrRefuse(s, "Frequency", c.RxText);
    RefuseOutsideBand(s, "Frequency", c.Rx);

    c.HasDuplex = row.Has("Duplex");
    const std::string duplex = row["Duplex"];
    const std::string offsetText = row["Offset"];
    const double offset = offsetText.empty() ? 0.0 : MhzOrRefuse(s, "Offset", offsetText);
    if (duplex.empty() || Is(duplex, "off"))
        c.Tx = c.Rx;
    else if (duplex == "+")
        c.Tx = c.Rx + offset;
    else if (duplex == "-")
        c.Tx = c.Rx - offset;
    else if (Is(duplex, "split"))
        c.Tx = offset;
    else
        throw Refused(s, kTxtRefuseDuplex, {Quoted(duplex)});
    c.TxText = Is(duplex, "split") ? offsetText : SixDecimals(c.Tx);
    c.TxInhibit = Is(duplex, "off");
    RefuseOutsideBand(s, s.GetLangText(kTxtTheTransmitFrequency), c.Tx);

    if (row.Has("Tone")) c.Tone = TonesOf(s, row, c.Changed);

    c.ModeText = row["Mode"];
    if (Is(c.ModeText, "NFM"))
        c.Spacing = 0;
    else if (Is(c.ModeText, "FM"))
        c.Spacing = 2;
    else if (!c.ModeText.empty())
        throw Refused(s, kTxtRefuseMode, {Quoted(c.ModeText)});

    if (row.Has("Skip")) {
        const std::string skip = row["Skip"];
        if (Is(skip, "S"))
            c.Skip = 1;
        else if (Is(skip, "P")) {
            c.Skip = 0;
            c.Changed.push_back(ChangeNote(s, "Skip", skip, "", kTxtWhyNoPriorityScan));
        } else if (skip.empty())
            c.Skip = 0;
        else
            throw Refused(s, kTxtRefuseSkip, {Quoted(skip)});
    }

    const std::string powerText = row["Power"];
    if (!powerText.empty()) c.Power = power.Level(s, powerText, c.Changed);

    if (row.Has("Name")) {
        c.NameText = row["Name"];
        // The file is UTF-8; the radio keeps its own code page.
        c.Name = Utf8ToGbk(c.NameText).value_or(c.NameText);
    }
    return c;
}

// The row our own export writes for a channel: what the file would have to
// say for the channel to stay exactly as it is. Nothing for a channel whose
// receive frequency cannot be read.
std::optional<std::vector<std::string>> ExportFields(Session& s, const ChannelRecord& ch, const ListBox& power,
                                                     bool band24x) {
    auto rx = ParseNumber(StoredFreToText(s.band(), FieldValue(ch.RxFreq), nullptr));
    if (!HasReceiveFrequency(ch) || !IsNumeric(FieldValue(ch.RxFreq)) || !rx) return std::nullopt;
    std::string duplex, offset = SixDecimals(0);
    if (ch.TxInhibit != 0) {
        duplex = "off";
    } else if (ch.TxOffsetDir == kOffsetPlus || ch.TxOffsetDir == kOffsetMinus) {
        const double o =
            std::fabs(ParseNumber(StoredOffsetToText(FieldValue(ch.TxOffset), ch.TxOffsetDir)).value_or(0));
        if (TenHzUnits(o) != 0) {
            duplex = ch.TxOffsetDir == kOffsetPlus ? "+" : "-";
            offset = SixDecimals(o);
        }
    }
    const ToneColumns t = ToneColumnsOf(ch.RxTone, ch.TxTone);
    const std::string step = ch.RxStepKind == 0 ? "5.00" : (band24x ? "12.50" : "6.25");
    const std::string powerName =
        ch.TxPower >= 0 && ch.TxPower < static_cast<int>(power.Items.size()) ? power.Items[ch.TxPower] : "";
    return std::vector<std::string>{std::to_string(ch.Number),
                                    GbkToUtf8(FieldValue(ch.Name)),
                                    SixDecimals(*rx),
                                    duplex,
                                    offset,
                                    t.Tone,
                                    t.rToneFreq,
                                    t.cToneFreq,
                                    t.DtcsCode,
                                    t.DtcsPolarity,
                                    t.RxDtcsCode,
                                    t.CrossMode,
                                    ch.Spacing == 0 ? "NFM" : "FM",
                                    step,
                                    ch.ScanSkip != 0 ? "S" : "",
                                    powerName,
                                    "",
                                    "",
                                    "",
                                    "",
                                    ""};
}

const Columns& ExportColumns() {
    static const Columns columns = [] {
        Columns c;
        std::string header = kChannelCsvHeader;
        std::size_t i = 0, at = 0;
        while (at <= header.size()) {
            const std::size_t comma = std::min(header.find(',', at), header.size());
            c.emplace(ColumnKey(header.substr(at, comma - at)), i++);
            at = comma + 1;
        }
        return c;
    }();
    return columns;
}

std::string StoredRxText(Session& s, const ChannelRecord& ch) {
    return StoredFreToText(s.band(), FieldValue(ch.RxFreq), nullptr);
}

std::string StoredTxText(Session& s, const ChannelRecord& ch) {
    return TxFreText(s.band(), FieldValue(ch.RxFreq), FieldValue(ch.TxOffset), ch.TxOffsetDir, false, nullptr);
}

bool SameMhz(double a, double b) {
    return TenHzUnits(a) == TenHzUnits(b);
}

int NameChangeReason(const std::string& given) {
    std::string upper;
    for (char c : ToUpperAscii(given))
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) upper += c;
    const bool filtered = upper != given && upper != ToUpperAscii(given);
    const bool lower = ToUpperAscii(given) != given;
    const bool cut = upper.size() > 5;
    if (cut && (filtered || lower)) return kTxtWhyNameLengthAndLetters;
    return cut ? kTxtWhyNameLength : kTxtWhyNameLetters;
}

// Stores the row into channel n through the setter, the way typing it into
// the grid does. A channel the document already has (base) keeps every value
// the row does not carry or gives as the channel already has it, so that a
// file exported from a document and read back into it changes nothing.
void StoreRow(Session& s, ChannelRow& c, const ChannelRow* base) {
    const int n = c.Number;
    auto set = [&](int code, const std::string& value) { SetChannelCell(s, n, code, value); };
    auto channel = [&]() -> ChannelRecord& { return s.doc.CodePlug.Channels[FindChannel(s.doc.CodePlug, n)]; };

    const bool rxChanged = !base || !SameMhz(base->Rx, c.Rx);
    if (rxChanged) {
        set(kColRxFreq, PlainNumberText(c.Rx));
        if (FindChannel(s.doc.CodePlug, n) < 0) return; // the table is full
        if (auto stored = ParseNumber(StoredRxText(s, channel())); stored && !SameMhz(*stored, c.Rx))
            c.Changed.push_back(ChangeNote(s, "Frequency", c.RxText, StoredRxText(s, channel()), kTxtWhyOnRaster));
    }
    if (!base || c.HasDuplex) {
        if (c.TxInhibit) {
            if (!base || !base->TxInhibit) set(kColTxInhibit, "1");
        } else {
            if (base && base->TxInhibit) set(kColTxInhibit, "0");
            if (rxChanged || (base && (base->TxInhibit || !SameMhz(base->Tx, c.Tx)))) {
                set(kColTx, PlainNumberText(c.Tx));
                // A simplex row's transmit frequency moves with the receive one, noted above.
                const bool simplex = SameMhz(c.Tx, c.Rx);
                if (auto stored = ParseNumber(StoredTxText(s, channel()));
                    stored && !SameMhz(*stored, c.Tx) && !simplex)
                    c.Changed.push_back(ChangeNote(s, s.GetLangText(kTxtTheTransmitFrequency), c.TxText,
                                                   StoredTxText(s, channel()), kTxtWhyOffsetOnRaster));
            }
        }
    }
    // Setting one tone while both are off sets the other too: the tone that
    // is on goes first, the other then stands as it is given.
    const Tones tones = c.Tone.value_or(Tones{});
    if (!base || (c.Tone && (!base->Tone || *base->Tone != *c.Tone))) {
        if (tones.Tx != 0) {
            set(kColTxTone, std::to_string(tones.Tx));
            set(kColRxTone, std::to_string(tones.Rx));
        } else {
            set(kColRxTone, std::to_string(tones.Rx));
            set(kColTxTone, std::to_string(tones.Tx));
        }
    }
    if (!base || (c.Power && base->Power != c.Power)) set(kColTxPower, std::to_string(c.Power.value_or(2)));
    if (!base || (c.Skip && base->Skip != c.Skip)) set(kColScanSkip, std::to_string(c.Skip.value_or(0)));
    if (c.Spacing && (!base || base->Spacing != c.Spacing)) {
        set(kColSpacing, std::to_string(*c.Spacing));
        if (*c.Spacing == 2) c.Changed.push_back(ChangeNote(s, "Mode", c.ModeText, "25K", kTxtWhyFmWide));
    }
    if (c.Name && (!base || base->Name != c.Name)) {
        set(kColName, *c.Name);
        const std::string stored = FieldValue(channel().Name);
        if (stored != *c.Name)
            c.Changed.push_back(ChangeNote(s, "Name", c.NameText, GbkToUtf8(stored), NameChangeReason(*c.Name)));
    }
}

// A file without the Duplex column says nothing about transmitting: the
// channel keeps how it transmits, so its transmit frequency moves with the
// receive one (simplex stays simplex, a repeater's offset stays).
void KeepOffset(Session& s, ChannelRow& c, const std::optional<ChannelRow>& base) {
    if (!base || base->Rx < 0) return;
    c.HasDuplex = true;
    c.TxInhibit = base->TxInhibit;
    c.Tx = c.TxInhibit ? c.Rx : c.Rx + (base->Tx - base->Rx);
    c.TxText = SixDecimals(c.Tx);
    RefuseOutsideBand(s, s.GetLangText(kTxtTheTransmitFrequencyKept), c.Tx);
}

bool BlankRecord(const CsvRecord& record) {
    return std::all_of(record.Fields.begin(), record.Fields.end(),
                       [](const std::string& f) { return TrimBlanks(f).empty(); });
}

} // namespace

CsvExport ExportChannelsCsv(Session& s) {
    EnglishTexts english(s);
    const auto& plug = s.doc.CodePlug;
    const ListBox power = GridListFor(s, kPowerColumn);
    const bool band24x = Is24xBandText(s.band().BandText);
    CsvExport out;
    out.Text = std::string(kChannelCsvHeader) + "\r\n";
    std::vector<int> slots;
    for (int i = 0; i < UsedChannels(plug); ++i)
        if (plug.Channels[i].Number >= 1 && plug.Channels[i].Number <= 128) slots.push_back(i);
    std::sort(slots.begin(), slots.end(),
              [&](int a, int b) { return plug.Channels[a].Number < plug.Channels[b].Number; });
    for (int slot : slots) {
        const ChannelRecord& ch = plug.Channels[slot];
        const auto fields = ExportFields(s, ch, power, band24x);
        if (!fields) {
            out.DamagedChannels.push_back(ch.Number);
            continue;
        }
        std::string line;
        for (std::size_t i = 0; i < fields->size(); ++i)
            line += (i ? "," : "") + CsvField((*fields)[i]);
        out.Text += line + "\r\n";
    }
    return out;
}

CsvImport ImportChannelsCsv(Session& s, std::string_view text, const CsvImportOptions& options) {
    CsvImport result;
    // UTF-16 (by its byte-order mark) is no CSV this reads: said as such,
    // not as a header without its columns.
    if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") {
        result.Error = s.GetLangText(kTxtErrorUtf16);
        return result;
    }
    std::vector<CsvRecord> records;
    try {
        records = ParseCsv(text);
    } catch (const CsvSyntaxError& e) {
        // The one syntax error there is: a quoted field never closed.
        result.Error = s.GetLangText(kTxtErrorAtLine, {std::to_string(e.Line), s.GetLangText(kTxtErrorOpenQuote)});
        return result;
    }
    if (records.empty()) {
        result.Error = s.GetLangText(kTxtErrorEmptyFile);
        return result;
    }
    Columns columns;
    for (std::size_t i = 0; i < records[0].Fields.size(); ++i)
        columns.emplace(ColumnKey(records[0].Fields[i]), i);
    for (const char* needed : {"Location", "Frequency"}) {
        if (options.Renumber && std::string(needed) == "Location") continue;
        if (!columns.count(ColumnKey(needed))) {
            // A header of one field that holds the column when split at
            // semicolons or tabs: the file is separated by those.
            auto separatedBy = [&](char separator) {
                if (records[0].Fields.size() != 1) return false;
                const std::string& header = records[0].Fields[0];
                for (std::size_t at = 0; at <= header.size();) {
                    const std::size_t end = std::min(header.find(separator, at), header.size());
                    if (ColumnKey(header.substr(at, end - at)) == ColumnKey(needed)) return true;
                    at = end + 1;
                }
                return false;
            };
            const int id = separatedBy(';')    ? kTxtErrorNoColumnSemicolons
                           : separatedBy('\t') ? kTxtErrorNoColumnTabs
                                               : kTxtErrorNoColumn;
            result.Error = s.GetLangText(id, {needed});
            return result;
        }
    }

    // A column the import reads may be named once: which of two would count
    // is anybody's guess. Other columns (Comment twice, empty names after
    // trailing commas) are not read and may repeat.
    static const char* const kReadColumns[] = {"Location",   "Name",      "Frequency", "Duplex",   "Offset",
                                               "Tone",       "rToneFreq", "cToneFreq", "DtcsCode", "DtcsPolarity",
                                               "RxDtcsCode", "CrossMode", "Mode",      "Skip",     "Power"};
    for (std::size_t i = 0; i < records[0].Fields.size(); ++i) {
        const std::string key = ColumnKey(records[0].Fields[i]);
        const std::size_t first = columns.at(key);
        if (first == i || (options.Renumber && key == ColumnKey("Location"))) continue;
        if (std::none_of(std::begin(kReadColumns), std::end(kReadColumns),
                         [&](const char* name) { return ColumnKey(name) == key; }))
            continue;
        result.Error = s.GetLangText(
            kTxtErrorColumnTwice, {TrimBlanks(records[0].Fields[i]), std::to_string(first + 1), std::to_string(i + 1)});
        return result;
    }

    PowerReading power;
    const bool band24x = Is24xBandText(s.band().BandText);
    ListBox powerList;
    {
        EnglishTexts english(s);
        powerList = GridListFor(s, kPowerColumn);
    }
    power.Names = powerList.Items;
    bool anyWatts = false;
    for (std::size_t r = 1; r < records.size(); ++r)
        if (auto w = Wattage(Row(columns, records[r].Fields)["Power"])) {
            power.LowestWatts = anyWatts ? std::min(power.LowestWatts, *w) : *w;
            power.HighestWatts = anyWatts ? std::max(power.HighestWatts, *w) : *w;
            anyWatts = true;
        }

    // The channel n of the document as a row, or nullopt when there is none.
    // A channel that cannot be read as a row (damaged, or holding what the
    // file could not say) takes every value the row has.
    auto baseRow = [&](int n) -> std::optional<ChannelRow> {
        const int slot = FindChannel(s.doc.CodePlug, n);
        if (slot < 0) return std::nullopt;
        ChannelRow base;
        base.Rx = -1;
        if (auto fields = ExportFields(s, s.doc.CodePlug.Channels[slot], powerList, band24x)) try {
                base = ParseRow(s, Row(ExportColumns(), *fields), power, 0);
            } catch (const Refusal&) {
            }
        return base;
    };

    std::vector<ChannelRow> rows;
    std::map<int, int> lineOfChannel;
    // Channels named by rows that were skipped: they stay as they are, since
    // the row meant to change them, not to delete them.
    std::set<int> namedBySkipped;
    int position = 0;
    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        if (BlankRecord(record)) continue;
        ++position;
        try {
            if (options.Renumber && position > 128) throw Refused(s, kTxtRefuseRowPast128, {std::to_string(position)});
            ChannelRow c = ParseRow(s, Row(columns, record.Fields), power, options.Renumber ? position : 0);
            if (!c.HasDuplex) KeepOffset(s, c, baseRow(c.Number));
            auto [it, fresh] = lineOfChannel.emplace(c.Number, record.Line);
            if (!fresh)
                throw Refused(s, kTxtRefuseChannelTwice, {std::to_string(c.Number), std::to_string(it->second)});
            c.Line = record.Line;
            rows.push_back(std::move(c));
        } catch (const Refusal& refusal) {
            result.Skipped.push_back({record.Line, refusal.Reason});
            if (!options.Renumber)
                if (auto n = LocationNumber(Row(columns, record.Fields))) namedBySkipped.insert(*n);
        }
    }
    if (rows.empty()) {
        result.Error = s.GetLangText(result.Skipped.empty() ? kTxtErrorNoRows : kTxtErrorNoRowTaken);
        return result;
    }
    std::sort(rows.begin(), rows.end(), [](const ChannelRow& a, const ChannelRow& b) { return a.Number < b.Number; });

    auto& plug = s.doc.CodePlug;
    // Replacing: the memory channels the file does not name go. Merging:
    // they stay. The VFO always stays, and so does a channel whose row was skipped.
    if (!options.Merge)
        for (int slot = UsedChannels(plug) - 1; slot >= 0; --slot) {
            const int n = plug.Channels[slot].Number;
            if (n != kVfoNumber && !lineOfChannel.count(n) && !namedBySkipped.count(n)) RemoveChannelSlot(plug, slot);
        }
    const int kept = UsedChannels(plug);
    const bool useOffset = s.habits.UseOffsetFre;
    s.habits.UseOffsetFre = false;
    for (ChannelRow& c : rows) {
        const std::optional<ChannelRow> base = baseRow(c.Number);
        StoreRow(s, c, base ? &*base : nullptr);
        for (auto& note : c.Changed)
            result.Changed.push_back({c.Line, std::move(note)});
    }
    s.habits.UseOffsetFre = useOffset;
    // Channels added go after the VFO; it comes last again.
    const int vfo = FindChannel(plug, kVfoNumber);
    if (vfo >= 0 && UsedChannels(plug) > kept)
        std::rotate(&plug.Channels[vfo], &plug.Channels[vfo + 1], &plug.Channels[UsedChannels(plug)]);
    std::stable_sort(result.Changed.begin(), result.Changed.end(),
                     [](const ImportNote& a, const ImportNote& b) { return a.Line < b.Line; });
    CheckChannelRefs(s);
    result.Taken = static_cast<int>(rows.size());
    s.changes.Announce(Change::AllChannels);
    return result;
}

} // namespace pz
