// The automatic backups: every code-plug read from a radio is also kept as
// MODEL-YYYYMMDD-HHMMSS.dat (with its .ted in service mode) in the backup
// folder; beyond the newest 200 the oldest go.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

namespace pz {

class Session;

inline constexpr int kBackupsKept = 200;

// $XDG_DATA_HOME/pzcps/backups, or ~/.local/share/pzcps/backups.
std::filesystem::path BackupDirectory();

// "PZ-R70-20261212-213045.dat" for the local time given.
std::string BackupFileName(const std::string& model, const std::tm& localTime);

struct BackupResult {
    bool Saved = false;
    std::filesystem::path Path; // the file written
    std::string Error;          // why nothing was written
};
// Writes the session's document (as it stands, leaving it and its file
// name alone) into the folder, which is created when missing, then removes
// the oldest backups beyond the number kept.
BackupResult SaveBackup(Session& s, const std::filesystem::path& dir, std::time_t now);

// Removes the oldest backups (by the time in their names) beyond keep.
void PruneBackups(const std::filesystem::path& dir, int keep);

} // namespace pz
