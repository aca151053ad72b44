// The channel list as the comma-separated memory list that radio
// programmers exchange: written from the document's memory channels and
// read back into them through the channel setter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pz {

class Session;

inline constexpr const char* kChannelCsvHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,"
    "Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE";

struct CsvExport {
    std::string Text;                 // the header line and a line per channel
    std::vector<int> DamagedChannels; // channels left out: their receive frequency cannot be read
};
// Every memory channel in number order (the VFO is not part of the list).
CsvExport ExportChannelsCsv(Session& s);

// A line of the file and what became of it: why a row was skipped, or a
// value that was taken in another form (`Name "W1AW-R" -> "W1AWR" (why)`),
// in the session's language.
struct ImportNote {
    int Line = 0;
    std::string Reason;
};
using SkippedRow = ImportNote;
struct CsvImport {
    // Set when the text cannot be taken at all; the document is then
    // unchanged. Skipped still says why each row was refused.
    std::string Error;
    int Taken = 0;
    std::vector<ImportNote> Skipped;
    std::vector<ImportNote> Changed; // in line order
};
struct CsvImportOptions {
    // Keep the memory channels the file does not name (otherwise they go).
    bool Merge = false;
    // Rows take channels 1, 2, ... in file order, whatever their Location
    // says (lists numbered from 0); a skipped row keeps its number empty.
    bool Renumber = false;
};
// Puts the rows of the text into the document's memory channels (the VFO
// and everything else stay). A row naming a channel the document has keeps
// every value of that channel the file does not carry or gives as it
// already is; a new channel starts as the grid makes one. A row the radio
// cannot hold is skipped and listed with its line and the reason; a value
// taken in another form is listed as changed; values are never moved to a
// band edge. Columns are found by their header names, in any order and case.
CsvImport ImportChannelsCsv(Session& s, std::string_view text, const CsvImportOptions& options = {});

} // namespace pz
