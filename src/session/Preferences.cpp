/*
 * Reads and writes the verify-after-write choice in the setup file, under section "pzcps".
 */
#include "session/Preferences.h"

#include "session/IniFile.h"
#include "session/Session.h"

namespace pz {

namespace {
constexpr const char* kSection = "pzcps";
constexpr const char* kVerifyKey = "VerifyAfterWrite";
} // namespace

bool LoadVerifyAfterWrite(const Paths& paths) {
    // A missing file or key reads as "0", and only an exact "1" means on.
    return IniFile::Load(paths.MySetupIni()).Get(kSection, kVerifyKey, "0") == "1";
}

bool SaveVerifyAfterWrite(const Paths& paths, bool on) {
    // The file is loaded first so that its other lines are kept when it is saved again.
    IniFile ini = IniFile::Load(paths.MySetupIni());
    ini.Set(kSection, kVerifyKey, on ? "1" : "0");
    return ini.Save(paths.MySetupIni());
}

} // namespace pz
