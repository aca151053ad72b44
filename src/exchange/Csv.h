// Comma-separated text: records with the line each begins on, fields that
// may be quoted (a quoted field may hold commas, doubled quotes and line
// breaks), and the quoting of a field on the way out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pz {

struct CsvRecord {
    int Line = 0; // the line the record begins on, from 1
    std::vector<std::string> Fields;
};

// Splits the text into records. A byte-order mark at the start is dropped,
// line ends may be LF or CRLF, and blank lines give no record. A quote left
// open at the end of the text ends the last field there.
std::vector<CsvRecord> ParseCsv(std::string_view text);

// The field as it goes into a line: quoted when it holds a comma, a quote,
// a line break or leading or trailing blanks.
std::string CsvField(std::string_view field);

} // namespace pz
