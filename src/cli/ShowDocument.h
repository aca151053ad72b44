// The document printed for people (the channel table as the grid shows it,
// the options, DTMF, message and FM presets) or as one JSON object.
#pragma once

#include <string>
#include <vector>

#include "codec/ListBinding.h"

namespace pz {

class Session;

std::string DocumentText(const Session& s);
std::string DocumentJson(const Session& s);

// The texts of the grid's columns 0..9 for a channel number, with the
// transmit column as a frequency or, with showOffset, as a signed offset.
std::vector<std::string> GridRowTexts(const Session& s, int number, bool showOffset);

} // namespace pz
