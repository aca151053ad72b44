/*
 * Builds and reads the 283-entry tone list from two fixed tables: CTCSS frequency texts and DCS
 * codes. Index 0 is off, 1..50 are CTCSS, 51..166 are the DCS codes with "N", and 167..282 are the
 * same codes with "I". The table order therefore fixes the meaning of the tone values that
 * channels store. ToneIndexFromText accepts the texts the list shows, plus a bare index or a
 * frequency.
 */
#include "codec/Tone.h"

#include <cmath>

#include "codec/TextHelpers.h"

namespace pz {

namespace {

// The position in this table is the list index minus one, so reordering it would change the tone
// that stored channels select.
const char* const kCtcss[50] = {
    "67.0",  "69.3",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",  "91.5",  "94.8",  "97.4",  "100.0",
    "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3", "131.8", "136.5", "141.3", "146.2", "151.4", "156.7",
    "159.8", "162.2", "165.5", "167.9", "171.3", "173.8", "177.3", "179.9", "183.5", "186.2", "189.9", "192.8", "196.6",
    "199.5", "203.5", "206.5", "210.7", "218.1", "225.7", "229.1", "233.6", "241.8", "250.3", "254.1"};

// Each code appears twice in the list: once with "N" and once with "I".
const char* const kDcs[kDcsCodeCount] = {
    "017", "023", "025", "026", "031", "032", "036", "043", "047", "050", "051", "053", "054", "055", "065",
    "071", "072", "073", "074", "114", "115", "116", "122", "125", "131", "132", "134", "135", "143", "145",
    "152", "155", "156", "162", "165", "172", "174", "205", "212", "217", "223", "225", "226", "243", "244",
    "245", "246", "251", "252", "254", "255", "261", "263", "265", "266", "271", "274", "305", "306", "311",
    "315", "325", "331", "332", "343", "345", "346", "351", "356", "364", "365", "371", "411", "412", "413",
    "423", "425", "431", "432", "445", "446", "452", "454", "455", "462", "464", "465", "466", "503", "506",
    "516", "523", "526", "532", "534", "546", "565", "606", "612", "624", "627", "631", "632", "645", "654",
    "662", "664", "703", "712", "723", "731", "732", "734", "743", "754", "765"};

} // namespace

std::vector<std::string> ToneListTexts(std::string_view offText) {
    std::vector<std::string> list;
    // 283 entries = 1 off entry + 50 CTCSS + 2 × 116 DCS.
    list.reserve(kToneCount);
    list.emplace_back(offText);
    for (const char* t : kCtcss)
        list.emplace_back(t);
    for (const char* d : kDcs)
        list.push_back(std::string(d) + "N");
    for (const char* d : kDcs)
        list.push_back(std::string(d) + "I");
    return list;
}

ListBox MakeToneBox(std::string_view offText) {
    ListBox box;
    box.Items = ToneListTexts(offText);
    return box;
}

int ToneIndexFromText(std::string_view text, std::string_view offText) {
    // Upper-casing lets "023n" and "off" match.
    std::string t = ToUpperAscii(TrimBlanks(text));
    if (t.empty()) return -1;
    // The off text is compared with the trimmed input in its original case.
    if (t == "OFF" || (!offText.empty() && TrimBlanks(text) == offText)) return 0;
    if (t.size() == 4 && (t[3] == 'N' || t[3] == 'I')) {
        for (int i = 0; i < kDcsCodeCount; ++i)
            if (t.compare(0, 3, kDcs[i]) == 0) return (t[3] == 'N' ? kFirstDcsNormal : kFirstDcsInverted) + i;
        return -1;
    }
    bool hasPoint = t.find('.') != std::string::npos;
    auto v = ParseNumber(t);
    if (!v) return -1;
    // Without a point, "67" is list index 67, a DCS entry, not 67 Hz; "67.0" is read as a
    // frequency. "300" is above 282, so it falls through to the frequency match, which fails.
    if (!hasPoint) {
        // A whole number is a list index when it is one, else a tone in Hz.
        if (*v >= 0 && *v < kToneCount && std::floor(*v) == *v) return static_cast<int>(*v);
    }
    // A frequency matches within 0.05 Hz, so "67.04" gives index 1.
    for (int i = 0; i < 50; ++i)
        if (std::fabs(*ParseNumber(kCtcss[i]) - *v) < 0.05) return kFirstCtcss + i;
    return -1;
}

} // namespace pz
