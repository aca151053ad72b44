/*
 * Builds the printable report as one HTML string from the session's document. ReportHtml writes a
 * head whose print style takes its footer text from the language file, then a facts table, the
 * channel grid, and a table of per-channel fields from ChannelFieldTexts, the last two in
 * channel-number order. It ends with the radio-wide settings from ShownSettings, grouped by name
 * prefix through SettingsTable. Each cell text passes through HtmlEscaped.
 */
#include "exchange/Report.h"

#include <algorithm>

#include "channels/ChannelFields.h"
#include "channels/ChannelTable.h"
#include "channels/GridText.h"
#include "codec/Frequency.h"
#include "codec/GbkText.h"
#include "codec/MessageIds.h"
#include "codeplug/Catalogue.h"
#include "exchange/Compare.h"
#include "features/FeatureSettings.h"
#include "session/Session.h"

namespace pz {

namespace {

// The page number line as style content: the language's text around the
// page counters ("Page %1 of %2" -> "Page " counter(page) " of " counter(pages)).
std::string PageNumberContent(const std::string& text) {
    // Literal runs become quoted strings and %1 and %2 become page counters, joined by spaces:
    // "Page %1 of %2" gives "Page " counter(page) " of " counter(pages). A % followed by any other
    // character stays literal.
    std::string out, literal;
    auto flush = [&] {
        if (literal.empty()) return;
        out += (out.empty() ? "\"" : " \"") + literal + "\"";
        literal.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] == '%' && (next == '1' || next == '2')) {
            flush();
            out += std::string(out.empty() ? "" : " ") + (next == '1' ? "counter(page)" : "counter(pages)");
            ++i;
        } else if (text[i] == '"' || text[i] == '\\' || text[i] == '<' || text[i] == '>') {
            literal += '\\';
            literal += text[i] == '<' ? "3C " : text[i] == '>' ? "3E " : std::string(1, text[i]);
        } else {
            literal += text[i];
        }
    }
    flush();
    // An empty language text still gives the content property a value, the empty string.
    return out.empty() ? "\"\"" : out;
}

std::string Style(const Session& s) {
    // The footer counters fill the bottom-centre page box. thead as a table-header-group repeats
    // each table's heading row on every printed page, and rows are kept from splitting across
    // pages.
    return R"(<style>
@page { margin: 12mm 12mm 16mm 12mm; @bottom-center { content: )" +
           PageNumberContent(s.GetLangText(kTxtReportPage)) + R"(; font-size: 8pt; } }
body { font-family: sans-serif; font-size: 9pt; color: #000; }
h1 { font-size: 14pt; margin: 0 0 4pt 0; }
h2 { font-size: 11pt; margin: 10pt 0 3pt 0; }
table { border-collapse: collapse; }
th, td { border: 1px solid #888; padding: 1pt 4pt; text-align: left; vertical-align: top; }
th { background: #e8e8e8; }
thead { display: table-header-group; }
tr { page-break-inside: avoid; }
.facts td, .facts th { border: none; padding: 0 8pt 0 0; background: none; }
.form { border-collapse: separate; border-spacing: 0 3pt; }
.form th, .form td { border: none; background: none; }
.form th { font-weight: normal; padding: 1pt 6pt 1pt 0; white-space: nowrap; }
.form td { border-bottom: 1px solid #888; padding: 1pt 14pt 1pt 4pt; min-width: 22mm; }
</style>)";
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::string Cell(const std::string& tag, const std::string& text) {
    return "<" + tag + ">" + HtmlEscaped(text) + "</" + tag + ">";
}

// "Codes.3" -> "Memory 3", "Special.1" -> "Special 1", "Line.2" -> "Line 2".
std::string Label(const Session& s, std::string name) {
    if (StartsWith(name, "Codes.")) return s.GetLangText(kTxtReportMemory, {name.substr(6)});
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos) name[dot] = ' ';
    return name;
}

// A form of the settings whose names begin with the prefix: each caption as
// its window shows it, then its value on a line, the pairs side by side in
// as many columns as asked.
std::string SettingsTable(const Session& s, const std::vector<ShownSetting>& settings, const std::string& prefix,
                          bool skipEmpty, int pairsPerRow = 1) {
    std::vector<const ShownSetting*> shown;
    for (const auto& setting : settings)
        if (StartsWith(setting.Name, prefix) && !(skipEmpty && setting.Text.empty())) shown.push_back(&setting);
    std::string rows;
    // Fills column by column, not row by row: 7 settings at 3 pairs per row give perColumn 3, so
    // row 0 holds settings 0, 3 and 6, and row 2 holds 2, 5 and one empty pair. pairsPerRow must
    // be at least 1, because it is a divisor.
    const std::size_t perColumn = (shown.size() + static_cast<std::size_t>(pairsPerRow) - 1) / pairsPerRow;
    for (std::size_t r = 0; r < perColumn; ++r) {
        rows += "<tr>";
        for (std::size_t c = 0; c < static_cast<std::size_t>(pairsPerRow); ++c) {
            const std::size_t i = c * perColumn + r;
            if (i < shown.size()) {
                const std::string& caption = shown[i]->Caption;
                rows += Cell("th", caption.empty() ? Label(s, shown[i]->Name.substr(prefix.size())) : caption) +
                        Cell("td", shown[i]->Text);
            } else {
                rows += "<th></th><td></td>";
            }
        }
        rows += "</tr>\n";
    }
    // With nothing to show, the table gets a single row with the language's none text, spanning
    // both cells of every pair.
    if (shown.empty())
        rows = "<tr><td colspan=\"" + std::to_string(2 * pairsPerRow) + "\">" +
               HtmlEscaped(s.GetLangText(kTxtReportNone)) + "</td></tr>\n";
    return "<table class=\"form\" cellspacing=\"0\" cellpadding=\"3\"><tbody>\n" + rows + "</tbody></table>\n";
}

} // namespace

// Escapes the four characters that matter in element text and double-quoted attribute values;
// every other byte, UTF-8 included, is copied unchanged.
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
    // The texts are the document's language, as its windows show them.
    const auto& plug = s.doc.CodePlug;
    // The same model text serves the title, the heading and the facts row.
    const std::string model = ModelOfPlatform(s.band().PlatformName, s.band().BandText);
    std::string html = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                       HtmlEscaped(model + " - " + fileName) + "</title>\n" + Style(s) + "\n</head>\n<body>\n";
    html += Cell("h1", s.GetLangText(kTxtReportHeading, {model})) + "\n";
    html += "<table class=\"facts\" cellpadding=\"3\" cellspacing=\"0\">\n";
    for (const auto& [label, value] : std::vector<std::pair<std::string, std::string>>{
             {WithoutColon(s.GetLangText(kTxtModelCaption)), model},
             {WithoutColon(s.GetLangText(kTxtBandCaption)), s.band().BandText},
             {s.GetLangText(kTxtReportFile), fileName},
             {s.GetLangText(kTxtReportDate), date}})
        html += "<tr>" + Cell("th", label) + Cell("td", value) + "</tr>\n";
    html += "</table>\n";

    // Slots are listed in channel-number order, so the VFO (129) comes last. The heading counts
    // only numbers 1..128, so the VFO is not in the count.
    std::vector<int> slots;
    int memoryChannels = 0;
    for (int i = 0; i < UsedChannels(plug); ++i) {
        slots.push_back(i);
        memoryChannels += plug.Channels[i].Number >= 1 && plug.Channels[i].Number <= 128;
    }
    std::sort(slots.begin(), slots.end(),
              [&](int a, int b) { return plug.Channels[a].Number < plug.Channels[b].Number; });
    html += Cell("h2", s.GetLangText(kTxtReportChannels, {std::to_string(memoryChannels)})) + "\n";
    html += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\"><thead><tr>";
    for (int c = 0; c < 10; ++c)
        html += Cell("th", c == 0 ? s.GetLangText(kTxtReportNumber) : s.GetLangText(GridHeaderId(c, false)));
    html += "</tr></thead>\n<tbody>\n";
    for (int slot : slots) {
        std::vector<std::string> cells;
        // A channel whose frequency cannot be shown still gets a row: its title, "?" for the two
        // frequency columns, and empty cells for the rest.
        try {
            cells = GridRowTexts(s, plug.Channels[slot].Number, false);
        } catch (const FrequencyError&) {
            cells = {GridRowTitle(plug.Channels[slot].Number), "?", "?", "", "", "", "", "", "", ""};
        }
        // Only column 3 is converted from GBK to UTF-8. The other grid cells are written as they
        // come.
        cells[3] = GbkToUtf8(cells[3]);
        html += "<tr>";
        // The loop reads ten cells, so GridRowTexts must return at least ten.
        for (int c = 0; c < 10; ++c)
            html += Cell("td", cells[static_cast<std::size_t>(c)]);
        html += "</tr>\n";
    }
    html += "</tbody></table>\n";

    // The per-channel settings the grid does not show, under the edit dialog's captions.
    static const int kMoreFields[] = {kColTxInhibit, kColBusyLock,   kColPttId,       kColIdCode,     kColScramble,
                                      kColCompander, kColTalkaround, kColSignalLogic, kColAutoDialMem};
    html += Cell("h2", s.GetLangText(kTxtReportChannelSettings)) + "\n";
    html += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\"><thead><tr>" +
            Cell("th", s.GetLangText(kTxtReportNumber));
    for (int code : kMoreFields)
        html += Cell("th", WithoutColon(s.GetLangText(FieldByCode(code)->DialogLabelId)));
    html += "</tr></thead>\n<tbody>\n";
    for (int slot : slots) {
        const ChannelRecord& ch = plug.Channels[slot];
        const auto texts = ChannelFieldTexts(s, ch);
        html += "<tr>" + Cell("td", GridRowTitle(ch.Number));
        // Finds each field's text by its name in the channel's field list; a field not in the list
        // leaves an empty cell.
        for (int code : kMoreFields) {
            std::string text;
            for (const auto& [name, value] : texts)
                if (name == FieldByCode(code)->Name) text = value;
            html += Cell("td", text);
        }
        html += "</tr>\n";
    }
    html += "</tbody></table>\n";

    const auto settings = ShownSettings(s);
    // The OptFeatures settings are shown with all entries, three caption/value pairs per row.
    html += Cell("h2", s.GetLangText(16000)) + "\n" + SettingsTable(s, settings, "OptFeatures.", false, 3);
    // The sections follow one another down the page: side by side in a table
    // they could not break across pages, and a print of the table put their
    // headings on one page and their contents on the next.
    html += Cell("h2", s.GetLangText(18000)) + "\n";
    // The DTMF settings are split by prefix into special entries, memory codes and the rest. The
    // first test that matches wins, so "Dtmf.Codes." entries never fall into the general list.
    std::vector<ShownSetting> dtmfLists, dtmfSpecial, dtmfCodes;
    for (const auto& setting : settings) {
        if (StartsWith(setting.Name, "Dtmf.Special."))
            dtmfSpecial.push_back(setting);
        else if (StartsWith(setting.Name, "Dtmf.Codes."))
            dtmfCodes.push_back(setting);
        else if (StartsWith(setting.Name, "Dtmf."))
            dtmfLists.push_back(setting);
    }
    html += SettingsTable(s, dtmfLists, "Dtmf.", false, 3) + SettingsTable(s, dtmfSpecial, "Dtmf.", true, 2);
    html += Cell("h2", s.GetLangText(18004)) + "\n" + SettingsTable(s, dtmfCodes, "Dtmf.", true, 4);
    // Message lines are copied with their text converted from GBK to UTF-8 before they are shown,
    // one pair per row.
    std::vector<ShownSetting> lines;
    for (const auto& setting : settings)
        if (StartsWith(setting.Name, "EmbMsg."))
            lines.push_back({setting.Name, GbkToUtf8(setting.Text), setting.Caption});
    html += Cell("h2", s.GetLangText(20000)) + "\n" + SettingsTable(s, lines, "EmbMsg.", false);
    // FM presets without a value are left out; the rest are shown four pairs per row.
    html += Cell("h2", s.GetLangText(17000)) + "\n" + SettingsTable(s, settings, "FmPresets.", true, 4);
    html += "</body>\n</html>\n";
    return html;
}

} // namespace pz
