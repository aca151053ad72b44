// Fuzzes the channel list reader: any text either leaves the document as it
// was with one line of error, or replaces the channels, every skipped row
// carrying a one-line reason; what was taken exports and imports back the same.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSession.h"
#include "channels/ChannelTable.h"
#include "exchange/ChannelCsv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pz::fuzz::QuietPrompter prompter;
    pz::Session s(prompter);
    pz::fuzz::PrepareSession(s);
    pz::SetChannelCell(s, 3, pz::kColRxFreq, "438.5");
    pz::SetChannelCell(s, pz::kVfoNumber, pz::kColRxFreq, "430");
    const pz::CodePlugRecord before = s.doc.CodePlug;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const pz::CsvImport result = pz::ImportChannelsCsv(s, text);
    auto oneLine = [](const std::string& t) { return !t.empty() && t.find('\n') == std::string::npos; };
    if (!result.Error.empty()) {
        if (!oneLine(result.Error) || !(s.doc.CodePlug == before)) __builtin_trap();
        return 0;
    }
    for (const auto& row : result.Skipped)
        if (!oneLine(row.Reason) || row.Line < 2) __builtin_trap();
    const auto& plug = s.doc.CodePlug;
    if (pz::FindChannel(plug, pz::kVfoNumber) < 0) __builtin_trap();
    // Besides the VFO and the rows taken, only channel 3 may be there: kept
    // exactly as it was because a row naming it was skipped.
    const int kept = pz::UsedChannels(plug) - 1 - result.Taken;
    if (kept < 0 || kept > 1) __builtin_trap();
    if (kept == 1) {
        const int slot = pz::FindChannel(plug, 3);
        if (slot < 0 || result.Skipped.empty() || !(plug.Channels[slot] == before.Channels[pz::FindChannel(before, 3)]))
            __builtin_trap();
    }
    const std::string exported = pz::ExportChannelsCsv(s).Text;
    const pz::CodePlugRecord taken = s.doc.CodePlug;
    const pz::CsvImport again = pz::ImportChannelsCsv(s, exported);
    if (!again.Skipped.empty() || pz::ExportChannelsCsv(s).Text != exported) __builtin_trap();
    (void)taken;
    return 0;
}
