// Fuzzes the code-plug text form's reader: any text is either refused with
// one line or becomes a record that exports and imports back unchanged.
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/PlugJson.h"
#include "codeplug/DatLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto plug = pz::ImportCodePlugJson(text, error);
    if (!plug) {
        if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();
        return 0;
    }
    const std::string again = pz::ExportCodePlugJson(*plug);
    auto back = pz::ImportCodePlugJson(again, error);
    if (!back || pz::EncodeCodePlug(*back) != pz::EncodeCodePlug(*plug)) __builtin_trap();
    return 0;
}
