// Code-plug files (.dat): reading with the tag, version and consistency
// tests, saving without ever destroying the previous file, and the
// comparison that tells whether the document has unsaved changes.
#pragma once

#include "codec/MessageIds.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "codeplug/DatLayout.h"
#include "codeplug/Document.h"

namespace pz {

class Session;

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
// the target, so an interrupted save leaves the old file whole.
bool WriteFileAtomically(const std::filesystem::path& path, const uint8_t* data, std::size_t size);

enum class LoadOutcome { Loaded, Rejected, SwitchedVersion };
// Tests the bytes of a code-plug file and, when they are one, runs
// beforeTakeOver and takes them over as the document named docPath. A
// refused file (after its message) changes nothing at all.
LoadOutcome LoadDocumentBytes(Session& s, const uint8_t* data, std::size_t size, const std::filesystem::path& docPath,
                              const std::function<void()>& beforeTakeOver = {});
// The same for the file at path.
LoadOutcome LoadDocumentFile(Session& s, const std::filesystem::path& path,
                             const std::function<void()>& beforeTakeOver = {});
// The same for the file at DocPath.
LoadOutcome LoadDocumentFile(Session& s);
// The file at path read as a document of its own, with the checks and
// messages of Open; the session's document is left alone. nullopt when the
// file is refused.
std::optional<Document> ReadDocumentCopy(Session& s, const std::filesystem::path& path);
// Commits the document and writes it to DocPath; false (after message 9002)
// when the file cannot be written.
bool SaveDocumentFile(Session& s);
bool HasUnsavedChanges(const Session& s);

// Starts the installed program version that accepts the tag. Returns false
// when there is none (after message 9063) or it cannot be started.
bool SwitchProgramVersion(Session& s, std::string_view otherTag);

// The service-mode test data that travels beside a code-plug file.
std::filesystem::path CompanionTestDataPath(const std::filesystem::path& datPath);
void LoadTestDataFile(const std::filesystem::path& path, std::array<uint8_t, 16>& block);
bool SaveTestDataFile(const std::filesystem::path& path, const std::array<uint8_t, 16>& block);

} // namespace pz
