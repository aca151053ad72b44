#include "service/ServiceMode.h"

#include <fstream>
#include <sstream>

#include "app/Session.h"

namespace pz {

void DetectServiceMode(Session& s) {
    s.doc.RadioTestData.fill(0);
    s.doc.SavedTestData = s.doc.RadioTestData;
    s.settings.ServiceMode = false;
    std::ifstream in(s.paths.ServiceMarker(), std::ios::binary);
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    s.settings.ServiceMode = TrimBlanks(TrimField(text.str())) == kServiceMarkerText;
}

} // namespace pz
