// Writes the fuzz targets' seed inputs, made by the program itself so that
// they stay real as the formats change: code-plug files and their text and
// channel-list forms, radio images with an information area, and what a
// radio says during a read, a write and an information read (with some of
// the faults a radio shows). Usage: fuzz_seeds FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ReceiveSetup.h"
#include "app/Defaults.h"
#include "channels/ChannelTable.h"
#include "cli/PlugJson.h"
#include "codeplug/Catalogue.h"
#include "codeplug/DatLayout.h"
#include "codeplug/ModelBand.h"
#include "exchange/ChannelCsv.h"
#include "features/FeatureSettings.h"
#include "link/MemoryMap.h"
#include "link/Transfer.h"
#include "sim/RadioSim.h"

namespace fs = std::filesystem;
using namespace pz;

namespace {

class Quiet : public Prompter {
  public:
    Answer Ask(const Message& m) override { return DismissAnswer(m.buttons); }
};

void Put(const fs::path& file, const void* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
        std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", file.c_str());
        std::exit(1);
    }
}
void Put(const fs::path& file, const std::string& text) {
    Put(file, text.data(), text.size());
}

void NewOf(Session& s, const std::string& model, const std::string& band) {
    s.paths = Paths::ForAppDir(PZ_FUZZ_APP_DIR);
    s.paths.UserDir = "/nonexistent/pzcps-fuzz";
    s.versions.VersionPairs = {{"V200", "V200"}};
    SetModelBand(s.doc, PlatformOfModel(model), band);
    NewDocument(s);
}

// A document that uses what the editors can set: offsets both ways, every
// kind of tone, names, ID codes, skipped channels, the VFO, DTMF memories,
// the message and FM presets.
void Fill(Session& s, double low) {
    auto mhz = [&](double offset) {
        char text[32];
        std::snprintf(text, sizeof text, "%.5f", low + offset);
        return std::string(text);
    };
    const char* tones[] = {"67.0", "254.1", "023N", "754N", "023I", "754I", "OFF", "88.5"};
    for (int n = 1; n <= 24; ++n) {
        SetChannelCell(s, n, kColRxFreq, mhz(0.0125 * n));
        SetChannelCell(s, n, kColRxTone, tones[n % 8]);
        SetChannelCell(s, n, kColTxTone, tones[(n + 3) % 8]);
        SetChannelCell(s, n, kColName, "CH" + std::to_string(n));
        if (n % 3 == 0) SetChannelCell(s, n, kColScanSkip, "1");
        if (n % 4 == 0) SetChannelCell(s, n, kColIdCode, std::to_string(1000 + n));
        if (n % 5 == 0) SetChannelCell(s, n, kColTxPower, "0");
    }
    s.habits.UseOffsetFre = true;
    SetChannelCell(s, 5, kColTx, "+0.5");
    SetChannelCell(s, 6, kColTx, "-0.6");
    s.habits.UseOffsetFre = false;
    SetChannelCell(s, 7, kColTx, mhz(0.3));
    SetChannelCell(s, 128, kColRxFreq, mhz(0.9));
    SetChannelCell(s, kVfoNumber, kColRxFreq, mhz(0.5));
    const std::pair<const char*, const char*> features[] = {
        {"EmbMsg.Line.1", "HELLO"}, {"EmbMsg.Line.4", "PZ-R70 SEED"},
        {"Dtmf.Codes.1", "123"},    {"Dtmf.Codes.16", "A*#0"},
        {"Dtmf.Special.2", "99"},   {"FmPresets.1", "88.1"},
        {"FmPresets.20", "107.9"},  {"OptFeatures.PowerOnText", "SEED"},
    };
    for (const auto& [name, value] : features)
        (void)SetFeatureValue(s, name, value);
}

struct Doc {
    std::string name, model, band;
    bool rich;
};

// Runs a transfer against the simulated radio as the receive target would,
// and writes down the radio's side as that target reads it. A transcript
// that does not end as it should would make a seed that teaches nothing.
Bytes Transcript(const char* name, int kind, sim::RadioSim radio, bool succeeds) {
    fuzz::RestartingPrompter prompter;
    Session s(prompter);
    fuzz::PrepareReceiveSession(s);
    fuzz::EchoPort port;
    fuzz::FlagTimer timer;
    TransferController t(s, port, timer);
    t.hooks.AskPassword = [] { return false; };
    Bytes input{static_cast<uint8_t>(kind)};
    if (!(kind == 0 ? t.BeginRead() : kind == 1 ? t.BeginWrite() : t.BeginInfo())) return input;
    if (kind != 2) t.Run();
    std::size_t heard = 0; // frames already given to the radio
    Bytes said;            // what the radio has said and the program not yet received
    for (int guard = 0; t.Active() && guard < 20000; ++guard) {
        for (; heard < port.written.size(); ++heard)
            for (const auto& c : radio.Receive(port.written[heard].data(), port.written[heard].size()))
                if (c.FromRadio) said.insert(said.end(), c.Data.begin(), c.Data.end());
        // One piece: the echo goes first, as the target delivers it.
        const std::size_t n = std::min<std::size_t>(said.size(), fuzz::kPieceLength);
        if (n == 0 && !timer.running) break;
        input.push_back(static_cast<uint8_t>(n));
        if (!port.echo.empty()) {
            const Bytes echo = std::move(port.echo);
            port.echo.clear();
            t.OnBytes(echo.data(), echo.size());
        }
        if (n == 0) {
            t.OnWaitTimeout();
            continue;
        }
        input.insert(input.end(), said.begin(), said.begin() + static_cast<long>(n));
        const Bytes piece(said.begin(), said.begin() + static_cast<long>(n));
        said.erase(said.begin(), said.begin() + static_cast<long>(n));
        t.OnBytes(piece.data(), piece.size());
    }
    if (t.Active() || t.LastSucceeded() != succeeds) {
        std::fprintf(stderr, "fuzz_seeds: the %s transcript did not end as it should\n", name);
        std::exit(1);
    }
    return input;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    const fs::path root = argv[1];
    for (const char* sub : {"dat", "json", "csv", "image", "receive"})
        fs::create_directories(root / sub);

    const Doc docs[] = {
        {"r30", "PZ-R30", "", false},
        {"r70", "PZ-R70", "", false},
        {"r55k", "PZ-R55K", "", false},
        {"r915k", "PZ-R915K", "", false},
        {"r30-rich", "PZ-R30", "", true},
        {"r70k-rich", "PZ-R70K", "136 - 174 MHz", true},
        {"r915-rich", "PZ-R915", "245 - 245.9875 MHz", true},
    };
    const sim::RadioSim sample; // its information area has texts in it
    RadioImage richImage{};
    for (const auto& d : docs) {
        Quiet quiet;
        Session s(quiet);
        NewOf(s, d.model, d.band.empty() ? BandListFor(d.model).front() : d.band);
        if (d.rich) Fill(s, s.band().BandLow);
        const DatImage dat = EncodeCodePlug(s.doc.CodePlug);
        Put(root / "dat" / (d.name + ".dat"), dat.data(), dat.size());
        RadioImage image;
        EncodeDocument(s, image);
        std::vector<uint8_t> both(image.begin(), image.end());
        both.insert(both.end(), sample.Memory.begin() + kInfoImageBase,
                    sample.Memory.begin() + kInfoImageBase + kInfoImageSize);
        Put(root / "image" / (d.name + ".img"), both.data(), both.size());
        if (d.name == "r915-rich") richImage = image;
        if (d.rich || d.name == "r70") {
            Put(root / "json" / (d.name + ".json"), ExportCodePlugJson(s.doc.CodePlug));
            Put(root / "csv" / (d.name + ".csv"), ExportChannelsCsv(s).Text);
        }
    }

    // The radio holds the rich document of the receive target's band.
    sim::RadioSim radio;
    std::copy(richImage.begin(), richImage.end(), radio.Memory.begin());
    const char* kinds[] = {"read", "write", "info"};
    for (int kind = 0; kind < 3; ++kind) {
        const Bytes input = Transcript(kinds[kind], kind, radio, true);
        Put(root / "receive" / kinds[kind], input.data(), input.size());
    }
    struct Faulty {
        const char* name;
        int kind;
        bool succeeds;
        void (*set)(sim::RadioSim&);
    } faulty[] = {
        {"write-resend", 1, true, [](sim::RadioSim& r) { r.faults.ResendAt = 20; }},
        {"read-split-dropped", 0, true,
         [](sim::RadioSim& r) {
             r.faults.SplitReplies = true;
             r.faults.DropReplyAt = 30;
             r.faults.CorruptChecksumAt = 60;
         }},
        {"write-password", 1, false, [](sim::RadioSim& r) { r.SetPassword("1234"); }},
        {"write-other-band", 1, false, [](sim::RadioSim& r) { r.BandCode = 25; }},
        {"read-silent-after-end", 0, true, [](sim::RadioSim& r) { r.faults.SilentAfterEnd = true; }},
    };
    for (const auto& f : faulty) {
        sim::RadioSim r = radio;
        f.set(r);
        const Bytes input = Transcript(f.name, f.kind, r, f.succeeds);
        Put(root / "receive" / f.name, input.data(), input.size());
    }
    return 0;
}
