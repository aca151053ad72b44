// The program's own preferences beyond the editing preferences, kept in
// mysetup.ini under [pzcps].
#pragma once

namespace pz {

struct Paths;

// Read the radio back after every write and compare (off unless chosen).
bool LoadVerifyAfterWrite(const Paths& paths);
bool SaveVerifyAfterWrite(const Paths& paths, bool on);

} // namespace pz
