// Fuzzes the decoding of a radio's memory and information area: any image
// must give a document that can be shown, edited, saved and encoded again.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "channels/ChannelTable.h"
#include "cli/ShowDocument.h"
#include "codeplug/DatFile.h"
#include "link/MemoryMap.h"
#include "session/Session.h"

namespace {
class Quiet : public pz::Prompter {
  public:
    pz::Answer Ask(const pz::Message& m) override { return pz::DismissAnswer(m.buttons); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Quiet quiet;
    pz::Session s(quiet);
    pz::RadioImage image;
    image.fill(0xFF);
    pz::InfoImage info;
    info.fill(0xFF);
    std::memcpy(image.data(), data, std::min(size, image.size()));
    if (size > image.size()) std::memcpy(info.data(), data + image.size(), std::min(size - image.size(), info.size()));
    pz::DecodeDocument(s, image);
    pz::DecodeRadioInfo(s, info);
    (void)pz::DocumentText(s);
    (void)pz::DocumentJson(s);
    (void)pz::RadioInfoJson(s);
    try {
        pz::SetChannelCell(s, 1, pz::kColRxFreq, "438.125");
        pz::SetChannelCell(s, 129, pz::kColTx, "-5");
    } catch (const pz::FrequencyError&) {
    }
    pz::RadioImage again;
    pz::EncodeDocument(s, again);
    return 0;
}
