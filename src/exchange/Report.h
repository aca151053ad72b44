// The printed report of a code-plug: one self-contained HTML page with the
// model, band, file name and date, the channel table as the grid shows it,
// the radio-wide settings, DTMF codes, message lines and FM presets, laid
// out to print on A4 and Letter paper, in the session's language.
#pragma once

#include <string>

namespace pz {

class Session;

std::string ReportHtml(Session& s, const std::string& fileName, const std::string& date);

// Text made safe inside HTML.
std::string HtmlEscaped(const std::string& text);

} // namespace pz
