// What a radio holds against what was sent to it, byte for byte: every byte
// of the written range is compared, and a difference is named by the field
// that holds it ("Channels[5].IdCode", "TestFreqs.2") or, for bytes no field
// holds, by its address. Used by verify, write --verify and the desktop
// program's verification, and by anything else that writes radios.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/MemoryMap.h"

namespace pz {

using TestDataBlock = std::array<uint8_t, 16>;

// The bytes a write sends, or a read-back brings: the code-plug image
// (0x0000..0x12FF) and, in service mode, the test-data block at 0x1FF0.
struct RadioBytes {
    RadioImage Image{};
    std::optional<TestDataBlock> TestData;
};

struct ImageDifference {
    std::string Where;               // a field's name, or "0x12E4" / "0x12E4..0x12EF" for filler
    int First = 0, Last = 0;         // the addresses the difference spans (inclusive)
    std::vector<uint8_t> Sent, Read; // the bytes First..Last as sent and as read back
    bool operator==(const ImageDifference&) const = default;
};

// Every difference between what was sent and what was read back, in address
// order of their first byte. A field is one difference, with every byte it
// spans (a field of bits: the bytes its bits lie in); neighbouring filler
// bytes are one difference. The test data counts when both sides have it ("TestData").
std::vector<ImageDifference> CompareRadioBytes(const RadioBytes& sent, const RadioBytes& read);

// A difference's place as the text shows it: "TestFreqs.2 (0x1228..0x122F)".
std::string DifferencePlace(const ImageDifference& d);
// Bytes in hexadecimal, separated by blanks: "43 51 00 00".
std::string HexBytes(const std::vector<uint8_t>& bytes);

// One line per difference: `WHERE (0xFIRST..0xLAST): "SENT" -> "READ"`, the
// bytes in hexadecimal.
std::string ImageDifferencesText(const std::vector<ImageDifference>& differences);

} // namespace pz
