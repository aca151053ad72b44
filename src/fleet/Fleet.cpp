/*
 * Programs radios on several serial ports at once, all from one job document. Each FleetPort is a
 * phase machine driven from outside through OnBytes and OnTimeout. In Arrive it polls with program
 * probes; when a radio acknowledges, it takes the radio, reads its identity and serial block, and
 * sends END. It then checks that the radio fits, takes the next identity from the Fleet, applies
 * it to its own session's copy of the job, and writes, optionally verifying by reading back. After
 * each outcome the port stays in Leave and keeps probing until the radio is gone or a different
 * serial answers. Fleet holds the shared identity allocator, the outcome counts, the log and the
 * recent rows, and decides whether another radio may be taken.
 */
#include "fleet/Fleet.h"

#include <algorithm>
#include <cstdio>

#include "codec/MessageIds.h"
#include "codec/TextHelpers.h"
#include "codeplug/Catalogue.h"
#include "features/DtmfRules.h"
#include "link/MemoryMap.h"

namespace pz::fleet {

namespace {

using Clock = std::chrono::steady_clock;

std::string Hex4(int value) {
    char buf[8];
    // The value is masked to 16 bits, so -1 prints as "0xFFFF" and 0x12345 as "0x2345". That is 6
    // characters plus the terminator, which fits the 8-byte buffer.
    std::snprintf(buf, sizeof buf, "0x%04X", value & 0xFFFF);
    return buf;
}

// The serial number from its block of the information area: the bytes up
// to the first 0x00 or 0xFF, as the radio-information window shows them.
std::string SerialOf(const uint8_t* data16) {
    std::string bytes;
    for (int i = 0; i < 16 && data16[i] != 0x00 && data16[i] != 0xFF; ++i)
        bytes += static_cast<char>(data16[i]);
    // The bytes are converted from GBK to UTF-8 and trimmed. A block that starts with 0x00 or 0xFF
    // gives "".
    return TrimField(GbkToUtf8(bytes));
}

// Record keeps only this many rows, dropping the oldest first.
constexpr int kRecentRows = 8;

} // namespace

const char* PortStateText(PortState state) {
    switch (state) {
    case PortState::Waiting:
        return "waiting for a radio";
    case PortState::Reading:
        return "reading";
    case PortState::Writing:
        return "writing";
    case PortState::Verifying:
        return "verifying";
    case PortState::Done:
        return "done: take the radio off";
    case PortState::Failed:
        return "failed";
    case PortState::Refused:
        return "refused";
    case PortState::Lost:
        return "port lost";
    case PortState::Stopped:
        return "stopped";
    }
    // Any value outside the listed states gives "".
    return "";
}

// ---- one port ----

Answer FleetPort::Answers::Ask(const Message& m) {
    // The write and the read-back are the fleet's own choice; every other
    // question (another band, a failed link) is answered no: a fleet never
    // programs a radio that needs a person's decision.
    if (m.TextId == kMsgConfirmRead || m.TextId == kMsgConfirmWrite) return Answer::Ok;
    // The text is kept so that TransferFailure can report it when the transfer gives no error of
    // its own.
    last = m.Text;
    return DismissAnswer(m.buttons);
}

FleetPort::FleetPort(Fleet& fleet, int index, std::string name, LinkPort& port, LinkTimer& timer)
    : fleet_(fleet), index_(index), port_(port), timer_(timer), s_(answers_), transfer_(s_, port, timer) {
    Session& base = fleet.Base();
    s_.paths = base.paths;
    s_.settings = base.settings;
    s_.lang = base.lang;
    s_.versions = base.versions;
    // The port starts from a copy of the job; Identified copies it again for every radio.
    s_.doc = fleet.Job();
    s_.transfer.EnteredPassword = fleet.Settings().Password;
    const bool given = fleet.Settings().PasswordGiven;
    // Whether a password was given is captured by value and used as the answer to every password
    // prompt.
    transfer_.hooks.AskPassword = [given] { return given; };
    transfer_.announceSuccess = false;
    // Only TransferProgress events are used, and they set the shown percentage. The subscription
    // is held in progress_.
    progress_ = s_.changes.Subscribe([this](const ChangeEvent& e) {
        if (e.What != Change::TransferProgress) return;
        view_.Percent = e.Number;
        fleet_.PortChanged(index_);
    });
    view_.Name = std::move(name);
}

void FleetPort::SetState(PortState state, const std::string& detail) {
    view_.State = state;
    view_.Detail = detail;
    // Waiting starts afresh for the next radio, so the percentage, serial and given identity are
    // cleared.
    if (state == PortState::Waiting) {
        view_.Percent = 0;
        view_.Serial.clear();
        view_.Given = {};
    }
    fleet_.PortChanged(index_);
}

bool FleetPort::EnsureOpen() {
    if (port_.IsOpen()) return true;
    std::string error;
    if (port_.Open(s_.settings.StopBit, error)) return true;
    // A failed open goes through OnPortLost, which marks the port Lost. An empty error is reported
    // as "cannot be opened".
    OnPortLost(error.empty() ? "cannot be opened" : error);
    return false;
}

void FleetPort::Start() {
    if (phase_ != Phase::Off) return;
    // The phase leaves Off before the open, so a second Start does nothing and a failed open ends
    // in Lost.
    phase_ = Phase::Arrive;
    if (!EnsureOpen()) return;
    // Answers meant for whoever had the cable before are not this fleet's.
    port_.ClearBuffers();
    SetState(PortState::Waiting);
    SendProbe(Probe::Program, kProbeIntervalMs);
}

void FleetPort::SendProbe(Probe what, int timeoutMs) {
    // Probe None sends nothing and leaves the timer alone, but it is still recorded in probe_,
    // which Stop checks.
    probe_ = what;
    switch (what) {
    case Probe::Program:
        sent_ = ProgramRequest();
        break;
    case Probe::Identity:
        sent_ = IdentityRequest();
        break;
    case Probe::Serial:
        sent_ = ReadRequest(kSerialBlockAddress);
        break;
    case Probe::End:
        sent_ = EndRequest();
        break;
    case Probe::None:
        return;
    }
    // The assembler is told what was sent before the timer starts and the request goes out.
    assembler_.Expect(sent_);
    timer_.Start(timeoutMs);
    port_.Write(sent_.Data);
}

void FleetPort::OnBytes(const uint8_t* data, std::size_t size) {
    // During a transfer, bytes and the follow-up belong to transfer_. In Off, Lost and Stopped,
    // bytes are dropped.
    if (phase_ == Phase::Transfer) {
        transfer_.OnBytes(data, size);
        AfterTransferCall();
        return;
    }
    if (phase_ != Phase::Arrive && phase_ != Phase::Identify && phase_ != Phase::Leave) return;
    auto reply = assembler_.Add(data, size);
    if (!reply) return;
    const ReplyKind kind = RecogniseReply(*reply, sent_, false);
    // An unrecognised reply is ignored, and the running timer decides what happens next.
    if (kind != ReplyKind::None) OnProbeReply(kind, *reply);
}

void FleetPort::OnProbeReply(ReplyKind kind, const Bytes& reply) {
    // A reply of the wrong kind for the current probe is ignored, leaving the timer to run out.
    switch (probe_) {
    case Probe::Program:
        if (kind != ReplyKind::ProgramAck) return;
        timer_.Stop();
        if (phase_ == Phase::Leave) {
            // A radio answers: the same one, or another put on in a hurry?
            // Its serial number tells.
            misses_ = 0;
            tries_ = 1;
            SendProbe(Probe::Identity, kReplyTimeoutMs);
            return;
        }
        // When no radio may be taken, the radio is let out with END while the phase stays Arrive.
        // The next timeout probes again, so the radio is asked once more later.
        if (!fleet_.MayTakeRadio()) {
            SendProbe(Probe::End, kProbeIntervalMs);
            return;
        }
        TakeRadio();
        radio_ = {};
        view_.Serial.clear();
        SetState(PortState::Reading);
        // Each probe while identifying gets kIdentifyTries sends; the count is set again before
        // the serial probe.
        tries_ = kIdentifyTries;
        SendProbe(Probe::Identity, kReplyTimeoutMs);
        return;
    case Probe::Identity:
        if (kind != ReplyKind::Identity) return;
        timer_.Stop();
        // The identity is parsed with the length of the request that was sent.
        radio_ = ParseIdentity(reply, static_cast<int>(sent_.Data.size()));
        tries_ = kIdentifyTries;
        SendProbe(Probe::Serial, kReplyTimeoutMs);
        return;
    case Probe::Serial: {
        if (kind != ReplyKind::DataFrame) return;
        timer_.Stop();
        const std::string serial = SerialOf(ReplyData(reply, sent_));
        if (phase_ == Phase::Leave) {
            if (serial.empty() || serial == view_.Serial || !fleet_.MayTakeRadio()) {
                // Still the radio just done: let it go and ask again later.
                SendProbe(Probe::End, kProbeIntervalMs);
                return;
            }
            // A different, non-empty serial with room left takes the radio straight from Leave.
            // The phase becomes Identify, so the acknowledgement of END leads to Identified as
            // usual.
            TakeRadio();
        }
        view_.Serial = serial;
        fleet_.PortChanged(index_);
        // While identifying, both the acknowledgement of this END and its timeout lead to
        // Identified.
        SendProbe(Probe::End, kReplyTimeoutMs);
        return;
    }
    case Probe::End:
        if (kind != ReplyKind::Ack) return;
        if (phase_ == Phase::Identify) {
            timer_.Stop();
            Identified();
        }
        // While waiting for the radio to leave, the next question comes on the time-out.
        return;
    case Probe::None:
        return;
    }
}

void FleetPort::TakeRadio() {
    // The view is set here without notifying; callers notify through SetState or PortChanged.
    // taken_ starts the time MakeRow reports.
    phase_ = Phase::Identify;
    taken_ = Clock::now();
    verifying_ = wroteBlocks_ = false;
    view_.Given = {};
    view_.Percent = 0;
    view_.State = PortState::Reading;
    view_.Detail.clear();
}

void FleetPort::OnTimeout() {
    if (phase_ == Phase::Transfer) {
        transfer_.OnWaitTimeout();
        AfterTransferCall();
        return;
    }
    // The timer is stopped before the next probe, which starts it again.
    timer_.Stop();
    OnProbeTimeout();
}

void FleetPort::OnProbeTimeout() {
    switch (phase_) {
    case Phase::Arrive:
        // No radio yet (or it was let go): ask again.
        SendProbe(Probe::Program, kProbeIntervalMs);
        return;
    case Phase::Leave:
        if (probe_ == Probe::Identity || probe_ == Probe::Serial) {
            // A radio that answers only the handshake is still there.
            SendProbe(Probe::End, kProbeIntervalMs);
            return;
        }
        // Only unanswered program probes count as misses, and the count resets when a radio
        // answers. That many misses in a row mean the radio has gone, and the port returns to
        // Waiting. A program probe is sent in both cases.
        if (probe_ == Probe::Program && ++misses_ >= kGoneAfterMisses) {
            phase_ = Phase::Arrive;
            misses_ = 0;
            SetState(PortState::Waiting);
        }
        SendProbe(Probe::Program, kProbeIntervalMs);
        return;
    case Phase::Identify:
        if (probe_ == Probe::End) {
            // No acknowledgement of END is no reason to stop.
            Identified();
            return;
        }
        // tries_ is set to N before the first send and reduced on each timeout, so a probe goes
        // out N times before the radio fails.
        if (--tries_ > 0) {
            SendProbe(probe_, kReplyTimeoutMs);
            return;
        }
        Finish(Result::Failed,
               probe_ == Probe::Identity ? "no answer to the identity request" : "the serial number could not be read");
        return;
    default:
        return;
    }
}

std::string FleetPort::FitProblem() const {
    // The same tests a write makes, without asking anyone.
    if (radio_.RadioFeatureBits & 0x08) return "the radio is write-protected";
    if (radio_.RadioFeatureBits & 0x04) return "the radio refuses to be written";
    const Document& job = fleet_.Job();
    const int band = BandCodeOf(job.band.BandText);
    if (radio_.RadioBandCode != band) {
        const std::string radioBand = BandCodeKnown(radio_.RadioBandCode)
                                          ? BandTextOf(radio_.RadioBandCode)
                                          : "band code " + std::to_string(radio_.RadioBandCode);
        return "radio band " + radioBand + ", file band " + job.band.BandText;
    }
    const std::string P = TrimField(job.band.PlatformName);
    const std::string& R = radio_.RadioModel;
    bool modelOk = R == P;
    // Service mode also accepts two fixed pairs of radio model and file model.
    if (!modelOk && s_.settings.ServiceMode)
        modelOk = (R == "PZ640" && P == "PZ640K") || (R == "LN640K" && P == "PZ640");
    if (!modelOk) return "radio model " + R + ", file model " + P;
    if (!s_.versions.VersionAccepted(kProgramFormat, radio_.RadioVersion))
        return "radio version " + radio_.RadioVersion + " is not handled by this program version";
    return {};
}

void FleetPort::Identified() {
    // The radio is refused before any identity is taken, so a misfit radio uses no numbers.
    if (auto problem = FitProblem(); !problem.empty()) {
        Finish(Result::Refused, problem);
        return;
    }
    std::string error;
    // Fails once the allocator runs out, and the radio is then refused.
    auto given = fleet_.IdentityFor(view_.Serial, error);
    if (!given) {
        Finish(Result::Refused, error);
        return;
    }
    view_.Given = *given;
    // The job is copied afresh for every radio, so one radio's identity never carries over to the
    // next.
    s_.doc = fleet_.Job();
    ApplyIdentity(s_.doc, *given);
    phase_ = Phase::Transfer;
    StartTransfer(false);
}

void FleetPort::StartTransfer(bool verify) {
    verifying_ = verify;
    view_.Percent = 0;
    // Cleared so that a failure reports a message from this transfer only.
    answers_.last.clear();
    SetState(verify ? PortState::Verifying : PortState::Writing);
    const bool begun = verify ? transfer_.BeginVerify() : transfer_.BeginWrite();
    if (!begun) {
        Finish(Result::Failed, TransferFailure());
        return;
    }
    // AfterTransferCall follows Run to handle a transfer that has already ended.
    transfer_.Run();
    AfterTransferCall();
}

std::string FleetPort::TransferFailure() const {
    std::string why = transfer_.LastError();
    if (why.empty()) why = answers_.last;
    if (why.empty()) why = "the transfer failed";
    // Line breaks become spaces so the reason stays on one line of a row.
    for (char& c : why)
        if (c == '\n' || c == '\r') c = ' ';
    return why;
}

void FleetPort::AfterTransferCall() {
    if (phase_ != Phase::Transfer) return;
    if (transfer_.Active()) {
        // Reaching the block-writing or end step means the radio may hold new data. A failure
        // after that point counts as Failed, not Refused.
        if (!verifying_ && (transfer_.Step() == kStepWriteBlocks || transfer_.Step() == kEndStep)) wroteBlocks_ = true;
        return;
    }
    if (!transfer_.LastSucceeded()) {
        const std::string why = TransferFailure();
        if (verifying_) {
            Finish(Result::Failed, "reading back failed: " + why);
            return;
        }
        // Nothing was written when the radio turned the write down.
        const bool linkFailed = why == s_.GetLangText(kMsgLinkFailed) || why.find("port") != std::string::npos;
        // Refused only when no blocks were written and the link did not fail; Finish then returns
        // the identity.
        Finish(wroteBlocks_ || linkFailed ? Result::Failed : Result::Refused, why);
        return;
    }
    if (!verifying_) {
        // Kept so the read-back can be compared with it.
        written_ = transfer_.LastBytes();
        if (!fleet_.Settings().Verify) {
            Finish(Result::Written, "");
            return;
        }
        StartTransfer(true);
        return;
    }
    // Every byte sent must have come back.
    const auto differences = CompareRadioBytes(written_, transfer_.LastBytes());
    if (!differences.empty()) {
        const auto& d = differences.front();
        std::string where = d.Where + " at " + Hex4(d.First);
        // For example, three differences give "<where> at 0x0100 and 2 more".
        if (differences.size() > 1) where += " and " + std::to_string(differences.size() - 1) + " more";
        Finish(Result::Failed, "read back differs from what was written: " + where);
        return;
    }
    Finish(Result::Verified, "");
}

LogRow FleetPort::MakeRow(Result result, const std::string& reason) const {
    LogRow row;
    row.Time = IsoTime(std::chrono::system_clock::now());
    row.Port = view_.Name;
    row.Serial = view_.Serial;
    // Model and band are filled only once the identity was read. An unknown band shows as "band
    // code N", together with the raw model.
    if (!radio_.RadioModel.empty()) {
        const std::string band = BandTextOf(radio_.RadioBandCode);
        const std::string model = band.empty() ? "" : ModelOfPlatform(radio_.RadioModel, band);
        row.Model = model.empty() ? radio_.RadioModel : model;
        row.Band = band.empty() ? "band code " + std::to_string(radio_.RadioBandCode) : band;
    }
    row.Given = view_.Given;
    row.Outcome = result;
    row.Reason = reason;
    // Time is measured from when the radio was taken.
    row.Seconds = std::chrono::duration<double>(Clock::now() - taken_).count();
    return row;
}

void FleetPort::Finish(Result result, const std::string& reason) {
    if (result == Result::Refused && !view_.Given.Empty()) {
        // Nothing was written (the radio turned the write down): it holds no
        // identity, and its new numbers go to the next radio.
        fleet_.GiveBackIdentity(view_.Serial);
        view_.Given = {};
    }
    // The row is made after a refused radio's identity is cleared, so it logs no numbers for that
    // radio.
    const LogRow row = MakeRow(result, reason);
    phase_ = Phase::Leave;
    misses_ = 0;
    // Written and Verified end as Done, Refused as Refused, and every other result as Failed.
    const PortState state = result == Result::Verified || result == Result::Written ? PortState::Done
                            : result == Result::Refused                             ? PortState::Refused
                                                                                    : PortState::Failed;
    if (state == PortState::Done) view_.Percent = 100;
    view_.State = state;
    view_.Detail = reason;
    fleet_.Record(row);
    fleet_.PortChanged(index_);
    // Record and PortChanged run callbacks that may stop the fleet, which moves the phase to
    // Stopped.
    if (phase_ != Phase::Leave) return; // the fleet ended meanwhile
    if (!EnsureOpen()) return;
    // Wait until this radio is taken off before the next one.
    SendProbe(Probe::Program, kProbeIntervalMs);
}

void FleetPort::OnPortLost(const std::string& why) {
    // Once Lost or Stopped, further losses are ignored.
    if (phase_ == Phase::Lost || phase_ == Phase::Stopped) return;
    // Whether a radio was in hand is read before the phase changes, and only then is a failed row
    // logged.
    const bool inHand = HoldsRadio();
    phase_ = Phase::Lost;
    timer_.Stop();
    if (transfer_.Active()) transfer_.Cancel();
    if (port_.IsOpen()) port_.Close();
    const std::string text = "port lost: " + why;
    view_.State = PortState::Lost;
    view_.Detail = text;
    if (inHand) fleet_.Record(MakeRow(Result::Failed, text));
    fleet_.Problem(view_.Name + ": " + text);
    fleet_.PortChanged(index_);
}

void FleetPort::Stop() {
    if (phase_ == Phase::Lost || phase_ == Phase::Stopped) return;
    // A row is logged only for a radio in hand, as Aborted.
    const bool inHand = HoldsRadio();
    const Phase was = phase_;
    phase_ = Phase::Stopped;
    timer_.Stop();
    if (transfer_.Active()) {
        transfer_.Cancel(); // sends END
    } else if (was == Phase::Arrive || was == Phase::Identify || was == Phase::Leave) {
        // A handshake may have been answered: the radio is let out of
        // programming mode (an empty cable only echoes it).
        if (port_.IsOpen() && probe_ != Probe::None) port_.Write(EndRequest().Data);
    }
    if (port_.IsOpen()) port_.Close();
    view_.State = PortState::Stopped;
    if (inHand) {
        view_.Detail = "stopped";
        fleet_.Record(MakeRow(Result::Aborted, "stopped"));
    }
    fleet_.PortChanged(index_);
}

// ---- the fleet ----

Fleet::Fleet(Session& base, FleetSettings settings) : base_(base), settings_(std::move(settings)), job_(base.doc) {}

Fleet::~Fleet() = default;

// Checks run in order and the first failure returns false with its text: a radio count of at least
// 1, a password of at most 4 characters, the PTT series, the ID series, the log, and room for the
// count.
bool Fleet::Prepare(std::string& error) {
    if (settings_.Count && *settings_.Count < 1) {
        error = settings_.CountName + " needs a number of radios above 0";
        return false;
    }
    if (settings_.Password.size() > 4) {
        error = "a programming password has at most 4 characters";
        return false;
    }
    // Parse reports failure only through error, so error is cleared first.
    error.clear();
    auto ptt = NumberSeries::Parse(settings_.PttStart, kDtmfCodeLength, settings_.PttName, error);
    if (!error.empty()) return false;
    // ID codes take as many digits as the job's channels use.
    auto id = NumberSeries::Parse(settings_.IdStart, IdCodeDigitsOf(job_), settings_.IdName, error);
    if (!error.empty()) {
        error += " (the file's channels take " + std::to_string(IdCodeDigitsOf(job_)) + "-digit ID codes)";
        return false;
    }
    allocator_ = IdentityAllocator(ptt, id);
    if (!settings_.LogPath.empty()) {
        log_.emplace();
        if (!log_->Open(settings_.LogPath, error)) return false;
        // Radios already recorded in the log are passed to the allocator.
        allocator_.Remember(log_->PastRadios());
    }
    if (settings_.Count && !allocator_.CheckRoom(*settings_.Count, error, settings_.PttName, settings_.IdName))
        return false;
    return true;
}

FleetPort& Fleet::AddPort(const std::string& name, LinkPort& port, LinkTimer& timer) {
    // Each port's index is its position in the list. unique_ptr keeps the port at a fixed address
    // as the vector grows, so the returned reference stays valid.
    ports_.push_back(std::make_unique<FleetPort>(*this, static_cast<int>(ports_.size()), name, port, timer));
    return *ports_.back();
}

void Fleet::Start() {
    started_ = true;
    startTime_ = Clock::now();
    for (auto& p : ports_)
        p->Start();
}

void Fleet::Stop() {
    // Set first, so MayTakeRadio refuses radios while the ports are being stopped.
    stopped_ = true;
    for (auto& p : ports_)
        p->Stop();
}

bool Fleet::MayTakeRadio() const {
    if (stopped_ || exhausted_) return false;
    if (!settings_.Count) return true;
    int inHand = 0;
    for (const auto& p : ports_)
        inHand += p->HoldsRadio() ? 1 : 0;
    // The radio asking is not in hand yet.
    return Count(Result::Verified) + Count(Result::Written) + inHand < *settings_.Count;
}

bool Fleet::Finished() const {
    // Ends when stopped or when every port has ended. Otherwise it waits for radios in hand, then
    // ends on exhaustion or when the count is reached. Without a count or exhaustion it runs until
    // stopped.
    if (!started_) return false;
    if (stopped_) return true;
    bool anyHolds = false, allEnded = true;
    for (const auto& p : ports_) {
        anyHolds = anyHolds || p->HoldsRadio();
        allEnded = allEnded && p->Ended();
    }
    if (allEnded) return true;
    if (anyHolds) return false;
    if (exhausted_) return true;
    return settings_.Count && Count(Result::Verified) + Count(Result::Written) >= *settings_.Count;
}

std::optional<Identity> Fleet::IdentityFor(const std::string& serial, std::string& error) {
    auto given = allocator_.For(serial, error);
    // Only the first failure marks the fleet exhausted and reports a problem; later failures just
    // return their error.
    if (!given && !exhausted_) {
        exhausted_ = true;
        Problem(error + ": no further radio is taken");
    }
    return given;
}

void Fleet::Record(const LogRow& row) {
    // Outcomes are counted by their enum value. A failed log append is reported as a problem, but
    // the row is still counted and kept.
    ++counts_[static_cast<std::size_t>(row.Outcome)];
    if (log_) {
        std::string error;
        if (!log_->Append(row, error)) Problem(error);
    }
    recent_.push_back(row);
    if (recent_.size() > kRecentRows) recent_.erase(recent_.begin());
    if (OnRow) OnRow(row);
}

void Fleet::Problem(const std::string& text) {
    problems_.push_back(text);
    if (OnProblem) OnProblem(text);
}

void Fleet::PortChanged(int index) {
    if (OnPortChanged) OnPortChanged(index);
}

double Fleet::ElapsedSeconds() const {
    return started_ ? std::chrono::duration<double>(Clock::now() - startTime_).count() : 0.0;
}

double Fleet::RadiosPerHour() const {
    const double s = ElapsedSeconds();
    const int done = Count(Result::Verified) + Count(Result::Written);
    // For example, 30 radios done in 1800 s gives 60 per hour. Before any time has passed it gives
    // 0.
    return s > 0 ? done * 3600.0 / s : 0.0;
}

} // namespace pz::fleet
