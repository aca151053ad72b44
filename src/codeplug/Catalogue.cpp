/*
 * Provides fixed lookups between band codes, band texts, model names and platforms. A band code
 * maps to its text through BandTable: an unknown code gives an empty text, and an unknown text
 * gives code 0, the code of the first band. Each listed model belongs to platform PZ640, or to
 * PZ640K when its name ends in "K". ModelOfPlatform goes back from a platform and a band text to a
 * model name.
 */
#include "codeplug/Catalogue.h"

#include "codec/TextHelpers.h"

namespace pz {

const std::vector<BandEntry>& BandTable() {
    // The codes are not contiguous. BandGroupOf divides by 8, so 0..7 fall in group 0, 8..14 in
    // group 1, 16 in group 2, 24..25 in group 3 and 32 in group 4.
    static const std::vector<BandEntry> table = {
        {0, "400 - 470 MHz"},       {1, "430 - 450 MHz"},       {2, "400 - 440 MHz"},  {3, "440 - 512 MHz"},
        {4, "400 - 450 MHz"},       {5, "430 - 432 MHz"},       {6, "430 - 440 MHz"},  {7, "430 - 470 MHz"},
        {8, "136 - 174 MHz"},       {9, "136 - 150 MHz"},       {10, "150 - 174 MHz"}, {11, "136 - 145 MHz"},
        {12, "145 - 174 MHz"},      {13, "144 - 146 MHz"},      {14, "144 - 148 MHz"}, {16, "350 - 399.995 MHz"},
        {24, "245 - 245.9875 MHz"}, {25, "244 - 247.9875 MHz"}, {32, "450 - 520 MHz"},
    };
    return table;
}

std::string BandTextOf(int bandCode) {
    for (const auto& b : BandTable())
        if (b.Code == bandCode) return b.Text;
    return {};
}

int16_t BandCodeOf(std::string_view bandText) {
    for (const auto& b : BandTable())
        if (bandText == b.Text) return b.Code;
    return 0;
}

bool BandCodeKnown(int bandCode) {
    // A code is known only when it has a row in the table: 15 gives false.
    return !BandTextOf(bandCode).empty();
}

namespace {
struct ModelRow {
    const char* Model;
    const char* Platform;
};
const ModelRow kModels[] = {
    {"PZ-R30", "PZ640"},   {"PZ-R70", "PZ640"},   {"PZ-R55", "PZ640"},   {"PZ-R915", "PZ640"},
    {"PZ-R30K", "PZ640K"}, {"PZ-R70K", "PZ640K"}, {"PZ-R55K", "PZ640K"}, {"PZ-R915K", "PZ640K"},
};
} // namespace

std::string PlatformOfModel(std::string_view model) {
    // The model is trimmed first, so a blank-padded record field still matches. A model not in the
    // table is returned trimmed.
    std::string m = TrimField(model);
    for (const auto& row : kModels)
        if (m == row.Model) return row.Platform;
    return m;
}

std::string ModelOfPlatform(std::string_view platform, std::string_view bandText) {
    std::string p = TrimField(platform);
    // Any platform other than these two is returned unchanged.
    if (p != "PZ640" && p != "PZ640K") return p;
    std::string suffix = p == "PZ640K" ? "K" : "";
    // Example: platform "PZ640K" with band "136 - 174 MHz" gives "PZ-R70K". A band that no model
    // uses gives the platform itself.
    if (bandText == "400 - 470 MHz") return "PZ-R30" + suffix;
    if (bandText == "136 - 174 MHz") return "PZ-R70" + suffix;
    if (bandText == "350 - 399.995 MHz") return "PZ-R55" + suffix;
    if (Is24xBandText(bandText)) return "PZ-R915" + suffix;
    return p;
}

const std::vector<std::string>& ModelNames() {
    static const std::vector<std::string> names = {"PZ-R30",  "PZ-R70",  "PZ-R55",  "PZ-R915",  "PZ640",
                                                   "PZ-R30K", "PZ-R70K", "PZ-R55K", "PZ-R915K", "PZ640K"};
    return names;
}

std::vector<std::string> ModelListFor(std::string_view m) {
    // A model from either family lists only its own family. Any other text, including the platform
    // names, gets all ten names.
    if (m == "PZ-R30" || m == "PZ-R70" || m == "PZ-R55" || m == "PZ-R915")
        return {"PZ-R30", "PZ-R70", "PZ-R55", "PZ-R915"};
    if (m == "PZ-R30K" || m == "PZ-R70K" || m == "PZ-R55K" || m == "PZ-R915K")
        return {"PZ-R30K", "PZ-R70K", "PZ-R55K", "PZ-R915K"};
    return ModelNames();
}

std::vector<std::string> BandListFor(std::string_view model) {
    std::string m(model);
    // One "K" is removed so that a K model offers the same bands as its plain twin; "PZ640K" is
    // kept whole so that it gets the full list. "PZ-R915K" gives the two 24x bands, B first.
    if (!m.empty() && m.back() == 'K' && m != "PZ640K") m.pop_back();
    if (m == "PZ-R30") return {"400 - 470 MHz"};
    if (m == "PZ-R70") return {"136 - 174 MHz"};
    if (m == "PZ-R55") return {"350 - 399.995 MHz"};
    if (m == "PZ-R915") return {kBand24xB, kBand24xA};
    std::vector<std::string> all;
    for (const auto& b : BandTable())
        all.emplace_back(b.Text);
    return all;
}

} // namespace pz
