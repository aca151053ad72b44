// The factory service mode: switched on for the whole run by a marker file
// beside the program whose text is exactly the marker below.
#pragma once

#include <string>
#include <string_view>

namespace pz {

class Session;

inline constexpr const char* kServiceMarkerText = "PZCPS SERVICE MODE";

// Clears both test-data blocks and sets the service-mode flag from the
// marker file; any file error leaves the flag off.
void DetectServiceMode(Session& s);

// A test-data box after a change: "0" for a text that is no number or is
// negative, "255" above 255, else the number.
std::string TestDataBoxValue(std::string_view text);
// The test-data file name proposed for a code-plug file: its last three
// characters replaced by "ted".
std::string TestDataFileNameFor(const std::string& datPath);

} // namespace pz
