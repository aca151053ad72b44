// A drop-down list as the core sees it: texts and a selected position.
// The helpers bind list-coded values (tones, powers, spacings, ...) to it,
// so the rules need no widget.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pz {

struct ListBox {
    std::vector<std::string> Items;
    int Index = -1; // -1: nothing selected

    std::string Text() const { return Index >= 0 && Index < Count() ? Items[Index] : std::string(); }
    int Count() const { return static_cast<int>(Items.size()); }
    // Setting the text of a pick list selects the first entry equal to it.
    void SetText(std::string_view text);
};

std::string ListTextOf(const ListBox& box, int storedIndex);
void ShowListValue(ListBox& box, int storedIndex);
// The selected position, or the target unchanged when nothing is selected.
void ListValueOf(const ListBox& box, int16_t& target);
// The selected text as a number (lists of channel numbers and the like).
void ListNumberOf(const ListBox& box, int16_t& target);
std::string MatchListText(const ListBox& box, std::string_view text);
void ShowListText(ListBox& box, std::string_view text);

} // namespace pz
