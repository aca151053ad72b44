// What the receive fuzz target and its seed maker share: the session the
// transfer runs in, a cable that echoes every frame the program sends, and
// the form of an input (which transfer, then the radio's side in pieces).
#pragma once

#include <cstdint>
#include <vector>

#include "app/Defaults.h"
#include "codec/Frequency.h"
#include "link/LinkPort.h"
#include "session/Session.h"

namespace pz::fuzz {

// The input: byte 0 chooses the transfer (mod 3: read, write, radio
// information); then pieces, each a header byte and that many bytes from the
// radio. Header bits 0..4: the length (0 is a reply time-out); bit 5: the
// cable's echo of the last frame is lost instead of arriving first.
inline constexpr uint8_t kPieceLength = 0x1F;
inline constexpr uint8_t kPieceNoEcho = 0x20;

// A failure is answered OK (the transfer starts over) a few times, then Cancel.
class RestartingPrompter : public Prompter {
  public:
    Answer Ask(const Message& m) override {
        ++asked;
        if (m.TextId == 9004 || m.TextId == 9005) return Answer::Ok;
        if (m.TextId == 9008 && asked < 4) return Answer::Ok;
        return DismissAnswer(m.buttons);
    }
    int asked = 0;
};

// The cable: what the program writes comes back at once as its echo.
class EchoPort : public LinkPort {
  public:
    bool Open(int, std::string&) override { return open_ = true; }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    void ClearBuffers() override { echo.clear(); }
    void Write(const Bytes& bytes) override {
        echo = bytes;
        written.push_back(bytes);
    }
    Bytes echo; // the echo not yet delivered
    std::vector<Bytes> written;

  private:
    bool open_ = false;
};

class FlagTimer : public LinkTimer {
  public:
    void Start(int) override { running = true; }
    void Stop() override { running = false; }
    bool running = false;
};

inline void PrepareReceiveSession(Session& s) {
    s.paths = Paths::ForAppDir("/nonexistent/pzcps-fuzz/V200");
    s.versions.VersionPairs = {{"V200", "V200"}};
    s.band().PlatformName = "PZ640";
    s.band().BandText = "245 - 245.9875 MHz";
    LoadBandLimits(s.band());
    NewDocument(s);
}

} // namespace pz::fuzz
