// What the channel grid and the edit dialog show and accept: the texts of a
// channel's cells, the drop-down lists, the keys each editor takes and the
// formats of a committed value.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codec/ListBinding.h"

namespace pz {

class Session;

inline constexpr int kGridColumns = 11;
inline constexpr int kGridRows = 130; // the header and channels 1..129

// The texts of columns 0..9 for a channel number; cells 1..9 are empty for
// a channel that does not exist. With showOffset the transmit column shows
// the signed offset. Throws FrequencyError for a damaged receive frequency.
std::vector<std::string> GridRowTexts(const Session& s, int number, bool showOffset);
std::string GridRowTitle(int row); // "5", or "VFO" for row 129

// The grid's drop-down lists for columns 4..9 (the two tone columns share one).
ListBox GridListFor(const Session& s, int column);
// The header text id of a column, and its width as laid out (twips).
int GridHeaderId(int column, bool useOffset);
int GridColumnWidthTwips(int column);

// The edit dialog's lists (Combo2(0..9)) and the busy-lock master list.
ListBox EditListFor(const Session& s, int index);
ListBox BusyLockMasterList(const Session& s);

// Keys: a frequency box takes digits and "." (and a sign where an offset may
// be typed); a name takes letters, made upper case, and digits.
bool AcceptFrequencyChar(char c, bool allowSign);
std::optional<char> AcceptNameChar(char c);
bool AcceptDigitChar(char c);

// "000.00000" for a number, the text unchanged otherwise.
std::string FormatFrequencyEntry(std::string_view text);
// The transmit cell after a commit: a signed offset keeps its sign.
std::string FormatTxEntry(std::string_view text);

// The transmit box turned between its two forms without touching the data:
// to the signed offset from the receive frequency ("0.00000" when equal), or
// back to a frequency ("000.00000"). Texts that are not numbers stay.
std::string ConvertTxText(std::string_view rxText, std::string_view txText, bool toOffset);

// Cursor moves of the grid: the next column (after 9, column 1 of the next
// row) and the next row (after 129, row 1).
struct GridCell {
    int Row = 1, Col = 1;
    bool operator==(const GridCell&) const = default;
};
GridCell GridNextCol(GridCell c);
GridCell GridNextLine(GridCell c);

} // namespace pz
