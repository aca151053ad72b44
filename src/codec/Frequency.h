// Frequencies as the code-plug stores them (eight digits in 10 Hz units, an
// offset of seven digits and a direction) and as the user sees them (MHz
// with five decimals); band limits and clamping. The channel raster is in
// channels/Raster.h.
#pragma once

#include "codec/MessageIds.h"

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "codec/Prompter.h"

namespace pz {

struct Band {
    std::string PlatformName;
    std::string BandText;
    double BandLow = 0.0;
    double BandHigh = 0.0;
};

inline constexpr const char* kNotNumericText = "Not IsNumeric";

enum OffsetDir : uint8_t { kOffsetNone = 0, kOffsetMinus = 1, kOffsetPlus = 2 };

// Whole 10 Hz units of a frequency in MHz, halves to even.
long long TenHzUnits(double mhz);
// "-", "+" or "" for an offset direction.
std::string SignOf(int direction);

// Reads BandLow and BandHigh from BandText ("400 - 470 MHz"). A text that
// is not in that form leaves both at 0.
void LoadBandLimits(Band& band);

// Stored receive digits to "#0.00000"; empty or "FFFFFFFF" give "".
// Digits that are not a number raise the "Not IsNumeric" alert and give the
// band's lower edge as plain text.
std::string StoredFreToText(const Band& band, std::string_view digits, Alerts* alerts);
std::string TextToStoredFre(const Band& band, std::string_view text);
std::string StoredOffsetToText(std::string_view offsetDigits, int direction);

// The transmit column: the signed offset when showOffset is set, else the
// transmit frequency. Throws FrequencyError when the receive text is empty.
std::string TxFreText(const Band& band, std::string_view rxDigits, std::string_view offsetDigits, int direction,
                      bool showOffset, Alerts* alerts);

// Returns the new offset digits and writes the new direction.
std::string TextToStoredOffset(const Band& band, std::string_view rxDigits, std::string_view text, bool textIsOffset,
                               std::string_view offsetDigits, uint8_t& direction, Alerts* alerts);

double LimitFreToBand(const Band& band, double mhz, Alerts* warn);
std::string FormatLimitedFre(const Band& band, std::string_view value, Alerts* warn);

class FrequencyError : public std::exception {
  public:
    const char* what() const noexcept override { return "frequency text is not a number"; }
};

} // namespace pz
