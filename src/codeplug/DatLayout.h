// The exact 10,860-byte layout of a code-plug record in a .dat file.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "codeplug/CodePlug.h"

namespace pz {

inline constexpr std::size_t kDatFileSize = 10860;
inline constexpr std::size_t kChannelRecordSize = 77;
inline constexpr std::size_t kFmPresetsOffset = 9939;
inline constexpr std::size_t kTestFreqsOffset = 10139;
inline constexpr std::size_t kModelInfoOffset = 10315;
inline constexpr std::size_t kFeaturesOffset = 10324;
inline constexpr std::size_t kDtmfOffset = 10412;
inline constexpr std::size_t kEmbMsgOffset = 10796;

using DatImage = std::array<uint8_t, kDatFileSize>;

DatImage EncodeCodePlug(const CodePlugRecord& plug);
// Requires exactly kDatFileSize bytes.
CodePlugRecord DecodeCodePlug(std::span<const uint8_t, kDatFileSize> bytes);

} // namespace pz
