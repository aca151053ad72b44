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

// A text that cannot be split into records: a quoted field never closed.
struct CsvSyntaxError {
    int Line = 0; // where the quoted field begins
    std::string Reason;
};

// Splits the text into records, as spreadsheets and other programs write
// them. A byte-order mark at the start is dropped, line ends may be LF,
// CRLF or CR alone, and blank lines give no record. A field is quoted only
// when it begins with a quote; a quote inside an unquoted field is an
// ordinary character (`Antenna 5" whip`). Throws CsvSyntaxError when a
// quoted field is still open at the end of the text.
std::vector<CsvRecord> ParseCsv(std::string_view text);

// The field as it goes into a line: quoted when it holds a comma, a quote,
// a line break or leading or trailing blanks.
std::string CsvField(std::string_view field);

} // namespace pz
