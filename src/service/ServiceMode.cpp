/*
 * Sets the service-mode flag from the marker file and turns test-data box text into a value from 0
 * to 255.
 */
#include "service/ServiceMode.h"

#include <cmath>

#include "codec/TextHelpers.h"
#include "codeplug/DatFile.h"

#include <fstream>
#include <sstream>

#include "session/Session.h"

namespace pz {

void DetectServiceMode(Session& s) {
    // Both test-data blocks are cleared whether or not the marker exists. The flag is set false
    // before the file is opened, so an unreadable file leaves it off.
    s.doc.RadioTestData.fill(0);
    s.doc.SavedTestData = s.doc.RadioTestData;
    s.settings.ServiceMode = false;
    std::ifstream in(s.paths.ServiceMarker(), std::ios::binary);
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    s.settings.ServiceMode = TrimBlanks(TrimField(text.str())) == kServiceMarkerText;
}

std::string TestDataBoxValue(std::string_view text) {
    auto v = ParseNumber(text);
    if (!v || *v < 0) return "0";
    if (*v > 255) return "255";
    // Fractions are truncated: "12.7" gives "12", "-3" gives "0" and "300" gives "255".
    return std::to_string(static_cast<int>(std::trunc(*v)));
}

std::string TestDataFileNameFor(const std::string& datPath) {
    return CompanionTestDataPath(datPath).string();
}

} // namespace pz
