// The document printed for people (the channel table as the grid shows it,
// the options, DTMF, message and FM presets) or as one JSON object.
#pragma once

#include <string>

namespace pz {

class Session;
struct RadioInfo;
struct RadioIdentity;

std::string DocumentText(const Session& s);
std::string DocumentJson(const Session& s);

// The radio-information record read from a radio.
std::string RadioInfoText(const Session& s);
std::string RadioInfoJson(const Session& s);
// The model, band and version of the information as the radio reported
// them in its identity (the command line has no document to take them from).
void TakeRadioIdentity(RadioInfo& info, const RadioIdentity& id);

} // namespace pz
