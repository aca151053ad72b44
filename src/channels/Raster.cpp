/*
 * Moves a channel's receive frequency and transmit offset onto a raster, working in whole 10 Hz
 * units so that remainders are exact. SnapToRaster picks the value and the step kind; the
 * frequency is measured from the band's low edge and the offset from zero. Both are written back
 * to the record in the stored forms the band uses.
 */
#include "channels/Raster.h"

#include <cmath>
#include <string>

#include "codec/TextHelpers.h"
#include "codeplug/Catalogue.h"

namespace pz {

namespace {

// Rounds a raster: returns the new value and sets the step kind.
long long SnapToRaster(long long value, long long origin, bool band24x, int16_t& stepKind) {
    const long long rel = value - origin;
    if (band24x) {
        stepKind = 1;
        // In the 24x bands the step is 1250 units (12.5 kHz); C++ remainder truncates toward zero,
        // so the value moves toward the origin.
        return value - rel % 1250;
    }
    // 500 units is 5 kHz and 625 is 6.25 kHz. rel 1875 gives b == 0, kind 1, unchanged; rel 1200
    // gives a = 200 and b = 575, so kind 0 and 1000.
    const long long a = rel % 500, b = rel % 625;
    if (a == 0) {
        stepKind = 0;
        return value;
    }
    if (b == 0) {
        stepKind = 1;
        return value;
    }
    stepKind = 0;
    return value - a;
}

} // namespace

void SnapChannelFre(const Band& band, ChannelRecord& ch, Alerts* alerts) {
    std::string digits = FieldValue(ch.RxFreq);
    // A non-numeric stored frequency leaves the whole channel as it is, offset included.
    if (!IsNumeric(digits)) return;
    auto rx = ParseNumber(StoredFreToText(band, digits, alerts));
    if (!rx) return;
    const bool band24x = Is24xBandText(band.BandText);
    long long R = SnapToRaster(TenHzUnits(*rx), TenHzUnits(band.BandLow), band24x, ch.RxStepKind);
    SetField(ch.RxFreq, TextToStoredFre(band, PlainNumberText(static_cast<double>(R) / 100000.0)));

    // Only the offset's size is snapped; a missing or unreadable offset counts as 0, and the sign
    // comes back from TxOffsetDir.
    double o = std::fabs(ParseNumber(StoredOffsetToText(FieldValue(ch.TxOffset), ch.TxOffsetDir)).value_or(0.0));
    long long O = SnapToRaster(TenHzUnits(o), 0, band24x, ch.TxStepKind);
    std::string text = SignOf(ch.TxOffsetDir) + FormatMHz(static_cast<double>(O) / 100000.0);
    std::string stored =
        TextToStoredOffset(band, FieldValue(ch.RxFreq), text, true, FieldValue(ch.TxOffset), ch.TxOffsetDir, alerts);
    SetField(ch.TxOffset, stored);
}

} // namespace pz
