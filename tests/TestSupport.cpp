/*
 * Builds the throw-away installation the tests run against, and a session fixture on top of it.
 * TempInstall creates a uniquely named tree under the system temporary folder and copies the
 * shipped language, version and setup files into it from the source tree. It removes the whole
 * tree when destroyed, and its helpers read and write files as raw bytes. SessionFixture points a
 * session's paths at that tree and loads the English texts, the version table and the band limits
 * before any test code runs.
 */
#include "TestSupport.h"

#include <fstream>
#include <random>

#include "codec/Frequency.h"

namespace pz::test {

TempInstall::TempInstall() {
    std::random_device rd;
    // The number from random_device keeps concurrent test runs in different folders.
    root_ = std::filesystem::temp_directory_path() / ("pzcps-test-" + std::to_string(rd()));
    std::filesystem::create_directories(AppDir() / "language");
    std::filesystem::create_directories(AppDir() / "Init");
    std::filesystem::create_directories(root_ / "language");
    for (const char* f : {"english.ini", "chinese.ini"})
        std::filesystem::copy_file(std::filesystem::path(PZ_SOURCE_DIR) / "data" / "language" / f,
                                   AppDir() / "language" / f);
    std::filesystem::copy_file(std::filesystem::path(PZ_SOURCE_DIR) / "data" / "Version.ini", root_ / "Version.ini");
    std::filesystem::copy_file(std::filesystem::path(PZ_SOURCE_DIR) / "data" / "mysetup.ini",
                               root_ / "language" / "mysetup.ini");
}

// The error_code overload keeps a failed removal from throwing out of the destructor.
TempInstall::~TempInstall() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void TempInstall::WriteText(const std::filesystem::path& path, const std::string& text) const {
    // Binary mode writes the text byte for byte, with no newline translation.
    std::ofstream(path, std::ios::binary) << text;
}

void TempInstall::WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) const {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> TempInstall::ReadBytes(const std::filesystem::path& path) const {
    std::ifstream in(path, std::ios::binary);
    // Reads to the end of the file. A missing file gives an empty vector, because the stream fails
    // at once.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

SessionFixture::SessionFixture(const std::string& band, const std::string& platform) {
    s.paths = Paths::ForAppDir(install.AppDir());
    s.lang.UseFile(s.paths.LanguageDir() / "english.ini");
    s.versions = VersionTable::Load(s.paths.VersionIni());
    // LoadBandLimits is given the band record only after its platform and band text are set.
    s.band().PlatformName = platform;
    s.band().BandText = band;
    LoadBandLimits(s.band());
}

} // namespace pz::test
