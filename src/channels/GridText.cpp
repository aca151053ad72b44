/*
 * Builds what the channel grid and the edit dialog show and accept: row titles, cell texts read
 * from the code plug, header ids and widths, the language lists of the list columns, key filters,
 * the formats of committed entries and the cursor moves. Grid columns and dialog indexes are
 * mapped to ChannelField descriptions, and every list is built anew from the session's language on
 * each call. The transmit cell holds either a frequency or a signed offset, and ConvertTxText
 * turns one form into the other.
 */
#include "channels/GridText.h"

#include <cmath>

#include "channels/ChannelFields.h"
#include "codec/Frequency.h"
#include "codec/TextHelpers.h"
#include "codec/Tone.h"
#include "session/Session.h"

namespace pz {

namespace {

// The items follow the order of ids, each looked up in the session's current language.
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

// The entries of a field's list in the current language.
static ListBox FieldListBox(const Session& s, const FieldList& list) {
    // Tone lists come from MakeToneBox with the language's off text; in other lists a zero id adds
    // no item, so the entries after it take lower positions.
    if (list.IsTones()) return MakeToneBox(s.GetLangText(list.ToneOffText));
    ListBox box;
    for (int id : list.TextIds)
        if (id) box.Items.push_back(s.GetLangText(id));
    return box;
}

ListBox GridListFor(const Session& s, int column) {
    const ChannelField* f = FieldByGridColumn(column);
    // Frequency and text columns, and columns with no field, get an empty list.
    return f && f->Kind != FieldKind::Frequency && f->Kind != FieldKind::Text ? FieldListBox(s, f->GridList)
                                                                              : ListBox{};
}

int GridHeaderId(int column, bool useOffset) {
    // Columns 0 and the last have ids that are not in the field table; column 2, the transmit
    // cell, has its own id when it shows the offset. A column with no field gives 0.
    if (column == 0) return 14001;
    if (column == kGridColumns - 1) return 14011;
    if (column == 2 && useOffset) return 14100;
    const ChannelField* f = FieldByGridColumn(column);
    return f ? f->GridHeaderId : 0;
}

int GridColumnWidthTwips(int column) {
    if (column == 0) return 740;
    if (column == kGridColumns - 1) return 600;
    const ChannelField* f = FieldByGridColumn(column);
    // A column with no field gets width 0.
    return f ? f->GridWidthTwips : 0;
}

std::vector<std::string> GridRowTexts(const Session& s, int number, bool showOffset) {
    const auto& plug = s.doc.CodePlug;
    // Only columns 0..9 are filled; the last grid column is not part of these texts.
    std::vector<std::string> cells(10);
    cells[0] = GridRowTitle(number);
    int slot = FindChannel(plug, number);
    // A missing channel keeps only its title.
    if (slot < 0) return cells;
    const ChannelRecord& ch = plug.Channels[slot];
    cells[1] = StoredFreToText(s.band(), FieldValue(ch.RxFreq), nullptr);
    // The transmit text is worked out from the receive frequency, the stored offset and its
    // direction; showOffset picks the signed offset form.
    cells[2] = TxFreText(s.band(), FieldValue(ch.RxFreq), FieldValue(ch.TxOffset), ch.TxOffsetDir, showOffset, nullptr);
    cells[3] = FieldValue(ch.Name);
    for (int column = 4; column <= 9; ++column) {
        const ChannelField* f = FieldByGridColumn(column);
        // The field's member pointer picks the value in the record, and ListTextOf finds its text
        // in the same list the drop-down shows.
        cells[column] = ListTextOf(GridListFor(s, column), ch.*(f->Member));
    }
    return cells;
}

ListBox EditListFor(const Session& s, int index) {
    const ChannelField* f = FieldByDialogIndex(FieldKind::List, index);
    // An index with no List-kind field gives an empty list.
    return f ? FieldListBox(s, f->DialogList) : ListBox{};
}

ListBox BusyLockMasterList(const Session& s) {
    return LangBox(s, {15030, 15031, 15032, 15033});
}

bool AcceptFrequencyChar(char c, bool allowSign) {
    if ((c >= '0' && c <= '9') || c == '.') return true;
    return allowSign && (c == '+' || c == '-');
}

std::optional<char> AcceptNameChar(char c) {
    // Lower-case letters are turned into upper case; spaces, punctuation and anything else are
    // refused with nullopt.
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    return std::nullopt;
}

bool AcceptDigitChar(char c) {
    return c >= '0' && c <= '9';
}

std::string FormatFrequencyEntry(std::string_view text) {
    auto v = ParseNumber(text);
    // Text that is not a number is returned as typed.
    if (!v) return std::string(text);
    std::string s = FormatMHz(std::fabs(*v));
    // Zeros are added on the left until the point is third: "5.00000" becomes "005.00000". Text
    // without a point gives npos, which ends the loop.
    while (s.find('.') < 3)
        s.insert(s.begin(), '0');
    // The sign goes in front of the padding: -5 gives "-005.00000".
    return *v < 0 ? "-" + s : s;
}

std::string FormatTxEntry(std::string_view text) {
    auto v = ParseNumber(text);
    if (!v) return std::string(text);
    std::string t = TrimBlanks(text);
    // A typed leading sign, after trimming blanks, is kept, and the rest is formatted without the
    // zero padding a frequency gets.
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) return t[0] + FormatMHz(std::fabs(*v));
    return FormatMHz(*v);
}

std::string ConvertTxText(std::string_view rxText, std::string_view txText, bool toOffset) {
    auto rx = ParseNumber(rxText);
    auto tx = ParseNumber(txText);
    if (!rx || !tx) return std::string(txText);
    // Back to a frequency: the receive frequency plus the signed offset, so rx 145 and tx "-0.6"
    // give 144.4, padded.
    if (!toOffset) return FormatFrequencyEntry(FormatMHz(*rx + *tx));
    // The difference is rounded to whole 10 Hz units, so floating-point noise cannot leave a tiny
    // offset: tx 145.6 and rx 145.0 give 60000 units, "+" and 0.6 MHz.
    const long long d = NearestWhole((*tx - *rx) * 100000.0);
    if (d == 0) return "0.00000";
    return (d > 0 ? "+" : "-") + FormatMHz(static_cast<double>(std::llabs(d)) / 100000.0);
}

GridCell GridNextCol(GridCell c) {
    // Past column 9 the cursor goes to column 1 of the next row, through GridNextLine so the row
    // wraps as well.
    if (c.Col >= 9) return GridNextLine({c.Row, 1});
    return {c.Row, c.Col + 1};
}

GridCell GridNextLine(GridCell c) {
    // The VFO row, or anything beyond it, wraps to row 1; the column is kept.
    return {c.Row >= kVfoNumber ? 1 : c.Row + 1, c.Col};
}

} // namespace pz
