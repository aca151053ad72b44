// Figures for the radio link: a whole read and a whole write against the
// simulated radio on a pseudo-terminal, unpaced (the program's own time) and
// paced at 9600 baud (compared with the time the bytes need on the wire).
// link_bench [--busy N] keeps N threads spinning meanwhile, as a build on
// every core would; a paced transfer must still complete.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/Defaults.h"
#include "link/PosixSerial.h"
#include "link/Transfer.h"
#include "session/Session.h"
#include "sim/PtyRadio.h"

namespace {

class Quiet : public pz::Prompter {
  public:
    pz::Answer Ask(const pz::Message& m) override {
        return m.TextId == 9004 || m.TextId == 9005 ? pz::Answer::Ok : pz::DismissAnswer(m.buttons);
    }
};

// Seconds one transfer takes, or a negative number when it failed.
double Measure(bool paced, bool write) {
    pz::sim::RadioSim radio;
    pz::sim::PtyRadio pty(radio, paced);
    std::string error;
    if (!pty.Start(error)) return -1;
    Quiet quiet;
    pz::Session s(quiet);
    s.versions.VersionPairs = {{"V200", "V200"}};
    s.band().PlatformName = "PZ640";
    s.band().BandText = "245 - 245.9875 MHz";
    pz::LoadBandLimits(s.band());
    pz::NewDocument(s);
    pz::PosixSerialPort port(pty.DevicePath());
    pz::DeadlineTimer timer;
    pz::TransferController t(s, port, timer);
    const auto start = std::chrono::steady_clock::now();
    if (!(write ? t.BeginWrite() : t.BeginRead())) return -1;
    t.Run();
    pz::RunTransferLoop(t, port, timer);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    pty.Stop();
    return t.LastSucceeded() ? seconds : -1;
}

} // namespace

int main(int argc, char** argv) {
    int busy = 0;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--busy") busy = std::max(0, std::atoi(argv[i + 1]));
    std::atomic<bool> stop{false};
    std::vector<std::thread> spinners;
    for (int i = 0; i < busy; ++i)
        spinners.emplace_back([&stop] {
            volatile unsigned long x = 0;
            while (!stop.load(std::memory_order_relaxed))
                x = x * 1103515245 + 12345;
        });
    std::printf("busy threads: %d\n", busy);
    // Bytes the program receives (echo and reply) per transfer, at 10 bits a byte.
    const double byteTime = 10.0 / 9600.0;
    const double readWire = (10 + 17 + 26 + 304 * 26 + 4) * byteTime;
    const double writeWire = (10 + 17 + 26 + 304 * 23 + 4) * byteTime;
    std::printf("%-28s %10s %10s %8s\n", "transfer", "seconds", "wire", "ratio");
    for (bool write : {false, true}) {
        const char* name = write ? "write" : "read";
        const double fast = Measure(false, write);
        std::printf("%-28s %10.3f %10s %8s\n", (std::string(name) + ", unpaced").c_str(), fast, "-", "-");
        const double paced = Measure(true, write);
        const double wire = write ? writeWire : readWire;
        std::printf("%-28s %10.3f %10.3f %8.3f\n", (std::string(name) + ", paced 9600 baud").c_str(), paced, wire,
                    paced / wire);
    }
    stop = true;
    for (auto& t : spinners)
        t.join();
    return 0;
}
