// What a feature window shows, as the core works it out: each drop-down's
// entries, the entry shown, and whether it can be used. The window copies
// this into its own controls; the rules stay in the core.
#pragma once

#include <string>
#include <vector>

namespace pz {

struct ListControl {
    std::vector<std::string> Items;
    int Selected = -1; // -1: nothing shown
    bool Enabled = true;
    bool Visible = true;

    std::string Text() const {
        return Selected >= 0 && Selected < static_cast<int>(Items.size()) ? Items[Selected] : std::string();
    }
    // The first entry with this text, or -1.
    int Find(const std::string& text) const {
        for (int i = 0; i < static_cast<int>(Items.size()); ++i)
            if (Items[i] == text) return i;
        return -1;
    }
    // The entry a stored list position shows: the first entry with the text
    // of that position, entry 0 for a position outside the list, -1 for an
    // empty list.
    int PositionShowing(int stored) const {
        if (Items.empty()) return -1;
        if (stored < 0 || stored >= static_cast<int>(Items.size())) return 0;
        return Find(Items[stored]);
    }
    // The entry whose text matches, else entry 0; -1 for an empty list.
    int PositionOfText(const std::string& text) const {
        if (Items.empty()) return -1;
        const int at = Find(text);
        return at >= 0 ? at : 0;
    }
};

} // namespace pz
