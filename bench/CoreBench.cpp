// Figures for the document core: decoding and encoding a record, opening and
// saving a file, typing every channel, and the unsaved-changes comparison.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/Session.h"
#include "channels/ChannelTable.h"
#include "codeplug/DatFile.h"
#include "codeplug/Defaults.h"
#include "codeplug/Snapshot.h"

namespace {

class SilentPrompter : public pz::Prompter {
  public:
    pz::Answer Ask(const pz::Message& m) override { return pz::DismissAnswer(m.buttons); }
};

struct Fixture {
    SilentPrompter prompter;
    pz::Session s{prompter};
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "pzcps-bench";
    Fixture() {
        std::filesystem::create_directories(dir / "V200");
        s.paths = pz::Paths::ForAppDir(dir / "V200");
        s.versions.VersionPairs = {{"V200", "V200"}};
        s.band().PlatformName = "PZ640";
        s.band().BandText = "400 - 470 MHz";
        pz::LoadBandLimits(s.band());
        pz::NewDocument(s);
        for (int n = 1; n <= 128; ++n)
            pz::SetChannelCell(s, n, pz::kColRxFreq, std::to_string(400 + n % 70) + ".0125");
    }
};

void BM_DecodeRecord(benchmark::State& state) {
    Fixture f;
    auto bytes = pz::EncodeCodePlug(f.s.doc.CodePlug);
    for (auto _ : state)
        benchmark::DoNotOptimize(pz::DecodeCodePlug(bytes));
}
BENCHMARK(BM_DecodeRecord);

void BM_EncodeRecord(benchmark::State& state) {
    Fixture f;
    for (auto _ : state)
        benchmark::DoNotOptimize(pz::EncodeCodePlug(f.s.doc.CodePlug));
}
BENCHMARK(BM_EncodeRecord);

void BM_SaveAndOpenFile(benchmark::State& state) {
    Fixture f;
    f.s.doc.DocPath = (f.dir / "bench.dat").string();
    for (auto _ : state) {
        pz::SaveDocumentFile(f.s);
        benchmark::DoNotOptimize(pz::LoadDocumentFile(f.s));
    }
}
BENCHMARK(BM_SaveAndOpenFile)->Unit(benchmark::kMicrosecond);

void BM_TypeEveryReceiveFrequency(benchmark::State& state) {
    Fixture f;
    for (auto _ : state)
        for (int n = 1; n <= 128; ++n)
            pz::SetChannelCell(f.s, n, pz::kColRxFreq, "438.0125");
}
BENCHMARK(BM_TypeEveryReceiveFrequency)->Unit(benchmark::kMicrosecond);

void BM_HasUnsavedChanges(benchmark::State& state) {
    Fixture f;
    pz::CommitToSaved(f.s);
    for (auto _ : state)
        benchmark::DoNotOptimize(pz::HasUnsavedChanges(f.s));
}
BENCHMARK(BM_HasUnsavedChanges);

} // namespace

BENCHMARK_MAIN();
