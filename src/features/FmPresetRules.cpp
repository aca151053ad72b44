/*
 * Converts typed FM preset text into the stored frequency digits and back again for the grid.
 * StoreFmPreset runs the text through CheckRadioFre, which clamps it to 76–108 and rounds it with
 * StepRadio. GetSaveRadioFreData then strips the point, and the change is announced before the
 * channel references are rechecked. FmPresetText reads preset n back through StoredFreToText
 * unless the preset's empty flag is set.
 */
#include "features/FmPresetRules.h"

#include <cmath>

#include "channels/ChannelTable.h"
#include "codec/Frequency.h"
#include "codec/TextHelpers.h"
#include "session/Session.h"

namespace pz {

bool AcceptFmChar(char c) {
    return (c >= '0' && c <= '9') || c == '.';
}

double StepRadio(double mhz) {
    // The value is worked in hundredths of a MHz and moved to a multiple of 5. For example, 98.73
    // becomes 9873 with remainder 3, so the result is 9875, which is 98.75. With 98.72 the
    // remainder is 2, so it rounds down to 98.70.
    long long c = NearestWhole(mhz * 100.0);
    const long long d = c % 5;
    c -= d;
    if (d > 2) c += 5;
    return static_cast<double>(c) / 100.0;
}

std::string CheckRadioFre(std::string_view text) {
    if (text.empty()) return "";
    double v = 76.0;
    if (auto n = ParseNumber(text)) v = *n < 76.0 ? 76.0 : (*n > 108.0 ? 108.0 : StepRadio(*n));
    std::string out = FormatMHz(v);
    // Leading zeros are added until the point sits at index 3, so "98.75000" becomes "098.75000".
    while (out.find('.') < 3)
        out.insert(out.begin(), '0');
    return out;
}

std::string GetSaveRadioFreData(std::string_view text) {
    if (text.empty()) return "";
    std::string t = ParseNumber(text) ? std::string(text) : std::string("76");
    const auto point = t.find('.');
    if (point == std::string::npos) return t;
    // Only the first point is removed, so "098.75000" is stored as "09875000". Unparsable text is
    // stored as "76".
    return t.substr(0, point) + t.substr(point + 1);
}

std::string FmPresetText(const Session& s, int n) {
    if (n < 1 || n > kFmPresetCount) return "";
    const FmPreset& p = s.doc.CodePlug.FmPresets[n - 1];
    if (p.EmptyFlag != 0) return "";
    return StoredFreToText(s.band(), FieldValue(p.Freq), nullptr);
}

void StoreFmPreset(Session& s, int n, std::string_view text) {
    if (n < 1 || n > kFmPresetCount) return;
    FmPreset& p = s.doc.CodePlug.FmPresets[n - 1];
    const std::string t = CheckRadioFre(text);
    p.EmptyFlag = t.empty() ? 1 : 0;
    SetField(p.Freq, GetSaveRadioFreData(t));
    s.changes.Announce(Change::FmPresets);
    CheckChannelRefs(s);
}

} // namespace pz
