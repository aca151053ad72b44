// Fuzzes the code-plug file loader: any bytes as a .dat file must be either
// rejected with a message or taken over as a document that can be shown,
// edited and saved, never crash.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Session.h"
#include "channels/ChannelTable.h"
#include "cli/ShowDocument.h"
#include "codeplug/DatFile.h"
#include "codeplug/Snapshot.h"

namespace {

class QuietPrompter : public pz::Prompter {
  public:
    pz::Answer Ask(const pz::Message& m) override { return pz::DismissAnswer(m.buttons); }
};

std::filesystem::path Scratch() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("pzcps-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietPrompter prompter;
    pz::Session s(prompter);
    s.paths = pz::Paths::ForAppDir(Scratch() / "V200");
    s.versions.VersionPairs = {{"V200", "V200"}, {"V200", "V100"}};
    s.band().PlatformName = "PZ640";
    s.band().BandText = "400 - 470 MHz";
    pz::LoadBandLimits(s.band());

    // The loader works on the bytes in memory; no file is touched.
    if (pz::LoadDocumentBytes(s, data, size, Scratch() / "input.dat") != pz::LoadOutcome::Loaded) return 0;

    (void)pz::DocumentText(s);
    (void)pz::DocumentJson(s);
    (void)pz::HasUnsavedChanges(s);
    // A few edits driven by the input itself.
    const char* values[] = {"438.125", "", "-5", "4.3.8", "67.0", "1"};
    for (size_t i = 0; i + 2 < size && i < 24; i += 3) {
        int number = 1 + data[i] % 129;
        int code = 1 + data[i + 1] % 21;
        try {
            pz::SetChannelCell(s, number, code, values[data[i + 2] % 6]);
        } catch (const pz::FrequencyError&) {
        }
    }
    // What Save would write, without the disk.
    pz::CommitToSaved(s);
    (void)pz::EncodeCodePlug(s.doc.SavedCodePlug);
    (void)pz::HasUnsavedChanges(s);
    return 0;
}
