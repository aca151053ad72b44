// What the code-plug fuzz targets share: a session that answers every
// question by closing it, on a band the inputs are checked against.
#pragma once

#include "codec/Frequency.h"
#include "session/Session.h"

namespace pz::fuzz {

class QuietPrompter : public Prompter {
  public:
    Answer Ask(const Message& m) override { return DismissAnswer(m.buttons); }
};

// The session reads the program's own language files and templates, so
// that lists, messages and reasons carry their real texts; nothing it
// would write (settings, preferences) has a place to go.
inline void PrepareSession(Session& s) {
    s.paths = Paths::ForAppDir(PZ_FUZZ_APP_DIR);
    s.paths.UserDir = "/nonexistent/pzcps-fuzz";
    s.lang.UseFile(s.paths.LanguageDir() / LanguageFileFor(kLanguageEnglish));
    s.versions.VersionPairs = {{"V200", "V200"}, {"V200", "V100"}};
    s.band().PlatformName = "PZ640";
    s.band().BandText = "400 - 470 MHz";
    LoadBandLimits(s.band());
}

} // namespace pz::fuzz
