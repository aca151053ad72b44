// Code-plug files (.dat) as bytes: reading with the tag and consistency
// tests, writing without ever destroying the previous file, and the
// service-mode test data beside them.
#pragma once

#include "codec/MessageIds.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "codeplug/DatLayout.h"
#include "codeplug/Document.h"

namespace pz {

// A valid tag reads as exactly four characters, "V" and three digits.
bool IsValidTag(std::string_view tagValue);

enum class FileReadStatus { Ok, Missing, TooShort, Unreadable };
struct FileBytes {
    FileReadStatus Status = FileReadStatus::Unreadable;
    DatImage Bytes{};
};
// Reads the first record of a code-plug file. Never creates a file.
FileBytes ReadDatFile(const std::filesystem::path& path);

// Why a decoded record cannot become the document, or nullopt when it can:
// a channel count outside 0..129, a channel number outside 1..129 or used
// twice, a band code without a band.
std::optional<std::string> RecordProblem(const CodePlugRecord& plug);

// Writes the bytes to a temporary file beside the target and renames it over
// the target, so an interrupted save leaves the old file whole. A link is
// saved through (it stays a link); a device or a pipe is written into.
bool WriteFileAtomically(const std::filesystem::path& path, const uint8_t* data, std::size_t size);

// The service-mode test data that travels beside a code-plug file.
std::filesystem::path CompanionTestDataPath(const std::filesystem::path& datPath);
void LoadTestDataFile(const std::filesystem::path& path, std::array<uint8_t, 16>& block);
bool SaveTestDataFile(const std::filesystem::path& path, const std::array<uint8_t, 16>& block);

} // namespace pz
