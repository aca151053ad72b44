/*
 * Reads and writes the code-plug data file and its 16-byte companion test-data file using POSIX
 * calls. ReadDatFile fills a fixed-size buffer and reports a status, and RecordProblem checks a
 * decoded record. Saves go through WriteFileAtomically: the data goes to a temporary file in the
 * same directory, is synced to disk, and is renamed over the target, so the target holds either
 * the old or the new contents. Devices and pipes are written in place instead. The temporary names
 * follow one pattern, which lets a later save remove leftovers.
 */
#include "codeplug/DatFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>

#include "codeplug/Catalogue.h"

namespace pz {

bool IsValidTag(std::string_view tagValue) {
    // The tag must be "V" followed by three digits, as in "V123"; "v123" and "V12" fail.
    if (tagValue.size() != 4 || tagValue[0] != 'V') return false;
    for (std::size_t i = 1; i < 4; ++i)
        if (tagValue[i] < '0' || tagValue[i] > '9') return false;
    return true;
}

FileBytes ReadDatFile(const std::filesystem::path& path) {
    FileBytes result;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        // If the existence check itself fails, the file is Unreadable; otherwise it is Missing.
        result.Status = ec ? FileReadStatus::Unreadable : FileReadStatus::Missing;
        return result;
    }
    // A directory, an open failure or a read error returns with the status the result was built
    // with.
    if (std::filesystem::is_directory(path, ec)) return result;
    std::ifstream in(path, std::ios::binary);
    if (!in) return result;
    in.read(reinterpret_cast<char*>(result.Bytes.data()), kDatFileSize);
    if (in.bad()) return result;
    // The status is Ok only when kDatFileSize bytes were read. A longer file still gives Ok, with
    // only its first kDatFileSize bytes read.
    result.Status =
        static_cast<std::size_t>(in.gcount()) == kDatFileSize ? FileReadStatus::Ok : FileReadStatus::TooShort;
    return result;
}

std::optional<std::string> RecordProblem(const CodePlugRecord& plug) {
    // The raw ChannelCount is checked, not UsedChannels, so an out-of-range count is reported
    // instead of being clamped.
    if (plug.ChannelCount < 0 || plug.ChannelCount > kMaxChannels)
        return "channel count " + std::to_string(plug.ChannelCount) + " is outside 0..129";
    // Only the first problem is returned, in this order: the count, then the channel numbers, then
    // the band.
    std::set<int> seen;
    for (int i = 0; i < plug.ChannelCount; ++i) {
        int n = plug.Channels[i].Number;
        if (n < 1 || n > kVfoNumber) return "channel number " + std::to_string(n) + " is outside 1..129";
        if (!seen.insert(n).second) return "channel number " + std::to_string(n) + " is used twice";
    }
    if (!BandCodeKnown(plug.ModelInfo.BandCode))
        return "band code " + std::to_string(plug.ModelInfo.BandCode) + " names no band";
    return std::nullopt;
}

namespace {

constexpr const char* kTempMarker = ".tmp";

// The temporary files of earlier saves of this file that were interrupted
// before their rename: "." + the file's name + ".tmp" + digits, nothing else.
void RemoveStaleTemporaries(const std::filesystem::path& dir, const std::string& fileName,
                            const std::filesystem::path& keep) {
    // Example: for "radio.dat" the prefix is ".radio.dat.tmp". ".radio.dat.tmp42" is removed,
    // while ".radio.dat.tmp" and ".radio.dat.tmpx" are kept.
    const std::string prefix = "." + fileName + kTempMarker;
    std::error_code ec;
    // Any directory error ends the scan without reporting it.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        if (rest.find_first_not_of("0123456789") != std::string::npos) continue;
        // The path in keep and anything that is not a regular file are left alone.
        if (it->path() == keep || !it->is_regular_file(ec)) continue;
        std::filesystem::remove(it->path(), ec);
    }
}

bool WriteAll(int fd, const uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        // A write may take fewer bytes than asked, so the loop goes on; EINTR is retried, and an
        // error or a zero-byte write gives false.
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The file a save replaces: a link is followed to the file it names (which
// need not exist yet), so that the link stays a link.
std::filesystem::path SaveTarget(const std::filesystem::path& path) {
    std::filesystem::path at = path;
    std::error_code ec;
    // The hop limit of 40 stops link loops. A relative link target is resolved against the link's
    // own directory, and a failed read_symlink falls back to the path given.
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(at, ec); ++hops) {
        std::filesystem::path next = std::filesystem::read_symlink(at, ec);
        if (ec) return path;
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return at;
}

} // namespace

bool WriteFileAtomically(const std::filesystem::path& given, const uint8_t* data, std::size_t size) {
    // A device or a pipe (/dev/stdout, a FIFO) is written into: renaming a
    // file over it would replace it.
    struct stat target {};
    // stat follows links, so a link to a device is written in place. Regular files and directories
    // take the temporary-file route.
    if (::stat(given.c_str(), &target) == 0 && !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode)) {
        int fd = ::open(given.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0) return false;
        bool ok = WriteAll(fd, data, size);
        if (::close(fd) != 0) ok = false;
        return ok;
    }
    const std::filesystem::path path = SaveTarget(given);
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    std::random_device rd;
    // The suffix is a random number below 1000000. If that name already exists, the O_EXCL open
    // fails and the save returns false.
    std::filesystem::path tmp = dir / ("." + path.filename().string() + kTempMarker + std::to_string(rd() % 1000000));
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat st {};
    // The existing file's permission bits are copied, so a save does not reset them to 0644; a new
    // file is created with 0644 and the umask applied.
    if (::stat(path.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
    bool ok = WriteAll(fd, data, size);
    // The data is synced before the rename, so the name never points at a file whose contents have
    // not reached the disk.
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    // On failure the temporary file is deleted and the target is left as it was. On success,
    // temporaries left by earlier saves are cleared.
    if (!ok)
        ::unlink(tmp.c_str());
    else
        RemoveStaleTemporaries(dir, path.filename().string(), tmp);
    return ok;
}

std::filesystem::path CompanionTestDataPath(const std::filesystem::path& datPath) {
    // A path that ends in a separator has no file name, so the result is empty, and
    // LoadTestDataFile and SaveTestDataFile treat an empty path as no file.
    if (!datPath.has_filename()) return {};
    // The extension is replaced: a name without one ("radio") keeps all of
    // its own characters.
    std::filesystem::path ted = datPath;
    // Example: "radio.dat" gives "radio.ted", and "radio" also gives "radio.ted".
    return ted.replace_extension(".ted");
}

void LoadTestDataFile(const std::filesystem::path& path, std::array<uint8_t, 16>& block) {
    if (path.empty()) return;
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::array<uint8_t, 16> data{};
    in.read(reinterpret_cast<char*>(data.data()), 16);
    // The block is replaced only when all 16 bytes are read; a short or unopenable file leaves its
    // earlier contents.
    if (in.gcount() == 16) block = data;
}

bool SaveTestDataFile(const std::filesystem::path& path, const std::array<uint8_t, 16>& block) {
    if (path.empty()) return false;
    // The test data is saved with the same temporary-file-and-rename write as the data file.
    return WriteFileAtomically(path, block.data(), block.size());
}

} // namespace pz
