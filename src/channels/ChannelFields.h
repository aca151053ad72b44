// The channel's fields described once: column code, record member, the
// values it takes, its grid column (header, width, list) and its place in
// the edit dialog (label, list). The grid, the edit dialog, the setter and
// the command line all read this one table.
#pragma once

#include <array>
#include <cstdint>

#include "codeplug/CodePlug.h"

namespace pz {

enum class FieldKind { Frequency, Text, List, Check };

// A list of language texts, or the tone list (283 entries) with its first
// entry's text (`ToneOffText`).
struct FieldList {
    std::array<int, 4> TextIds{};
    int ToneOffText = 0;
    bool IsTones() const { return ToneOffText != 0; }
};

struct ChannelField {
    int Code;                       // the column code of the setter
    const char* Name;               // the member's name, as the command line takes it
    int16_t ChannelRecord::*Member; // the integer member, or nullptr
    FieldKind Kind;
    int Low, High;  // the values a list or check field takes
    int GridColumn; // 1..9, or 0: not in the grid
    int GridHeaderId, GridWidthTwips;
    FieldList GridList;
    int DialogIndex; // Combo2(i) or Check1(i) of the edit dialog, or -1
    int DialogLabelId;
    FieldList DialogList;
};

const std::array<ChannelField, 21>& ChannelFields();
const ChannelField* FieldByCode(int code);
const ChannelField* FieldByGridColumn(int column);
// The edit dialog's Combo2(i) (kind List) or Check1(i) (kind Check).
const ChannelField* FieldByDialogIndex(FieldKind kind, int index);

} // namespace pz
