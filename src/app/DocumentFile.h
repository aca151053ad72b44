// The document's file: opening a code-plug file as the document (with the
// version question and the refusals), saving it, reading another file as a
// document of its own, and the comparison that tells whether the document
// has unsaved changes.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "codeplug/DatFile.h"
#include "codeplug/Document.h"

namespace pz {

class Session;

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

} // namespace pz
