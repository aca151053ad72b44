#include "channels/GridText.h"

#include <cmath>

#include "app/Session.h"
#include "codec/Frequency.h"
#include "codec/TextHelpers.h"
#include "codec/Tone.h"

namespace pz {

namespace {

ListBox LangBox(const Session& s, std::initializer_list<int> ids) {
    ListBox box;
    for (int id : ids)
        box.Items.push_back(s.GetLangText(id));
    return box;
}

} // namespace

std::string GridRowTitle(int row) {
    return row == kVfoNumber ? "VFO" : std::to_string(row);
}

ListBox GridListFor(const Session& s, int column) {
    switch (column) {
    case 4:
    case 5:
        return MakeToneBox(s.GetLangText(14013));
    case 6:
        return LangBox(s, {14014, 14015, 14016});
    case 7:
        return LangBox(s, {14017, 14018});
    case 8:
        return LangBox(s, {14013, 14019});
    case 9:
        return LangBox(s, {14020, 14021, 14022});
    default:
        return {};
    }
}

int GridHeaderId(int column, bool useOffset) {
    static const int ids[kGridColumns] = {14001, 14002, 14003, 14004, 14005, 14006, 14007, 14008, 14009, 14010, 14011};
    if (column == 2 && useOffset) return 14100;
    return column >= 0 && column < kGridColumns ? ids[column] : 0;
}

std::vector<std::string> GridRowTexts(const Session& s, int number, bool showOffset) {
    const auto& plug = s.doc.CodePlug;
    std::vector<std::string> cells(10);
    cells[0] = GridRowTitle(number);
    int slot = FindChannel(plug, number);
    if (slot < 0) return cells;
    const ChannelRecord& ch = plug.Channels[slot];
    cells[1] = StoredFreToText(s.band(), FieldValue(ch.RxFreq), nullptr);
    cells[2] = TxFreText(s.band(), FieldValue(ch.RxFreq), FieldValue(ch.TxOffset), ch.TxOffsetDir, showOffset, nullptr);
    cells[3] = FieldValue(ch.Name);
    ListBox tones = GridListFor(s, 4);
    cells[4] = ListTextOf(tones, ch.RxTone);
    cells[5] = ListTextOf(tones, ch.TxTone);
    cells[6] = ListTextOf(GridListFor(s, 6), ch.TxPower);
    cells[7] = ListTextOf(GridListFor(s, 7), ch.ScanSkip);
    cells[8] = ListTextOf(GridListFor(s, 8), ch.OptSignal);
    cells[9] = ListTextOf(GridListFor(s, 9), ch.Spacing);
    return cells;
}

ListBox EditListFor(const Session& s, int index) {
    switch (index) {
    case 0:
    case 1:
        return MakeToneBox(s.GetLangText(15030));
    case 2:
        return LangBox(s, {15044, 15045, 15046});
    case 3:
        return LangBox(s, {15030, 15043});
    case 4:
        return LangBox(s, {15030, 15037, 15038, 15039});
    case 5:
        return LangBox(s, {15040, 15041, 15042});
    case 6:
        return LangBox(s, {15030, 15031});
    case 7:
        return LangBox(s, {15034, 15035});
    case 9:
        return LangBox(s, {15050, 15051});
    default:
        return {};
    }
}

ListBox BusyLockMasterList(const Session& s) {
    return LangBox(s, {15030, 15031, 15032, 15033});
}

bool AcceptFrequencyChar(char c, bool allowSign) {
    if ((c >= '0' && c <= '9') || c == '.') return true;
    return allowSign && (c == '+' || c == '-');
}

std::optional<char> AcceptNameChar(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    return std::nullopt;
}

bool AcceptDigitChar(char c) {
    return c >= '0' && c <= '9';
}

std::string FormatFrequencyEntry(std::string_view text) {
    auto v = ParseNumber(text);
    if (!v) return std::string(text);
    std::string s = FormatMHz(std::fabs(*v));
    while (s.find('.') < 3)
        s.insert(s.begin(), '0');
    return *v < 0 ? "-" + s : s;
}

std::string FormatTxEntry(std::string_view text) {
    auto v = ParseNumber(text);
    if (!v) return std::string(text);
    std::string t = TrimBlanks(text);
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) return t[0] + FormatMHz(std::fabs(*v));
    return FormatMHz(*v);
}

std::string ConvertTxText(std::string_view rxText, std::string_view txText, bool toOffset) {
    auto rx = ParseNumber(rxText);
    auto tx = ParseNumber(txText);
    if (!rx || !tx) return std::string(txText);
    if (!toOffset) return FormatFrequencyEntry(FormatMHz(*rx + *tx));
    const long long d = std::llround((*tx - *rx) * 100000.0);
    if (d == 0) return "0.00000";
    return (d > 0 ? "+" : "-") + FormatMHz(static_cast<double>(std::llabs(d)) / 100000.0);
}

GridCell GridNextCol(GridCell c) {
    if (c.Col >= 9) return GridNextLine({c.Row, 1});
    return {c.Row, c.Col + 1};
}

GridCell GridNextLine(GridCell c) {
    return {c.Row >= kVfoNumber ? 1 : c.Row + 1, c.Col};
}

} // namespace pz
