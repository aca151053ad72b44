// pzradio-sim: a simulated radio on a pseudo-terminal, for trying pzcps
// without a radio and for the link tests. It prints the device path to give
// the program, and runs until interrupted.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/Defaults.h"
#include "app/DocumentFile.h"
#include "codeplug/Catalogue.h"
#include "codeplug/ModelBand.h"
#include "link/MemoryMap.h"
#include "session/Session.h"
#include "sim/PtyRadio.h"

namespace {

// Written only by OnSignal and read by the wait loop in main; volatile sig_atomic_t makes that
// single write well defined inside a handler and makes the loop read it again each time pause
// returns.
volatile std::sig_atomic_t g_stop = 0;

// Installed for SIGINT and SIGTERM. It only raises the flag, so stopping the pseudo-terminal and
// saving the memory happen in main, outside the handler.
void OnSignal(int) {
    g_stop = 1;
}

// Printed to stdout for --help, and to stderr after a missing value or an unknown option. The
// bracketed defaults are text only; the values themselves come from RadioSim and FleetPlan.
const char* const kUsage =
    "usage: pzradio-sim [options]\n"
    "  --model NAME        platform the radio reports (PZ640)\n"
    "  --band CODE         band code (24)\n"
    "  --version TAG       firmware version (V200)\n"
    "  --features N        feature bits (0; 8 or 4 refuse writes)\n"
    "  --password PW       programming password (up to 4 characters)\n"
    "  --load FILE         memory image to start from (8192 bytes)\n"
    "  --from-dat FILE     start from a code-plug file, as if it had been written\n"
    "  --save FILE         memory image to save when the simulator ends\n"
    "  --paced             send at 9600 baud, 10 bits a byte\n"
    "  --fleet N           N radios in a row on this cable (see below)\n"
    "  --serial-base S     radio i has the serial number SN and S + i in six digits (1)\n"
    "  --stay-ms MS        a radio leaves MS after the end of its first session that wrote (2000)\n"
    "  --swap-ms MS        then the cable only echoes for MS until the next radio is there (3000)\n"
    "  faults: --drop-reply N, --corrupt-checksum N, --wrong-address N, --delay-reply N,\n"
    "          --delay-ms MS, --reply-delay MS, --resend N, --hang-up N, --split, --silent-after-end, --silent,\n"
    "          --lose-write ADDRESS (a block acknowledged but not kept),\n"
    "          --resend-always ADDRESS (every write of this block is asked for again)\n";

// Prompter for the session that builds a default document when no image is given. With no one to
// answer, each message goes to stderr and the reply is whatever DismissAnswer picks for the
// message's buttons.
class Quiet : public pz::Prompter {
  public:
    pz::Answer Ask(const pz::Message& m) override {
        std::fprintf(stderr, "pzradio-sim: %s\n", m.Text.c_str());
        return pz::DismissAnswer(m.buttons);
    }
};

} // namespace

// Options are handled in the order given, so a later --model or fault value replaces an earlier
// one. After that come the memory, the fleet and the pseudo-terminal, then one line with the
// device path, then a sleep until SIGINT or SIGTERM.
int main(int argc, char** argv) {
    pz::sim::RadioSim radio;
    std::string save;
    bool paced = false;
    bool loaded = false;
    pz::sim::FleetPlan fleet;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the following argument as this option's value and moves i past it, so the loop
        // does not read the value as an option. At the end of the list it exits with status 2, and
        // nothing is saved.
        auto next = [&]() -> std::string {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "pzradio-sim: %s needs a value\n%s", a.c_str(), kUsage);
                std::exit(2);
            }
            return args[++i];
        };
        // std::stoi reads a leading number, so "12ms" gives 12. Text with no number throws, which
        // the catch below reports as "takes a number".
        auto number = [&]() { return std::stoi(next()); };
        try {
            if (a == "--model")
                radio.Model = next();
            else if (a == "--band")
                radio.BandCode = number();
            else if (a == "--version")
                radio.Version = next();
            else if (a == "--features")
                radio.FeatureBits = static_cast<uint8_t>(number());
            else if (a == "--password")
                radio.SetPassword(next());
            else if (a == "--load") {
                std::string f = next();
                // If the image cannot be read, the program ends with status 1 before the radio
                // starts.
                if (!radio.LoadMemory(f)) return std::fprintf(stderr, "pzradio-sim: cannot read %s\n", f.c_str()), 1;
                loaded = true;
            } else if (a == "--from-dat") {
                // Either source of memory sets loaded, so no default document is written over it
                // below.
                std::string f = next();
                if (!pz::sim::LoadCodePlugFile(radio, f))
                    return std::fprintf(stderr, "pzradio-sim: cannot open %s\n", f.c_str()), 1;
                loaded = true;
            } else if (a == "--save")
                save = next();
            else if (a == "--paced")
                paced = true;
            else if (a == "--fleet")
                fleet.Count = number();
            else if (a == "--serial-base")
                fleet.SerialBase = number();
            else if (a == "--stay-ms")
                fleet.StayMs = number();
            else if (a == "--swap-ms")
                fleet.SwapMs = number();
            else if (a == "--drop-reply")
                radio.faults.DropReplyAt = number();
            else if (a == "--corrupt-checksum")
                radio.faults.CorruptChecksumAt = number();
            else if (a == "--wrong-address")
                radio.faults.WrongAddressAt = number();
            else if (a == "--delay-reply")
                radio.faults.DelayReplyAt = number();
            else if (a == "--delay-ms")
                radio.faults.DelayMs = number();
            else if (a == "--lose-write")
                radio.faults.LoseWriteAt = std::stoi(next(), nullptr, 0); // 16 or 0x10
            else if (a == "--reply-delay")
                radio.faults.ReplyDelayMs = number();
            else if (a == "--resend")
                radio.faults.ResendAt = number();
            else if (a == "--resend-always")
                radio.faults.ResendAlways = std::stoi(next(), nullptr, 0);
            else if (a == "--hang-up")
                radio.faults.HangUpAt = number();
            else if (a == "--split")
                radio.faults.SplitReplies = true;
            else if (a == "--silent-after-end")
                radio.faults.SilentAfterEnd = true;
            else if (a == "--silent")
                radio.faults.Silent = true;
            else if (a == "--help" || a == "-h")
                return std::printf("%s", kUsage), 0;
            else
                return std::fprintf(stderr, "pzradio-sim: unknown option %s\n%s", a.c_str(), kUsage), 2;
        } catch (const std::exception&) {
            // This catches any std::exception from handling the option, including
            // std::invalid_argument and std::out_of_range from stoi. So "--band x" and a value too
            // large for int both end with status 2.
            return std::fprintf(stderr, "pzradio-sim: %s takes a number\n", a.c_str()), 2;
        }
    }
    if (!loaded) {
        // A new radio holds the default document of its model and band.
        Quiet quiet;
        pz::Session s(quiet);
        // BandTextOf turns the numeric band code into band text. An empty result falls back to the
        // 245 MHz band, so SetModelBand always gets a band.
        const std::string band = pz::BandTextOf(radio.BandCode);
        pz::SetModelBand(s.doc, radio.Model, band.empty() ? "245 - 245.9875 MHz" : band);
        pz::NewDocument(s);
        // The document is encoded into a RadioImage and copied to the start of the radio's memory,
        // which must be at least as long as the image.
        pz::RadioImage image;
        pz::EncodeDocument(s, image);
        std::copy(image.begin(), image.end(), radio.Memory.begin());
    }
    // This check runs only after the memory is set up. A negative value still ends the program
    // before anything is served; zero is accepted for each of the four.
    if (fleet.Count < 0 || fleet.SerialBase < 0 || fleet.StayMs < 0 || fleet.SwapMs < 0)
        return std::fprintf(stderr, "pzradio-sim: --fleet, --serial-base, --stay-ms and --swap-ms take 0 or more\n"), 2;
    // The fleet plan is handed to the radio before the pseudo-terminal starts serving it.
    radio.StartFleet(fleet);
    pz::sim::PtyRadio pty(radio, paced);
    std::string error;
    // Start reports its failure text through error. The program then exits with status 1, before
    // any handler is installed and without saving.
    if (!pty.Start(error)) {
        std::fprintf(stderr, "pzradio-sim: %s\n", error.c_str());
        return 1;
    }
    // The handlers are installed only once the device is up. An interrupt before this point takes
    // the default action, with no save.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // The device path is the only line on stdout. The flush sends it out at once even when stdout
    // is a pipe, where it would otherwise sit in a buffer while the process sleeps.
    std::printf("%s\n", pty.DevicePath().c_str());
    std::fflush(stdout);
    // pause returns after each handled signal, and the flag decides whether to leave the loop or
    // sleep again.
    while (!g_stop)
        ::pause();
    // Stop comes before SaveMemory, so the image is saved after the radio has stopped serving the
    // device.
    pty.Stop();
    // A save is made only when --save was given. A failed write turns an otherwise normal end into
    // status 1.
    if (!save.empty() && !radio.SaveMemory(save)) {
        std::fprintf(stderr, "pzradio-sim: cannot write %s\n", save.c_str());
        return 1;
    }
    return 0;
}
