/*
 * Reads, checks and appends the fleet log CSV. Open loads an existing file only if its header
 * matches kLogHeader and every row has ten valid fields; otherwise it refuses without touching the
 * file, and a missing or empty file becomes a new log once its folder or the file is writable.
 * PastRadios passes the loaded rows to the identity allocator, and Append writes each new row,
 * with the header first on a new log, and keeps it in memory. LogLine and IsoTime build the text
 * of a row.
 */
#include "fleet/FleetLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "exchange/Csv.h"

namespace pz::fleet {

namespace {

// In the order of the Result enum: ResultName and ResultFromName convert by index.
constexpr std::array<const char*, 5> kResultNames = {"verified", "written", "refused", "failed", "aborted"};
// The number of fields in kLogHeader and in each row LogLine writes.
constexpr std::size_t kColumns = 10;

// Checks only the shape: length 25, separators at fixed places and digits elsewhere; no date range
// is checked.
bool LooksLikeTime(const std::string& t) {
    // 2026-03-14T15:09:26+01:00
    if (t.size() != 25 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':' ||
        (t[19] != '+' && t[19] != '-') || t[22] != ':')
        return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18, 20, 21, 23, 24})
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}

// Empty is allowed, since a row may have no PTT ID or ID code.
bool DigitsOrEmpty(const std::string& t) {
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

std::optional<double> SecondsOf(const std::string& t) {
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    // The whole text must be the number, finite and not negative: 12.5 passes, 12.5s, nan and -1
    // do not.
    if (end != t.c_str() + t.size() || !std::isfinite(v) || v < 0) return std::nullopt;
    return v;
}

} // namespace

const char* ResultName(Result r) {
    return kResultNames[static_cast<std::size_t>(r)];
}

std::optional<Result> ResultFromName(const std::string& name) {
    for (std::size_t i = 0; i < kResultNames.size(); ++i)
        if (name == kResultNames[i]) return static_cast<Result>(i);
    return std::nullopt;
}

std::string IsoTime(std::chrono::system_clock::time_point t) {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&tt, &local);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S%z", &local);
    std::string s = buf; // ...+0100
    // strftime's %z gives +0100; a colon goes before the last two characters to make +01:00.
    if (s.size() >= 5) s.insert(s.size() - 2, ":");
    return s;
}

std::string LogLine(const LogRow& r) {
    char seconds[32];
    // One decimal: 12.345 seconds are written as 12.3.
    std::snprintf(seconds, sizeof seconds, "%.1f", r.Seconds);
    std::string line;
    // Text fields go through CsvField; the result name and the seconds are written bare.
    for (const std::string* f : {&r.Time, &r.Port, &r.Serial, &r.Model, &r.Band, &r.Given.PttId, &r.Given.IdCode})
        line += CsvField(*f) + ",";
    line += std::string(ResultName(r.Outcome)) + "," + CsvField(r.Reason) + "," + seconds + "\n";
    return line;
}

bool FleetLog::Open(const std::string& path, std::string& error) {
    path_ = path;
    // Reset first, so a second Open keeps neither the rows nor the header flag of an earlier file.
    rows_.clear();
    hasHeader_ = false;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": a folder, not a log file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Only a missing file counts as a new log; any other failure to open refuses it.
        if (errno != ENOENT) {
            error = path + ": cannot be read: " + std::strerror(errno);
            return false;
        }
        // A new log: its folder must take it before the first radio is
        // written, or that radio's identity would go unrecorded.
        const auto folder = std::filesystem::path(path).parent_path();
        const std::string where = folder.empty() ? "." : folder.string();
        if (::access(where.c_str(), W_OK | X_OK) != 0) {
            error = path + ": cannot be written: " + std::strerror(errno);
            return false;
        }
        return true;
    }
    // An existing log must be writable now, not only when the first row is appended.
    if (::access(path.c_str(), W_OK) != 0) {
        error = path + ": cannot be written: " + std::strerror(errno);
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file is a new log: hasHeader_ stays false, so Append writes the header.
    if (text.empty()) return true;
    auto refuse = [&](const std::string& why) {
        error = path + ": not a fleet log of this program (" + why + "); it is left as it is";
        return false;
    };
    // A last line without its line end may be a row cut off while writing, so the file is refused.
    if (text.back() != '\n') return refuse("its last line is cut off");
    const auto records = ParseCsv(text);
    if (records.empty()) return refuse("no header");
    // The header fields are joined again with commas and compared as one text.
    std::string header;
    for (const auto& f : records[0].Fields)
        header += (header.empty() ? "" : ",") + f;
    if (header != kLogHeader) return refuse("its first line is not the header " + std::string(kLogHeader));
    for (std::size_t i = 1; i < records.size(); ++i) {
        const auto& f = records[i].Fields;
        const std::string where = "line " + std::to_string(records[i].Line);
        if (f.size() != kColumns) return refuse(where + " has " + std::to_string(f.size()) + " fields, not 10");
        auto result = ResultFromName(f[7]);
        auto seconds = SecondsOf(f[9]);
        // Field 7 is the result name, 9 the seconds, 5 and 6 the identity numbers; a row failing
        // any check refuses the whole file.
        if (!LooksLikeTime(f[0]) || !result || !seconds || !DigitsOrEmpty(f[5]) || !DigitsOrEmpty(f[6]))
            return refuse(where + " is damaged");
        LogRow r;
        r.Time = f[0];
        r.Port = f[1];
        r.Serial = f[2];
        r.Model = f[3];
        r.Band = f[4];
        r.Given = {f[5], f[6]};
        r.Outcome = *result;
        r.Reason = f[8];
        r.Seconds = *seconds;
        rows_.push_back(std::move(r));
    }
    // Set only after every row passed, so appending never writes a second header.
    hasHeader_ = true;
    return true;
}

std::vector<PastRadio> FleetLog::PastRadios() const {
    std::vector<PastRadio> past;
    for (const auto& r : rows_)
        if (r.Outcome != Result::Refused) past.push_back({r.Serial, r.Given});
    return past;
}

bool FleetLog::Append(const LogRow& row, std::string& error) {
    std::string text = hasHeader_ ? "" : std::string(kLogHeader) + "\n";
    text += LogLine(row);
    // One write of whole lines, appended: a row is never torn by a second writer.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = path_ + ": cannot be written: " + std::strerror(errno);
        return false;
    }
    // Loops over partial writes and retries after EINTR; a zero or failing write ends with an
    // error.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = path_ + ": cannot be written: " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    // Memory is updated only after the write succeeded, so a failed Append leaves the header still
    // due and the row unrecorded.
    hasHeader_ = true;
    rows_.push_back(row);
    return true;
}

} // namespace pz::fleet
