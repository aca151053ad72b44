// Fuzzes the receive path of a transfer: any bytes from the radio, with
// time-outs in between, behind the cable's echo of each frame, must never
// crash, hang or leave the document half-replaced.
#include <algorithm>
#include <cstdint>

#include "ReceiveSetup.h"
#include "link/Transfer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    pz::fuzz::RestartingPrompter prompter;
    pz::Session s(prompter);
    pz::fuzz::PrepareReceiveSession(s);
    pz::fuzz::EchoPort port;
    pz::fuzz::FlagTimer timer;
    pz::TransferController t(s, port, timer);
    t.hooks.AskPassword = [] { return false; };
    const int kind = data[0] % 3;
    const bool started = kind == 0 ? t.BeginRead() : kind == 1 ? t.BeginWrite() : t.BeginInfo();
    if (!started) return 0;
    if (kind != 2) t.Run();
    const pz::CodePlugRecord before = s.doc.CodePlug;
    size_t i = 1;
    int guard = 0;
    while (t.Active() && i < size && guard++ < 4000) {
        const uint8_t header = data[i++];
        if (header & pz::fuzz::kPieceNoEcho) {
            port.echo.clear(); // the cable lost it
        } else if (!port.echo.empty()) {
            const pz::Bytes echo = std::move(port.echo);
            port.echo.clear();
            t.OnBytes(echo.data(), echo.size());
            if (!t.Active()) break;
        }
        const size_t n = header & pz::fuzz::kPieceLength;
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
    if (t.RadioState() == pz::RadioLeft::Written && (kind != 1 || !t.LastSucceeded())) __builtin_trap();
    return 0;
}
