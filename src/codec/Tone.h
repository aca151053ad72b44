// The tone list: off, 50 CTCSS tones, 116 DCS codes in normal and then in
// inverted polarity. A channel stores the position in this list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "codec/ListBinding.h"

namespace pz {

inline constexpr int kToneCount = 283;
inline constexpr int kFirstCtcss = 1;
inline constexpr int kFirstDcsNormal = 51;
inline constexpr int kFirstDcsInverted = 167;
inline constexpr int kDcsCodeCount = 116;

// The fixed texts of entries 1..282; entry 0 is the given off text.
std::vector<std::string> ToneListTexts(std::string_view offText);
ListBox MakeToneBox(std::string_view offText);

// A tone typed by a user or a script: a list index, a CTCSS frequency
// ("67.0", "67"), a DCS code ("023N", "023I"), or the off text / "OFF".
// Returns -1 when the text names no tone.
int ToneIndexFromText(std::string_view text, std::string_view offText);

} // namespace pz
