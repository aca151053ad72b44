// The fixed catalogue of bands and models: band codes and their texts, the
// model names of the two platforms, and the conversions between them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pz {

struct BandEntry {
    int16_t Code;
    const char* Text;
};

// All bands in list order (the order the model dialog shows them).
const std::vector<BandEntry>& BandTable();

std::string BandTextOf(int bandCode);
int16_t BandCodeOf(std::string_view bandText);
bool BandCodeKnown(int bandCode);
inline int BandGroupOf(int bandCode) {
    return bandCode / 8;
}

std::string PlatformOfModel(std::string_view model);
std::string ModelOfPlatform(std::string_view platform, std::string_view bandText);

// The ten model names in catalogue order, and the bands a model offers.
const std::vector<std::string>& ModelNames();
std::vector<std::string> ModelListFor(std::string_view currentModel);
std::vector<std::string> BandListFor(std::string_view model);

inline constexpr const char* kBand24xA = "244 - 247.9875 MHz";
inline constexpr const char* kBand24xB = "245 - 245.9875 MHz";
inline constexpr const char* kBandVhf = "136 - 174 MHz";
inline bool Is24xBandText(std::string_view bandText) {
    return bandText == kBand24xA || bandText == kBand24xB;
}

} // namespace pz
