// The FM broadcast presets: 76 to 108 MHz on a 50 kHz raster.
#pragma once

#include <string>
#include <string_view>

namespace pz {

class Session;

inline constexpr int kFmEditLength = 6; // characters the edit box takes

// The frequency the typed text becomes, "000.00000", or "" to empty the preset.
std::string CheckRadioFre(std::string_view text);
// Rounds to the 50 kHz raster: 20 kHz rounds down, 30 kHz up.
double StepRadio(double mhz);
// The stored digits of a frequency text: the point removed.
std::string GetSaveRadioFreData(std::string_view text);
// What the grid shows for preset n (1..20): empty for an empty preset.
std::string FmPresetText(const Session& s, int n);
// Stores preset n from the typed text, revalidates the options that point
// at presets and tells the windows.
void StoreFmPreset(Session& s, int n, std::string_view text);
bool AcceptFmChar(char c);

} // namespace pz
