#include "exchange/Report.h"

#include <algorithm>

#include "channels/ChannelTable.h"
#include "channels/GridText.h"
#include "codec/Frequency.h"
#include "codeplug/Catalogue.h"
#include "exchange/EnglishTexts.h"
#include "features/FeatureSettings.h"
#include "session/Session.h"

namespace pz {

namespace {

const char* const kStyle = R"(<style>
@page { margin: 12mm; }
body { font-family: sans-serif; font-size: 9pt; color: #000; }
h1 { font-size: 14pt; margin: 0 0 4pt 0; }
h2 { font-size: 11pt; margin: 10pt 0 3pt 0; }
table { border-collapse: collapse; }
th, td { border: 1px solid #888; padding: 1pt 4pt; text-align: left; vertical-align: top; }
th { background: #e8e8e8; }
thead { display: table-header-group; }
tr { page-break-inside: avoid; }
.facts td, .facts th { border: none; padding: 0 8pt 0 0; background: none; }
.columns { width: 100%; }
.columns > tbody > tr > td { border: none; padding: 0 8pt 0 0; }
</style>)";

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::string Cell(const std::string& tag, const std::string& text) {
    return "<" + tag + ">" + HtmlEscaped(text) + "</" + tag + ">";
}

// "Codes.3" -> "Memory 3", "Special.1" -> "Special 1", "Line.2" -> "Line 2".
std::string Label(std::string name) {
    if (StartsWith(name, "Codes.")) return "Memory " + name.substr(6);
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos) name[dot] = ' ';
    return name;
}

// A table of the settings whose names begin with the prefix, the pairs of
// name and value side by side in as many columns as asked.
std::string SettingsTable(const std::vector<ShownSetting>& settings, const std::string& prefix, const char* label,
                          bool skipEmpty, int pairsPerRow = 1) {
    std::vector<const ShownSetting*> shown;
    for (const auto& setting : settings)
        if (StartsWith(setting.Name, prefix) && !(skipEmpty && setting.Text.empty())) shown.push_back(&setting);
    std::string head;
    for (int c = 0; c < pairsPerRow; ++c)
        head += Cell("th", label) + Cell("th", "Value");
    std::string rows;
    const std::size_t perColumn = (shown.size() + static_cast<std::size_t>(pairsPerRow) - 1) / pairsPerRow;
    for (std::size_t r = 0; r < perColumn; ++r) {
        rows += "<tr>";
        for (std::size_t c = 0; c < static_cast<std::size_t>(pairsPerRow); ++c) {
            const std::size_t i = c * perColumn + r;
            if (i < shown.size())
                rows += Cell("td", Label(shown[i]->Name.substr(prefix.size()))) + Cell("td", shown[i]->Text);
            else
                rows += "<td></td><td></td>";
        }
        rows += "</tr>\n";
    }
    if (shown.empty()) rows = "<tr><td colspan=\"" + std::to_string(2 * pairsPerRow) + "\">(none)</td></tr>\n";
    return "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><thead><tr>" + head + "</tr></thead>\n<tbody>\n" +
           rows + "</tbody></table>\n";
}

} // namespace

std::string HtmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string ReportHtml(Session& s, const std::string& fileName, const std::string& date) {
    EnglishTexts english(s);
    const auto& plug = s.doc.CodePlug;
    const std::string model = ModelOfPlatform(s.band().PlatformName, s.band().BandText);
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                       HtmlEscaped(model + " - " + fileName) + "</title>\n" + kStyle + "\n</head>\n<body>\n";
    html += Cell("h1", model + " code-plug") + "\n";
    html += "<table class=\"facts\" cellpadding=\"3\" cellspacing=\"0\">\n";
    for (const auto& [label, value] : std::vector<std::pair<std::string, std::string>>{
             {"Model", model}, {"Band", s.band().BandText}, {"File", fileName}, {"Date", date}})
        html += "<tr>" + Cell("th", label) + Cell("td", value) + "</tr>\n";
    html += "</table>\n";

    std::vector<int> slots;
    for (int i = 0; i < UsedChannels(plug); ++i)
        slots.push_back(i);
    std::sort(slots.begin(), slots.end(),
              [&](int a, int b) { return plug.Channels[a].Number < plug.Channels[b].Number; });
    html += Cell("h2", "Channels (" + std::to_string(slots.size()) + ")") + "\n";
    html += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\"><thead><tr>";
    for (int c = 0; c < 10; ++c)
        html += Cell("th", c == 0 ? std::string("No.") : s.GetLangText(GridHeaderId(c, false)));
    html += "</tr></thead>\n<tbody>\n";
    for (int slot : slots) {
        std::vector<std::string> cells;
        try {
            cells = GridRowTexts(s, plug.Channels[slot].Number, false);
        } catch (const FrequencyError&) {
            cells = {GridRowTitle(plug.Channels[slot].Number), "?", "?", "", "", "", "", "", "", ""};
        }
        html += "<tr>";
        for (int c = 0; c < 10; ++c)
            html += Cell("td", cells[static_cast<std::size_t>(c)]);
        html += "</tr>\n";
    }
    html += "</tbody></table>\n";

    const auto settings = ShownSettings(s);
    html += Cell("h2", "Optional features") + "\n" + SettingsTable(settings, "OptFeatures.", "Setting", false, 3);
    html += "<table class=\"columns\"><tbody><tr><td>\n";
    html += Cell("h2", "DTMF") + "\n";
    std::vector<ShownSetting> dtmfLists, dtmfCodes;
    for (const auto& setting : settings) {
        if (StartsWith(setting.Name, "Dtmf.Special.") || StartsWith(setting.Name, "Dtmf.Codes."))
            dtmfCodes.push_back(setting);
        else if (StartsWith(setting.Name, "Dtmf."))
            dtmfLists.push_back(setting);
    }
    html += SettingsTable(dtmfLists, "Dtmf.", "Setting", false);
    html += "</td><td>\n" + Cell("h2", "DTMF codes") + "\n" + SettingsTable(dtmfCodes, "Dtmf.", "Code", true);
    html += "</td><td>\n" + Cell("h2", "Message") + "\n" + SettingsTable(settings, "EmbMsg.", "Line", false);
    html += Cell("h2", "FM presets") + "\n" + SettingsTable(settings, "FmPresets.", "Preset", true);
    html += "</td></tr></tbody></table>\n</body>\n</html>\n";
    return html;
}

} // namespace pz
