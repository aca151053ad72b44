// The factory service mode: switched on for the whole run by a marker file
// beside the program whose text is exactly the marker below.
#pragma once

namespace pz {

class Session;

inline constexpr const char* kServiceMarkerText = "PZCPS SERVICE MODE";

// Clears both test-data blocks and sets the service-mode flag from the
// marker file; any file error leaves the flag off.
void DetectServiceMode(Session& s);

} // namespace pz
