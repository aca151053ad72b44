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

struct SkippedRow {
    int Line = 0;
    std::string Reason;
};
struct CsvImport {
    // Set when the text cannot be taken at all; the document is then unchanged.
    std::string Error;
    int Taken = 0;
    std::vector<SkippedRow> Skipped;
};
// Replaces the document's memory channels by the rows of the text (the VFO
// and everything else stay). A row the radio cannot hold is skipped and
// listed with its line and the reason; values are never moved to a band
// edge. Columns are found by their header names, in any order.
CsvImport ImportChannelsCsv(Session& s, std::string_view text);

} // namespace pz
