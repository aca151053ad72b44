// What differs between two code-plugs, as the user sees them: channel by
// channel and field by field as the grid and the edit dialog show them,
// then the radio-wide settings by their names, then model and band.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "codeplug/Document.h"

namespace pz {

class Session;

enum class DifferenceKind { Channel, Setting, Identity };

struct Difference {
    DifferenceKind Kind = DifferenceKind::Channel;
    int Channel = 0;   // a channel difference: 1..128, or 129 for the VFO
    std::string Field; // the channel field ("RxFreq"; empty: the channel is in one only), setting or "Model"/"Band"
    std::string A, B;  // as shown; a channel in one document only has its summary on that side
    // Where the difference is, in the session's language as the windows
    // name it ("Channel 7 RxFreq" in English, "信道 7 接收频率" in Chinese).
    std::string Shown;
    // Where it is by the names the command line takes, whatever the
    // language: "Channel 7 RxFreq", "VFO Tx", "Channel 3", "OptFeatures.Tot", "Model".
    std::string Where() const;
    bool operator==(const Difference&) const = default;
};

// Every field of a channel as the grid and the edit dialog show it, in the
// channel field table's order: (field name, text), texts as UTF-8.
std::vector<std::pair<std::string, std::string>> ChannelFieldTexts(const Session& s, const ChannelRecord& ch);

// Every difference from document a to document b. The session's own
// document is left as it was; texts come from the session's language.
std::vector<Difference> CompareDocuments(Session& s, const Document& a, const Document& b);

// One line per difference: "WHERE: A -> B" with both values quoted.
std::string DifferencesText(const std::vector<Difference>& differences);

} // namespace pz
