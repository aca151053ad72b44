// Fuzzes the receive path of a transfer: any bytes from the cable, with
// time-outs in between, must never crash, hang or leave the document
// half-replaced.
#include <cstdint>
#include <cstring>

#include "app/Defaults.h"
#include "link/Transfer.h"
#include "session/Session.h"

namespace {

class Answering : public pz::Prompter {
  public:
    int asked = 0;
    pz::Answer Ask(const pz::Message& m) override {
        // Restart once after a failure, then give up.
        ++asked;
        if (m.TextId == 9004 || m.TextId == 9005) return pz::Answer::Ok;
        if (m.TextId == 9008 && asked < 4) return pz::Answer::Ok;
        return pz::DismissAnswer(m.buttons);
    }
};

struct NullPort : pz::LinkPort {
    bool open = false;
    bool Open(int, std::string&) override { return open = true; }
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    void ClearBuffers() override {}
    void Write(const pz::Bytes&) override {}
};

struct FlagTimer : pz::LinkTimer {
    bool running = false;
    void Start(int) override { running = true; }
    void Stop() override { running = false; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Answering prompter;
    pz::Session s(prompter);
    s.versions.VersionPairs = {{"V200", "V200"}};
    s.band().PlatformName = "PZ640";
    s.band().BandText = "245 - 245.9875 MHz";
    pz::LoadBandLimits(s.band());
    pz::NewDocument(s);
    NullPort port;
    FlagTimer timer;
    pz::TransferController t(s, port, timer);
    t.hooks.AskPassword = [] { return false; };
    if (size == 0) return 0;
    const int kind = data[0] % 3;
    bool started = kind == 0 ? t.BeginRead() : kind == 1 ? t.BeginWrite() : t.BeginInfo();
    if (!started) return 0;
    if (kind != 2) t.Run();
    const pz::CodePlugRecord before = s.doc.CodePlug;
    // The input is a series of pieces: a length byte, then that many bytes;
    // a zero length is a reply time-out.
    size_t i = 1;
    int guard = 0;
    while (t.Active() && i < size && guard++ < 4000) {
        const size_t n = data[i++] % 32;
        if (n == 0) {
            t.OnWaitTimeout();
            continue;
        }
        const size_t take = std::min(n, size - i);
        t.OnBytes(data + i, take);
        i += take;
    }
    while (t.Active() && guard++ < 8000)
        t.OnWaitTimeout();
    if (t.Active()) __builtin_trap(); // a transfer that never ends
    if (!t.LastSucceeded() && !(s.doc.CodePlug == before)) __builtin_trap();
    return 0;
}
