#include "exchange/Csv.h"

namespace pz {

std::vector<CsvRecord> ParseCsv(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<CsvRecord> records;
    CsvRecord record;
    std::string field;
    bool quoted = false;     // inside quotes
    bool fieldBegun = false; // the record has a field under way (even an empty one)
    int line = 1;
    record.Line = 1;
    auto endRecord = [&] {
        const bool blank = !fieldBegun && record.Fields.empty();
        if (!blank) {
            record.Fields.push_back(std::move(field));
            records.push_back(std::move(record));
        }
        record = CsvRecord{};
        field.clear();
        fieldBegun = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == '\n') ++line;
                field += c;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            fieldBegun = true;
        } else if (c == ',') {
            record.Fields.push_back(std::move(field));
            field.clear();
            fieldBegun = true;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // the line feed ends the record
        } else if (c == '\n') {
            endRecord();
            ++line;
            record.Line = line;
        } else {
            field += c;
            fieldBegun = true;
        }
    }
    if (fieldBegun || !record.Fields.empty()) endRecord();
    return records;
}

std::string CsvField(std::string_view field) {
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
