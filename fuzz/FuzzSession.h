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

inline void PrepareSession(Session& s) {
    s.paths = Paths::ForAppDir("/nonexistent/pzcps-fuzz/V200");
    s.versions.VersionPairs = {{"V200", "V200"}, {"V200", "V100"}};
    s.band().PlatformName = "PZ640";
    s.band().BandText = "400 - 470 MHz";
    LoadBandLimits(s.band());
}

} // namespace pz::fuzz
