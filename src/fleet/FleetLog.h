// The fleet's log: a CSV file that says which radio got which identity and
// whether it was checked. Rows are only ever appended; the header is written
// once. A file that is not such a log is refused and left as it is.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "fleet/FleetIdentity.h"

namespace pz::fleet {

enum class Result { Verified, Written, Refused, Failed, Aborted };
const char* ResultName(Result r);
std::optional<Result> ResultFromName(const std::string& name);

struct LogRow {
    std::string Time; // ISO 8601 with the offset from UTC
    std::string Port;
    std::string Serial;
    std::string Model;
    std::string Band;
    Identity Given;
    Result Outcome = Result::Failed;
    std::string Reason;
    double Seconds = 0;
};

inline constexpr const char* kLogHeader = "time,port,serial,model,band,ptt_id,id_code,result,reason,seconds";

// The local time as 2026-03-14T15:09:26+01:00.
std::string IsoTime(std::chrono::system_clock::time_point t);
// One row as a line of the file, with its line end.
std::string LogLine(const LogRow& row);

class FleetLog {
  public:
    // Reads an existing log (a missing or empty file is a new log). False,
    // and why, for a file that is not a fleet log or is damaged.
    bool Open(const std::string& path, std::string& error);
    const std::vector<LogRow>& Rows() const { return rows_; }
    // The radios that got an identity, for the allocator.
    std::vector<PastRadio> PastRadios() const;
    // Appends the row (and the header first when the file is new). False,
    // and why, when the file cannot be written.
    bool Append(const LogRow& row, std::string& error);
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
    bool hasHeader_ = false;
    std::vector<LogRow> rows_;
};

} // namespace pz::fleet
