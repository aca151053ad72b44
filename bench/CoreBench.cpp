// Figures for the document core: decoding and encoding a record, opening and
// saving a file, typing every channel, the unsaved-changes comparison, and
// the channel list as CSV both ways, a comparison and the printed report.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/Defaults.h"
#include "app/DocumentFile.h"
#include "app/Snapshot.h"
#include "channels/ChannelTable.h"
#include "cli/JsonReader.h"
#include "exchange/ChannelCsv.h"
#include "exchange/Compare.h"
#include "exchange/Report.h"
#include "session/Session.h"

namespace {

// Answers each message with whatever DismissAnswer gives for its buttons, so no benchmark ever
// stops to wait for a person.
class SilentPrompter : public pz::Prompter {
  public:
    pz::Answer Ask(const pz::Message& m) override { return pz::DismissAnswer(m.buttons); }
};

// Each benchmark builds its own Fixture before its timed loop, so setting up the session and the
// document is never part of the measured time.
struct Fixture {
    SilentPrompter prompter;
    // The session keeps the prompter it is built with, so prompter must stay declared above s:
    // members are built in declaration order.
    pz::Session s{prompter};
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "pzcps-bench";
    Fixture() {
        std::filesystem::create_directories(dir / "V200");
        // The staged installation's language texts when run from the build tree.
        const bool staged = std::filesystem::exists("stage/V200/language/english.ini");
        // From the build tree the staged installation supplies the language texts; anywhere else
        // the empty V200 folder in the temporary directory is used.
        s.paths = pz::Paths::ForAppDir(staged ? std::filesystem::absolute("stage/V200") : dir / "V200", false);
        s.lang.UseFile(s.paths.LanguageDir() / "english.ini");
        // Version pairs, platform, band text and band limits are all set before NewDocument, so
        // the new document is made for this band.
        s.versions.VersionPairs = {{"V200", "V200"}};
        s.band().PlatformName = "PZ640";
        s.band().BandText = "400 - 470 MHz";
        pz::LoadBandLimits(s.band());
        pz::NewDocument(s);
        // Gives all 128 channels a receive frequency inside the 400 - 470 MHz band: n % 70 keeps
        // the whole megahertz between 400 and 469, so channel 1 gets "401.0125", channel 70
        // "400.0125" and channel 128 "458.0125".
        for (int n = 1; n <= 128; ++n)
            pz::SetChannelCell(s, n, pz::kColRxFreq, std::to_string(400 + n % 70) + ".0125");
    }
};

void BM_DecodeRecord(benchmark::State& state) {
    Fixture f;
    // Encoded once before the loop, so only decoding is timed.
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
    // Each pass saves to this one file in the temporary directory and then opens it again, so both
    // steps are in one figure.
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
    // The saved copy is first brought level with the document, so every timed call compares two
    // equal records.
    pz::CommitToSaved(f.s);
    for (auto _ : state)
        benchmark::DoNotOptimize(pz::HasUnsavedChanges(f.s));
}
BENCHMARK(BM_HasUnsavedChanges);

void BM_ExportChannelsCsv(benchmark::State& state) {
    Fixture f;
    for (auto _ : state)
        benchmark::DoNotOptimize(pz::ExportChannelsCsv(f.s));
}
BENCHMARK(BM_ExportChannelsCsv)->Unit(benchmark::kMicrosecond);

void BM_ImportChannelsCsv(benchmark::State& state) {
    Fixture f;
    // Exported once; every pass imports the same text over the channels it came from.
    const std::string text = pz::ExportChannelsCsv(f.s).Text;
    for (auto _ : state)
        benchmark::DoNotOptimize(pz::ImportChannelsCsv(f.s, text));
}
BENCHMARK(BM_ImportChannelsCsv)->Unit(benchmark::kMicrosecond);

void BM_CompareDocuments(benchmark::State& state) {
    Fixture f;
    pz::Document other = f.s.doc;
    // The copy differs only in channel slot 5's name, so the comparison has exactly one difference
    // to find.
    pz::SetField(other.CodePlug.Channels[5].Name, "DIFF");
    for (auto _ : state)
        benchmark::DoNotOptimize(pz::CompareDocuments(f.s, f.s.doc, other));
}
BENCHMARK(BM_CompareDocuments)->Unit(benchmark::kMicrosecond);

void BM_ReportHtml(benchmark::State& state) {
    Fixture f;
    // A fixed file name and time stamp keep the report's input the same on every pass.
    for (auto _ : state)
        benchmark::DoNotOptimize(pz::ReportHtml(f.s, "bench.dat", "2026-12-12 12:00"));
}
BENCHMARK(BM_ReportHtml)->Unit(benchmark::kMicrosecond);

// A JSON object of 700 000 keys (about 10 MB): the duplicate-key check is
// linear, so the whole file is read in well under a second.
void BM_ParseJsonManyKeys(benchmark::State& state) {
    // Builds {"key0": "value","key1": "value",...}; the bytes counter records its size next to the
    // time.
    std::string text = "{";
    for (int i = 0; i < 700000; ++i)
        text += (i ? ",\"key" : "\"key") + std::to_string(i) + "\": \"value\"";
    text += "}";
    state.counters["bytes"] = static_cast<double>(text.size());
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(pz::ParseJson(text, error));
    }
}
BENCHMARK(BM_ParseJsonManyKeys)->Unit(benchmark::kMillisecond);

} // namespace

// Provides main, which runs every benchmark registered above.
BENCHMARK_MAIN();
