// A radio in software, from the radio's side of the cable: it echoes every
// byte it receives and answers the programming frames from its own memory,
// identity and password, with faults that tests can switch on.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/Frames.h"

namespace pz::sim {

struct Faults {
    int DropReplyAt = 0;       // the n-th reply (1-based) is not sent
    int CorruptChecksumAt = 0; // the n-th reply's checksum is off by one
    int WrongAddressAt = 0;    // the n-th data reply is for another address
    int DelayReplyAt = 0;      // the n-th reply comes DelayMs late
    int DelayMs = 400;
    int ReplyDelayMs = 0;      // every answer comes this long after its frame
    int ResendAt = 0;          // the n-th write frame is answered with 0x0A
    int ResendAlways = -1;     // every write to this block address is answered with 0x0A
    int HangUpAt = 0;          // after the n-th reply the cable is pulled
    int FailBlock = -1;        // replies for this block address are dropped ...
    int FailBlockTimes = 0;    // ... this many times
    int LoseWriteAt = -1;      // a write to this block address is acknowledged but not kept
    bool SplitReplies = false; // replies arrive in small pieces
    bool SilentAfterEnd = false;
    bool Silent = false; // the radio never answers (the cable still echoes)
};

// A piece of output and how long after the previous one from the same
// source it is due. The cable's echo of a frame goes back at once, whatever
// the radio is doing; the radio's answers come after the frame, in order.
struct Chunk {
    Bytes Data;
    int DelayMs = 0;
    bool FromRadio = false;
};

// Several radios in a row on one cable, as a dealer programs a fleet: each
// radio leaves StayMs after the end of its first session that wrote blocks;
// for SwapMs the cable then only echoes (no radio is plugged in); then the
// next radio is there, with fresh memory and its own serial number.
struct FleetPlan {
    int Count = 0;      // radios in the row; 0: one radio that never leaves
    int SerialBase = 1; // radio i has the serial number SN followed by SerialBase + i in six digits
    int StayMs = 2000;
    int SwapMs = 3000;
    // Tests: the stay starts at the end of the first read after the write
    // (the program's read-back), so that no radio leaves while it is checked.
    bool AfterReadBack = false;
};

class RadioSim {
  public:
    RadioSim();

    // Identity and memory.
    std::string Model = "PZ640";
    int BandCode = 24;
    std::string Version = "V200";
    uint8_t FeatureBits = 0;
    std::array<uint8_t, 0x2000> Memory{};
    Faults faults;

    void SetPassword(const std::string& password); // up to 4 characters
    bool LoadMemory(const std::string& path);
    bool SaveMemory(const std::string& path) const;

    // Bytes from the program; returns what goes back on the cable.
    std::vector<Chunk> Receive(const uint8_t* data, std::size_t size);
    bool HungUp() const { return hungUp_; }

    int Replies() const { return replies_; }
    int WritesStored() const { return writes_; }
    int ProgramRequests() const { return programRequests_; }
    int EndsReceived() const { return ends_; }

    // Starts the row of radios; the memory, identity and faults set so far
    // are what every radio starts with.
    void StartFleet(const FleetPlan& plan);
    // The radio on the cable (0-based), or -1 between radios and after the last.
    int FleetRadio() const { return present_ ? index_ : -1; }
    // A test may change radio i as it arrives (its band, its faults) and look
    // at its memory as it leaves.
    std::function<void(int index, RadioSim& radio)> OnArrive;
    std::function<void(int index, const RadioSim& radio)> OnLeave;
    // Set by OnArrive: this radio is taken off after any session, written or
    // not (a radio the program refused).
    bool LeaveAfterAnySession = false;
    static std::string FleetSerial(int number); // "SN" and six digits

  private:
    using Clock = std::chrono::steady_clock;
    void UpdateFleet(Clock::time_point now);
    void Arrive();
    void Answer(const Bytes& echo, Bytes reply, bool isData, std::vector<Chunk>& out);
    Bytes pending_;
    int replies_ = 0;
    int writes_ = 0;
    int programRequests_ = 0;
    int ends_ = 0;
    int failBlockLeft_ = -1;
    bool hungUp_ = false;
    // The row of radios.
    FleetPlan plan_;
    bool fleet_ = false;
    bool present_ = true;
    int index_ = 0;
    bool sessionWrote_ = false;
    bool sessionRead_ = false;
    bool written_ = false;
    std::optional<Clock::time_point> leaveAt_;
    Clock::time_point swapUntil_{};
    std::array<uint8_t, 0x2000> freshMemory_{};
    std::string freshModel_, freshVersion_;
    int freshBand_ = 0;
    uint8_t freshFeatures_ = 0;
    Faults freshFaults_;
};

// The radio's memory as this program's write of the code-plug file leaves
// it: the file's bytes, and beside them what a write adds that no file holds
// (the test frequencies of the program as it starts), with the file's
// platform and band as the radio's identity. False when the file cannot be
// opened.
bool LoadCodePlugFile(RadioSim& radio, const std::string& path);

} // namespace pz::sim
