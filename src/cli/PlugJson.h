// The whole code-plug as text: every member of the record, every byte of
// every text, in a stable order with one channel a line, so that exports diff
// well; and back, byte for byte, with every value checked against its field.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "codeplug/CodePlug.h"

namespace pz {

inline constexpr const char* kPlugJsonFormat = "pzcps code-plug";

std::string ExportCodePlugJson(const CodePlugRecord& plug);
// The record, or nullopt with one line naming the key, the value and what is allowed.
std::optional<CodePlugRecord> ImportCodePlugJson(std::string_view text, std::string& error);

} // namespace pz
