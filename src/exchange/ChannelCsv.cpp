#include "exchange/ChannelCsv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "channels/ChannelTable.h"
#include "channels/GridText.h"
#include "codec/Frequency.h"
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

// The row's values under the header's names; a missing column reads as empty.
class Row {
  public:
    Row(const std::map<std::string, std::size_t>& columns, const CsvRecord& record)
        : columns_(columns), record_(record) {}
    std::string operator[](const char* name) const {
        auto it = columns_.find(ColumnKey(name));
        if (it == columns_.end() || it->second >= record_.Fields.size()) return "";
        return TrimBlanks(record_.Fields[it->second]);
    }

  private:
    const std::map<std::string, std::size_t>& columns_;
    const CsvRecord& record_;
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

std::optional<int> CtcssIndex(const std::string& text) {
    auto v = ParseNumber(text);
    if (!v) return std::nullopt;
    const auto& list = ToneTexts();
    for (int i = kFirstCtcss; i < kFirstDcsNormal; ++i)
        if (std::fabs(*ParseNumber(list[static_cast<std::size_t>(i)]) - *v) < 0.05) return i;
    return std::nullopt;
}

int CtcssOrRefuse(const std::string& column, const std::string& text) {
    if (auto i = CtcssIndex(text)) return *i;
    throw Refusal{column + " " + (text.empty() ? "is empty" : Quoted(text) + " is not a CTCSS tone of the radio")};
}

int DcsOrRefuse(const std::string& column, const std::string& code, char polarity) {
    if (polarity != 'N' && polarity != 'R')
        throw Refusal{"DtcsPolarity " + Quoted(std::string(1, polarity)) + " is not N or R"};
    std::string digits = code;
    const bool numeric =
        !digits.empty() && digits.size() <= 3 && digits.find_first_not_of("01234567") == std::string::npos;
    if (numeric) digits.insert(0, 3 - digits.size(), '0');
    const int index = numeric ? ToneIndexFromText(digits + (polarity == 'N' ? "N" : "I"), "") : -1;
    if (index < kFirstDcsNormal) throw Refusal{column + " " + Quoted(code) + " is not a DCS code of the radio"};
    return index;
}

struct Tones {
    int Rx = 0, Tx = 0;
};

Tones TonesOf(const Row& row) {
    const std::string mode = row["Tone"];
    std::string polarity = ToUpperAscii(row["DtcsPolarity"]);
    if (polarity.empty()) polarity = kPlaceholderPolarity;
    // The polarity counts only where a DCS code is used: 0 transmit, 1 receive.
    auto side = [&](int i) {
        if (polarity.size() != 2) throw Refusal{"DtcsPolarity " + Quoted(polarity) + " is not two letters N or R"};
        return polarity[static_cast<std::size_t>(i)];
    };
    if (mode.empty()) return {};
    if (mode == "Tone") return {0, CtcssOrRefuse("rToneFreq", row["rToneFreq"])};
    if (mode == "TSQL") {
        const int tone = CtcssOrRefuse("cToneFreq", row["cToneFreq"]);
        return {tone, tone};
    }
    if (mode == "DTCS")
        return {DcsOrRefuse("DtcsCode", row["DtcsCode"], side(1)), DcsOrRefuse("DtcsCode", row["DtcsCode"], side(0))};
    if (mode != "Cross") throw Refusal{"Tone " + Quoted(mode) + " is not empty, Tone, TSQL, DTCS or Cross"};
    const std::string cross = row["CrossMode"];
    static const char* const kCross[] = {"Tone->Tone", "Tone->DTCS", "DTCS->Tone", "->Tone",
                                         "->DTCS",     "DTCS->",     "DTCS->DTCS"};
    if (std::find(std::begin(kCross), std::end(kCross), cross) == std::end(kCross))
        throw Refusal{"CrossMode " + Quoted(cross) + " is not one the radio can hold"};
    const std::size_t arrow = cross.find("->");
    const std::string left = cross.substr(0, arrow), right = cross.substr(arrow + 2);
    Tones t;
    if (left == "Tone") t.Tx = CtcssOrRefuse("rToneFreq", row["rToneFreq"]);
    if (left == "DTCS") t.Tx = DcsOrRefuse("DtcsCode", row["DtcsCode"], side(0));
    if (right == "Tone") t.Rx = CtcssOrRefuse("cToneFreq", row["cToneFreq"]);
    if (right == "DTCS") t.Rx = DcsOrRefuse("RxDtcsCode", row["RxDtcsCode"], side(1));
    return t;
}

double MhzOrRefuse(const char* column, const std::string& text) {
    auto v = ParseNumber(text);
    if (!v || *v < 0) throw Refusal{std::string(column) + " " + Quoted(text) + " is not a frequency in MHz"};
    return *v;
}

void RefuseOutsideBand(const Band& band, const char* what, double mhz) {
    if (TenHzUnits(mhz) < TenHzUnits(band.BandLow) || TenHzUnits(mhz) > TenHzUnits(band.BandHigh))
        throw Refusal{std::string(what) + " " + SixDecimals(mhz) + " MHz is outside the band " + band.BandText};
}

// One row made ready for the setter: every value checked.
struct ChannelRow {
    int Line = 0;
    int Number = 0;
    double Rx = 0, Tx = 0;
    bool TxInhibit = false;
    Tones Tone;
    int Power = 2;
    int Skip = 0;
    std::optional<int> Spacing;
    std::string Name;
};

ChannelRow ParseRow(Session& s, const Row& row, const std::vector<std::string>& powerNames) {
    ChannelRow c;
    const std::string location = row["Location"];
    auto n = ParseInt16(location);
    if (!n || location.find_first_not_of("0123456789") != std::string::npos || *n < 1 || *n > 128)
        throw Refusal{"Location " + Quoted(location) + " is not a channel number 1..128"};
    c.Number = *n;
    c.Rx = MhzOrRefuse("Frequency", row["Frequency"]);
    RefuseOutsideBand(s.band(), "Frequency", c.Rx);

    const std::string duplex = row["Duplex"];
    const std::string offsetText = row["Offset"];
    const double offset = offsetText.empty() ? 0.0 : MhzOrRefuse("Offset", offsetText);
    if (duplex.empty() || duplex == "off")
        c.Tx = c.Rx;
    else if (duplex == "+")
        c.Tx = c.Rx + offset;
    else if (duplex == "-")
        c.Tx = c.Rx - offset;
    else if (duplex == "split")
        c.Tx = offset;
    else
        throw Refusal{"Duplex " + Quoted(duplex) + " is not empty, +, -, split or off"};
    c.TxInhibit = duplex == "off";
    RefuseOutsideBand(s.band(), "the transmit frequency", c.Tx);

    c.Tone = TonesOf(row);

    const std::string mode = row["Mode"];
    if (mode == "NFM")
        c.Spacing = 0;
    else if (mode == "FM")
        c.Spacing = 2;
    else if (!mode.empty())
        throw Refusal{"Mode " + Quoted(mode) + " is not FM or NFM"};

    const std::string skip = row["Skip"];
    if (skip == "S")
        c.Skip = 1;
    else if (!skip.empty() && skip != "P")
        throw Refusal{"Skip " + Quoted(skip) + " is not empty or S"};

    const std::string power = row["Power"];
    if (!power.empty()) {
        auto it = std::find_if(powerNames.begin(), powerNames.end(),
                               [&](const std::string& name) { return EqualsNoCase(name, power); });
        if (it == powerNames.end()) {
            std::string allowed;
            for (const auto& name : powerNames)
                allowed += (allowed.empty() ? "" : ", ") + name;
            throw Refusal{"Power " + Quoted(power) + " is not one of " + allowed};
        }
        c.Power = static_cast<int>(it - powerNames.begin());
    }
    c.Name = row["Name"];
    return c;
}

void StoreRow(Session& s, const ChannelRow& c, const CodePlugRecord& before) {
    const int n = c.Number;
    SetChannelCell(s, n, kColRxFreq, PlainNumberText(c.Rx));
    SetChannelCell(s, n, kColTx, PlainNumberText(c.Tx));
    // Setting one tone while both are off sets the other too: the tone that
    // is on goes first, the other then stands as it is given.
    if (c.Tone.Tx != 0) {
        SetChannelCell(s, n, kColTxTone, std::to_string(c.Tone.Tx));
        SetChannelCell(s, n, kColRxTone, std::to_string(c.Tone.Rx));
    } else {
        SetChannelCell(s, n, kColRxTone, std::to_string(c.Tone.Rx));
        SetChannelCell(s, n, kColTxTone, std::to_string(c.Tone.Tx));
    }
    SetChannelCell(s, n, kColTxPower, std::to_string(c.Power));
    SetChannelCell(s, n, kColScanSkip, std::to_string(c.Skip));
    SetChannelCell(s, n, kColTxInhibit, c.TxInhibit ? "1" : "0");
    if (c.Spacing) {
        // FM is wide: a channel that was 20 kHz wide in the document stays so.
        int spacing = *c.Spacing;
        const int old = FindChannel(before, n);
        if (spacing == 2 && old >= 0 && before.Channels[old].Spacing == 1) spacing = 1;
        SetChannelCell(s, n, kColSpacing, std::to_string(spacing));
    }
    SetChannelCell(s, n, kColName, c.Name);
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
        auto rx = ParseNumber(StoredFreToText(s.band(), FieldValue(ch.RxFreq), nullptr));
        if (!HasReceiveFrequency(ch) || !IsNumeric(FieldValue(ch.RxFreq)) || !rx) {
            out.DamagedChannels.push_back(ch.Number);
            continue;
        }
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
        const std::vector<std::string> fields = {std::to_string(ch.Number),
                                                 FieldValue(ch.Name),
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
        std::string line;
        for (std::size_t i = 0; i < fields.size(); ++i)
            line += (i ? "," : "") + CsvField(fields[i]);
        out.Text += line + "\r\n";
    }
    return out;
}

CsvImport ImportChannelsCsv(Session& s, std::string_view text) {
    CsvImport result;
    const auto records = ParseCsv(text);
    if (records.empty()) {
        result.Error = "the file is empty: a header line is needed";
        return result;
    }
    std::map<std::string, std::size_t> columns;
    for (std::size_t i = 0; i < records[0].Fields.size(); ++i)
        columns.emplace(ColumnKey(records[0].Fields[i]), i);
    for (const char* needed : {"Location", "Frequency"})
        if (!columns.count(ColumnKey(needed))) {
            result.Error = std::string("the header line has no ") + needed + " column";
            if (records[0].Fields.size() == 1 && records[0].Fields[0].find(';') != std::string::npos)
                result.Error += " (its fields are separated by \";\", not by commas)";
            return result;
        }

    std::vector<std::string> powerNames;
    {
        EnglishTexts english(s);
        powerNames = GridListFor(s, kPowerColumn).Items;
    }
    std::vector<ChannelRow> rows;
    std::map<int, int> lineOfChannel;
    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        if (std::all_of(record.Fields.begin(), record.Fields.end(),
                        [](const std::string& f) { return TrimBlanks(f).empty(); }))
            continue;
        try {
            ChannelRow c = ParseRow(s, Row(columns, record), powerNames);
            auto [it, fresh] = lineOfChannel.emplace(c.Number, record.Line);
            if (!fresh)
                throw Refusal{"channel " + std::to_string(c.Number) + " is already given on line " +
                              std::to_string(it->second)};
            c.Line = record.Line;
            rows.push_back(std::move(c));
        } catch (const Refusal& refusal) {
            result.Skipped.push_back({record.Line, refusal.Reason});
        }
    }
    if (rows.empty()) {
        result.Error = result.Skipped.empty() ? "the file holds no channel rows" : "no row could be taken";
        return result;
    }
    std::sort(rows.begin(), rows.end(), [](const ChannelRow& a, const ChannelRow& b) { return a.Number < b.Number; });

    // The memory channels go; the VFO stays, and comes last again.
    const CodePlugRecord before = s.doc.CodePlug;
    auto& plug = s.doc.CodePlug;
    for (int slot = UsedChannels(plug) - 1; slot >= 0; --slot)
        if (plug.Channels[slot].Number != kVfoNumber) RemoveChannelSlot(plug, slot);
    const bool useOffset = s.habits.UseOffsetFre;
    s.habits.UseOffsetFre = false;
    for (const ChannelRow& c : rows)
        StoreRow(s, c, before);
    s.habits.UseOffsetFre = useOffset;
    const int vfo = FindChannel(plug, kVfoNumber);
    if (vfo >= 0) std::rotate(&plug.Channels[vfo], &plug.Channels[vfo + 1], &plug.Channels[UsedChannels(plug)]);
    CheckChannelRefs(s);
    result.Taken = static_cast<int>(rows.size());
    s.changes.Announce(Change::AllChannels);
    return result;
}

} // namespace pz
