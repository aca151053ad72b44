/*
 * Turns comma-separated text into records and quotes single fields for writing. ParseCsv makes one
 * pass over the text with three flags: quoted says a quote is open, fieldBegun decides whether a
 * quote opens a field, and lineBegun decides whether a line break yields a record. Breaks inside
 * quoted fields are counted too, so records and errors carry the line they begin on.
 */
#include "exchange/Csv.h"

namespace pz {

std::vector<CsvRecord> ParseCsv(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<CsvRecord> records;
    CsvRecord record;
    std::string field;
    bool quoted = false;     // inside quotes
    bool fieldBegun = false; // the field has a character or its opening quote
    bool lineBegun = false;  // the record has a field under way (even an empty one)
    int line = 1, quoteLine = 0;
    record.Line = 1;
    // Pushes the pending field and the record only when the line had content, so a blank line
    // yields nothing, while a line holding just a comma yields two empty fields.
    auto endRecord = [&] {
        if (lineBegun) {
            record.Fields.push_back(std::move(field));
            records.push_back(std::move(record));
        }
        record = CsvRecord{};
        field.clear();
        fieldBegun = lineBegun = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool crlf = c == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    // fieldBegun stays set after the closing quote, so characters before the next
                    // comma are appended unquoted: "ab"c gives abc.
                    quoted = false;
                }
            } else {
                // A line break inside quotes is part of the field.
                if (c == '\n' || (c == '\r' && !crlf)) ++line;
                field += c;
            }
            continue;
        }
        if (c == '"' && !fieldBegun) {
            quoted = true;
            quoteLine = line;
            fieldBegun = lineBegun = true;
        } else if (c == ',') {
            record.Fields.push_back(std::move(field));
            field.clear();
            fieldBegun = false;
            lineBegun = true;
        } else if (crlf) {
            // the line feed ends the record
        } else if (c == '\n' || c == '\r') {
            // A lone CR, a lone LF or the LF of a CRLF pair ends the record; the CR of a pair was
            // passed over just above, so the break is counted once.
            endRecord();
            ++line;
            record.Line = line;
        } else {
            field += c;
            fieldBegun = lineBegun = true;
        }
    }
    if (quoted) throw CsvSyntaxError{quoteLine, "a quoted field begins here and is never closed"};
    endRecord();
    return records;
}

std::string CsvField(std::string_view field) {
    // A leading or trailing blank forces quotes because spaces at the edges would otherwise be
    // hard to see or keep; an empty field stays empty and unquoted.
    const bool needsQuotes = field.find_first_of(",\"\r\n") != std::string_view::npos ||
                             (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!needsQuotes) return std::string(field);
    std::string out = "\"";
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

} // namespace pz
