/*
 * Moves list-coded values between stored numbers or texts and a ListBox's selected position. A
 * stored index or text the list does not hold falls back to the first item, and an empty list
 * clears the selection.
 */
#include "codec/ListBinding.h"

#include "codec/TextHelpers.h"

namespace pz {

// A text the list lacks leaves Index unchanged.
void ListBox::SetText(std::string_view text) {
    for (int i = 0; i < Count(); ++i)
        if (Items[i] == text) {
            Index = i;
            return;
        }
}

std::string ListTextOf(const ListBox& box, int storedIndex) {
    if (box.Items.empty()) return "";
    if (storedIndex >= 0 && storedIndex < box.Count()) return box.Items[storedIndex];
    return box.Items[0];
}

void ShowListValue(ListBox& box, int storedIndex) {
    std::string t = ListTextOf(box, storedIndex);
    if (t.empty())
        box.Index = -1;
    else
        box.SetText(t);
}

void ListValueOf(const ListBox& box, int16_t& target) {
    if (box.Index >= 0) target = static_cast<int16_t>(box.Index);
}

// Unlike ListValueOf, this parses the selected text. A text that is not an int16 leaves the target
// unchanged.
void ListNumberOf(const ListBox& box, int16_t& target) {
    if (box.Index < 0) return;
    if (auto v = ParseInt16(box.Text())) target = *v;
}

std::string MatchListText(const ListBox& box, std::string_view text) {
    if (box.Items.empty()) return "";
    for (const auto& item : box.Items)
        if (item == text) return item;
    return box.Items[0];
}

void ShowListText(ListBox& box, std::string_view text) {
    std::string t = MatchListText(box, text);
    if (t.empty())
        box.Index = -1;
    else
        box.SetText(t);
}

} // namespace pz
