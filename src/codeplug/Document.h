// The document: the code-plug being edited, the snapshot last loaded or
// saved, and the model, band and file it belongs to.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "codec/Frequency.h"
#include "codeplug/CodePlug.h"
#include "codeplug/RadioInfo.h"

namespace pz {

using TestDataBlock = std::array<uint8_t, 16>;

struct Document {
    CodePlugRecord CodePlug;
    CodePlugRecord SavedCodePlug;
    Band band; // PlatformName, BandText, BandLow, BandHigh
    std::string DocPath = "new.dat";
    bool DocUntitled = true;
    // Service mode: the test-data block travels with the document.
    TestDataBlock RadioTestData{};
    TestDataBlock SavedTestData{};
    std::array<TestFreqEntry, kExtraTestFreqCount> ExtraTestFreqs{};
    RadioInfo Info;
};

} // namespace pz
