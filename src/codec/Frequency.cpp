/*
 * Converts between the code-plug's digit strings and the MHz texts the user sees, and reads band
 * limits from the band text. A receive frequency is eight digits whose first three are the MHz
 * part. An offset is seven digits whose first two are the MHz part, with a separate direction.
 * TxFreText and TextToStoredOffset build on the two stored-to-text functions, so those decide how
 * the transmit column reads and is written back. Input that does not parse falls back to the
 * band's lower edge or to zero, except in TxFreText, which throws FrequencyError.
 */
#include "codec/Frequency.h"

#include <cmath>
#include <cstdio>

#include "codec/TextHelpers.h"

namespace pz {

namespace {

double NumberOr(std::string_view text, double fallback) {
    auto v = ParseNumber(text);
    return v ? *v : fallback;
}

} // namespace

// Example: 145.125 MHz gives 14512500 units.
long long TenHzUnits(double mhz) {
    return NearestWhole(mhz * 100000.0);
}

std::string SignOf(int direction) {
    if (direction == kOffsetMinus) return "-";
    if (direction == kOffsetPlus) return "+";
    return "";
}

// Both limits are zeroed first, so a text lacking " - " or " MHz" leaves 0 and 0. A half that does
// not parse gives 0 for that edge only.
void LoadBandLimits(Band& band) {
    band.BandLow = band.BandHigh = 0.0;
    const std::string& t = band.BandText;
    std::size_t p = t.find(" - ");
    if (p == std::string::npos) return;
    std::size_t s = p + 3;
    std::size_t e = t.find(" MHz", s);
    if (e == std::string::npos) return;
    band.BandLow = NumberOr(std::string_view(t).substr(0, p), 0.0);
    band.BandHigh = NumberOr(std::string_view(t).substr(s, e - s), 0.0);
}

// Example: stored "14512500" is split after three digits into "145.12500" and formatted. Four or
// fewer digits get no inserted point.
std::string StoredFreToText(const Band& band, std::string_view digits, Alerts* alerts) {
    std::string d = TrimField(digits);
    if (d.empty() || d == "FFFFFFFF") return "";
    std::string composed = d.size() > 3 ? d.substr(0, 3) + "." + d.substr(3) : d;
    auto value = IsNumeric(d) ? ParseNumber(composed) : std::nullopt;
    if (!value) {
        if (alerts) alerts->AlertLiteral(kNotNumericText);
        return PlainNumberText(band.BandLow);
    }
    return FormatMHz(*value);
}

// An empty text stays empty rather than becoming eight zeros. Non-numeric text is replaced by the
// band's lower edge before its digits are taken. Example: "145.1234567" keeps the digits
// 1451234567 and is cut to 14512345; "145.125" is padded to 14512500.
std::string TextToStoredFre(const Band& band, std::string_view text) {
    if (text.empty()) return std::string(text);
    std::string t = IsNumeric(text) ? TrimBlanks(text) : PlainNumberText(band.BandLow);
    // Only digits are stored: the digits before the point, then those after
    // it, cut (never rounded) to the 10 Hz place.
    std::string r;
    for (char c : t)
        if (c >= '0' && c <= '9') r += c;
    if (r.size() > 8) r.resize(8);
    while (r.size() < 8)
        r += '0';
    return r;
}

// Empty or non-numeric digits read as zero. Example: "0600000" becomes 06.00000, which shows as 6
// MHz preceded by "+" or "-" for the direction.
std::string StoredOffsetToText(std::string_view offsetDigits, int direction) {
    std::string o = TrimField(offsetDigits);
    if (o.empty() || !IsNumeric(o)) o = "0000000";
    std::string composed = o.size() > 2 ? o.substr(0, 2) + "." + o.substr(2) : o;
    double value = NumberOr(composed, 0.0);
    // A zero offset has no direction worth showing.
    if (FormatMHz(value) == FormatMHz(0.0)) return FormatMHz(0.0);
    return SignOf(direction) + FormatMHz(value);
}

// With showOffset off, the signed offset text is parsed back and added to the receive frequency,
// but only for the minus or plus direction. fabs keeps the shown value non-negative. Example:
// receive 145.00000 with offset "-0.60000" gives 144.40000.
std::string TxFreText(const Band& band, std::string_view rxDigits, std::string_view offsetDigits, int direction,
                      bool showOffset, Alerts* alerts) {
    std::string off = StoredOffsetToText(offsetDigits, direction);
    if (showOffset) return off;
    auto rx = ParseNumber(StoredFreToText(band, rxDigits, alerts));
    if (!rx) throw FrequencyError();
    double tx = *rx;
    if (direction == kOffsetMinus || direction == kOffsetPlus) tx += NumberOr(off, 0.0);
    return FormatMHz(std::fabs(tx));
}

std::string TextToStoredOffset(const Band& band, std::string_view rxDigits, std::string_view text, bool textIsOffset,
                               std::string_view offsetDigits, uint8_t& direction, Alerts* alerts) {
    // Starts from the current offset's magnitude. Text that does not parse therefore keeps the old
    // magnitude but clears the direction.
    double m = std::fabs(NumberOr(StoredOffsetToText(offsetDigits, direction), 0.0));
    std::string rxText = StoredFreToText(band, rxDigits, alerts);
    auto rx = ParseNumber(rxText);
    auto value = ParseNumber(text);
    if (!rx || !value) {
        direction = kOffsetNone;
    } else if (textIsOffset) {
        std::string t = TrimBlanks(text);
        // A leading sign in the typed offset sets the direction; an unsigned offset gets none.
        direction = t[0] == '-' ? kOffsetMinus : (t[0] == '+' ? kOffsetPlus : kOffsetNone);
        m = std::fabs(*value);
    } else {
        // Compared in whole 10 Hz units, so a typed frequency equal to the
        // receive frequency is recognised exactly.
        long long diff = TenHzUnits(*value) - TenHzUnits(*rx);
        // Example: receive 145.00000 with 144.40000 typed gives a diff of -60000 units, so the
        // direction is minus and the magnitude 0.6.
        if (diff > 0) {
            direction = kOffsetPlus;
            m = static_cast<double>(diff) / 100000.0;
        } else if (diff < 0) {
            direction = kOffsetMinus;
            m = static_cast<double>(-diff) / 100000.0;
        } else {
            direction = kOffsetNone;
        }
    }
    // The stored form holds two integer digits: an offset is always below 100 MHz.
    long long units = NearestWhole(m * 100000.0);
    // Example: 0.6 MHz is 60000 units, written as "0060000". Any larger value is held at 9999999.
    if (units > 9999999) units = 9999999;
    if (units < 0) units = 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%07lld", units);
    return buf;
}

// A value equal to an edge passes unchanged. A value below or above the band is replaced by that
// edge, with an out-of-band alert.
double LimitFreToBand(const Band& band, double mhz, Alerts* warn) {
    if (mhz < band.BandLow) {
        if (warn) warn->Alert(kMsgOutOfBand, Icon::Exclamation);
        return band.BandLow;
    }
    if (mhz > band.BandHigh) {
        if (warn) warn->Alert(kMsgOutOfBand, Icon::Exclamation);
        return band.BandHigh;
    }
    return mhz;
}

// Text that does not parse is treated as out of band: the lower edge is used and the same alert
// raised.
std::string FormatLimitedFre(const Band& band, std::string_view value, Alerts* warn) {
    double r;
    if (auto v = ParseNumber(value)) {
        r = LimitFreToBand(band, *v, warn);
    } else {
        r = band.BandLow;
        if (warn) warn->Alert(kMsgOutOfBand, Icon::Exclamation);
    }
    return FormatMHz(r);
}

} // namespace pz
