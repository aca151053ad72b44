/*
 * Writes timestamped backups of the session's code-plug into a folder and trims it. SaveBackup
 * creates the folder and names the file from the model and local time. When that name is taken it
 * tries counters -2 to -99. It encodes a copy stamped with the band's model information, writes it
 * atomically with the test data in service mode, then prunes. PruneBackups keys files by the stamp
 * in their names and removes the oldest with their companions.
 */
#include "exchange/Backups.h"

#include "codeplug/ModelBand.h"
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "codeplug/Catalogue.h"
#include "codeplug/DatFile.h"
#include "codeplug/DatLayout.h"
#include "session/Session.h"

namespace pz {

namespace {

// Exactly 15 characters, digits with a '-' at index 8, as in "20261212-213045".
bool IsStamp(const std::string& text) {
    if (text.size() != 15) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i == 8 ? text[i] != '-' : (text[i] < '0' || text[i] > '9')) return false;
    return true;
}

// The order of a backup: "YYYYMMDD-HHMMSS" from its name, and the number of
// a second backup within the same second ("-2"); empty for other files.
std::string OrderOf(const std::filesystem::path& file) {
    if (file.extension() != ".dat") return "";
    std::string stem = file.stem().string();
    std::string counter = "00";
    // A trailing counter of one or two digits is split off and padded to two. For
    // "PZ-R70-20261212-213045-2" the dash leaves one digit, so the counter becomes "02". A first
    // backup keeps "00" and sorts before it.
    const std::size_t dash = stem.rfind('-');
    if (dash != std::string::npos && stem.size() - dash <= 3 && stem.size() - dash >= 2 &&
        stem.find_first_not_of("0123456789", dash + 1) == std::string::npos && dash >= 16 &&
        IsStamp(stem.substr(dash - 15, 15))) {
        counter = std::string(3 - (stem.size() - dash), '0') + stem.substr(dash + 1);
        stem.resize(dash);
    }
    // The remaining stem must end in '-' plus a stamp, with at least one character before it.
    // "PZ-R70-20261212-213045" gives "20261212-21304500".
    if (stem.size() < 17 || stem[stem.size() - 16] != '-' || !IsStamp(stem.substr(stem.size() - 15))) return "";
    return stem.substr(stem.size() - 15) + counter;
}

std::string SafeModelName(const std::string& model) {
    std::string out;
    for (char c : model)
        out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    return out.empty() ? "radio" : out;
}

} // namespace

std::filesystem::path BackupDirectory() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // Only an absolute, non-empty XDG_DATA_HOME counts. Otherwise HOME is used, or the current
    // folder when HOME is unset or empty.
    if (data && *data && std::filesystem::path(data).is_absolute())
        return std::filesystem::path(data) / "pzcps" / "backups";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "pzcps" / "backups";
}

std::string BackupFileName(const std::string& model, const std::tm& t) {
    char stamp[32];
    // tm_year counts from 1900 and tm_mon from 0, hence the corrections.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return SafeModelName(model) + "-" + stamp + ".dat";
}

BackupResult SaveBackup(Session& s, const std::filesystem::path& dir, std::time_t now) {
    BackupResult result;
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        result.Error = dir.string() + ": " + error.message();
        return result;
    }
    std::tm local{};
    localtime_r(&now, &local);
    const std::string model = ModelOfPlatform(s.band().PlatformName, s.band().BandText);
    const std::string name = BackupFileName(model, local);
    std::filesystem::path path = dir / name;
    // Two reads within one second keep both.
    for (int n = 2; std::filesystem::exists(path, error) && n < 100; ++n)
        path = dir / (name.substr(0, name.size() - 4) + "-" + std::to_string(n) + ".dat");
    // The stamp goes on a copy, so the session's document stays as it is.
    CodePlugRecord plug = s.doc.CodePlug;
    RecordModelBand(plug, s.band());
    const DatImage bytes = EncodeCodePlug(plug);
    if (!WriteFileAtomically(path, bytes.data(), bytes.size())) {
        result.Error = path.string() + ": cannot be written";
        return result;
    }
    if (s.settings.ServiceMode) SaveTestDataFile(CompanionTestDataPath(path), s.doc.RadioTestData);
    result.Saved = true;
    result.Path = path;
    // Pruning follows the write, so the new backup is among those kept.
    PruneBackups(dir, kBackupsKept);
    return result;
}

void PruneBackups(const std::filesystem::path& dir, int keep) {
    std::error_code error;
    std::vector<std::pair<std::string, std::filesystem::path>> backups;
    // The scan stops at the first directory error. Files found up to then are still considered.
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const std::string order = OrderOf(it->path());
        // The file name follows the order key, so backups with the same stamp and counter sort by
        // name.
        if (!order.empty()) backups.emplace_back(order + it->path().filename().string(), it->path());
    }
    if (static_cast<int>(backups.size()) <= keep) return;
    std::sort(backups.begin(), backups.end());
    // With keep 200 and 203 backups, the first three after sorting, the oldest, go.
    const std::size_t remove = backups.size() - static_cast<std::size_t>(keep);
    for (std::size_t i = 0; i < remove; ++i) {
        std::filesystem::remove(backups[i].second, error);
        // Each removed backup takes its test-data companion with it. A missing companion leaves
        // only an error code behind.
        std::filesystem::remove(CompanionTestDataPath(backups[i].second), error);
    }
}

} // namespace pz
