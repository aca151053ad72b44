// Fleet programming: one code-plug written into radio after radio, on one
// or several cables at once, each radio with its own identity, each checked
// by reading it back, each recorded in the log. Driven by received bytes and
// time-outs like a single transfer, so the command line and the desktop
// program run the same machine.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codec/Prompter.h"
#include "fleet/FleetIdentity.h"
#include "fleet/FleetLog.h"
#include "link/Frames.h"
#include "link/ImageCompare.h"
#include "link/LinkPort.h"
#include "link/Transfer.h"
#include "session/Session.h"

namespace pz::fleet {

// How long a port waits for an answer to the handshake before it asks again.
inline constexpr int kProbeIntervalMs = 500;
// Unanswered handshakes in a row after which a radio counts as gone.
inline constexpr int kGoneAfterMisses = 2;
// Tries of each request that identifies a radio.
inline constexpr int kIdentifyTries = 3;
// Where the radio keeps its serial number.
inline constexpr int kSerialBlockAddress = 0x1430;

enum class PortState { Waiting, Reading, Writing, Verifying, Done, Failed, Refused, Lost, Stopped };
// What a window or the command line shows for the state.
const char* PortStateText(PortState state);

struct FleetSettings {
    bool Verify = true;
    std::optional<int> Count; // radios to program; none: until stopped
    std::string Password;
    bool PasswordGiven = false;
    std::string PttStart, IdStart; // empty: not given
    std::string LogPath;           // empty: no log
    // How errors name the numbers: the command line's options, or a window's fields.
    std::string CountName = "--count", PttName = "--ptt-id", IdName = "--id-code";
};

// What is shown of one port.
struct PortView {
    std::string Name;
    PortState State = PortState::Waiting;
    int Percent = 0; // of the current write or read-back
    std::string Serial;
    Identity Given;
    std::string Detail; // why a radio failed or was refused, or why the port was lost
};

class Fleet;

class FleetPort {
  public:
    FleetPort(Fleet& fleet, int index, std::string name, LinkPort& port, LinkTimer& timer);
    FleetPort(const FleetPort&) = delete;
    FleetPort& operator=(const FleetPort&) = delete;

    void Start();
    void OnBytes(const uint8_t* data, std::size_t size);
    void OnTimeout();
    // The device went away (unplugged, or its simulator ended).
    void OnPortLost(const std::string& why);
    // Ends a running transfer with END; a radio in hand is logged as aborted.
    void Stop();

    const PortView& View() const { return view_; }
    bool HoldsRadio() const { return phase_ == Phase::Identify || phase_ == Phase::Transfer; }
    bool Ended() const { return phase_ == Phase::Lost || phase_ == Phase::Stopped; }
    bool TransferActive() const { return transfer_.Active(); }

  private:
    enum class Phase { Off, Arrive, Identify, Transfer, Leave, Lost, Stopped };
    enum class Probe { None, Program, Identity, Serial, End };

    class Answers : public Prompter {
      public:
        Answer Ask(const Message& m) override;
        std::string last;
    };

    void SetState(PortState state, const std::string& detail = {});
    bool EnsureOpen();
    void SendProbe(Probe what, int timeoutMs);
    void OnProbeReply(ReplyKind kind, const Bytes& reply);
    void OnProbeTimeout();
    void TakeRadio();
    void Identified();
    std::string FitProblem() const;
    void StartTransfer(bool verify);
    void AfterTransferCall();
    void Finish(Result result, const std::string& reason);
    LogRow MakeRow(Result result, const std::string& reason) const;
    std::string TransferFailure() const;

    Fleet& fleet_;
    int index_;
    LinkPort& port_;
    LinkTimer& timer_;
    Answers answers_;
    Session s_;
    TransferController transfer_;
    ChangeNotifier::Subscription progress_;
    PortView view_;
    Phase phase_ = Phase::Off;
    Probe probe_ = Probe::None;
    ReplyAssembler assembler_;
    SentFrame sent_;
    int tries_ = 0;
    int misses_ = 0;
    RadioIdentity radio_;
    std::chrono::steady_clock::time_point taken_;
    bool verifying_ = false;
    bool wroteBlocks_ = false;
    RadioBytes written_;
};

class Fleet {
  public:
    // base holds the document to write (FILE), the language and the version table.
    Fleet(Session& base, FleetSettings settings);
    ~Fleet();

    // Checks the identity starts against the document, opens the log and
    // checks that the numbers have room. False, and why, before any radio.
    bool Prepare(std::string& error);
    FleetPort& AddPort(const std::string& name, LinkPort& port, LinkTimer& timer);
    void Start();
    // Every port ends: running transfers with END, radios in hand aborted.
    void Stop();
    bool Finished() const;

    int Count(Result r) const { return counts_[static_cast<std::size_t>(r)]; }
    // Radios done (verified, or written without the check) per hour since Start.
    double RadiosPerHour() const;
    double ElapsedSeconds() const;
    std::size_t PortCount() const { return ports_.size(); }
    FleetPort& Port(std::size_t i) { return *ports_[i]; }
    const std::vector<LogRow>& RecentRows() const { return recent_; }
    const FleetSettings& Settings() const { return settings_; }
    // Something went wrong beside a radio: the log could not be written, the
    // numbers ran out, a port was lost.
    const std::vector<std::string>& Problems() const { return problems_; }

    // Listeners: a row was logged; a port's view changed.
    std::function<void(const LogRow&)> OnRow;
    std::function<void(int port)> OnPortChanged;
    std::function<void(const std::string&)> OnProblem;

  private:
    friend class FleetPort;
    bool MayTakeRadio() const;
    std::optional<Identity> IdentityFor(const std::string& serial, std::string& error);
    void GiveBackIdentity(const std::string& serial) { allocator_.GiveBack(serial); }
    void Record(const LogRow& row);
    void Problem(const std::string& text);
    void PortChanged(int index);
    const Document& Job() const { return job_; }
    Session& Base() { return base_; }

    Session& base_;
    FleetSettings settings_;
    Document job_;
    IdentityAllocator allocator_;
    std::optional<FleetLog> log_;
    std::vector<std::unique_ptr<FleetPort>> ports_;
    std::array<int, 5> counts_{};
    std::vector<LogRow> recent_;
    std::vector<std::string> problems_;
    bool started_ = false;
    bool stopped_ = false;
    bool exhausted_ = false; // no identity numbers left
    std::chrono::steady_clock::time_point startTime_;
};

} // namespace pz::fleet
