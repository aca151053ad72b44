/*
 * Simulates the radio end of the programming cable. Receive gathers incoming bytes into frames by
 * their first byte, echoes each frame, and passes the radio's reply through Answer, which applies
 * the switched-on faults and counts replies. In a fleet, StartFleet records the current memory,
 * identity and faults as each radio's starting state. Arrive restores that state and stamps a
 * serial number, and UpdateFleet, run on each Receive, takes a radio off and brings the next one
 * once their times pass. LoadCodePlugFile fills the memory from a code-plug file by encoding it
 * through a throwaway session.
 */
#include "sim/RadioSim.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "app/Defaults.h"
#include "app/DocumentFile.h"
#include "codeplug/ModelBand.h"
#include "link/MemoryMap.h"
#include "session/Session.h"

namespace pz::sim {

RadioSim::RadioSim() {
    // Memory starts as all 0xFF, and only the sample texts below are set over it.
    Memory.fill(0xFF);
    // A sample information area, so that reading it shows something.
    auto put = [this](int at, const std::string& text) {
        for (std::size_t i = 0; i < text.size(); ++i)
            Memory[at + i] = static_cast<uint8_t>(text[i]);
    };
    put(0x1400, "0595");
    put(0x1410, "12-1-E-1");
    put(0x1420, "001A");
    put(0x1430, "SIM0000001");
    put(0x1440, "2026-01-15");
    put(0x15C0, "SIMULATOR");
}

void RadioSim::SetPassword(const std::string& password) {
    for (int i = 0; i < 4; ++i)
        Memory[0x142C + i] = i < static_cast<int>(password.size()) ? static_cast<uint8_t>(password[i]) : 0xFF;
}

bool RadioSim::LoadMemory(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.read(reinterpret_cast<char*>(Memory.data()), Memory.size());
    // A file shorter than the memory still counts as loaded, and only its leading bytes are
    // replaced; an empty file gives false.
    return in.gcount() > 0;
}

bool RadioSim::SaveMemory(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(Memory.data()), Memory.size());
    return static_cast<bool>(out);
}

std::string RadioSim::FleetSerial(int number) {
    char buf[16];
    // Only the lower six digits are kept: 1234567 gives "SN234567".
    std::snprintf(buf, sizeof buf, "SN%06d", number % 1000000);
    return buf;
}

void RadioSim::StartFleet(const FleetPlan& plan) {
    plan_ = plan;
    fleet_ = plan.Count > 0;
    // These copies are the state that every later radio in the row gets back in Arrive.
    freshMemory_ = Memory;
    freshModel_ = Model;
    freshVersion_ = Version;
    freshBand_ = BandCode;
    freshFeatures_ = FeatureBits;
    freshFaults_ = faults;
    index_ = 0;
    if (fleet_) Arrive();
}

void RadioSim::Arrive() {
    present_ = true;
    sessionWrote_ = sessionRead_ = written_ = false;
    LeaveAfterAnySession = false;
    leaveAt_.reset();
    Memory = freshMemory_;
    Model = freshModel_;
    Version = freshVersion_;
    BandCode = freshBand_;
    FeatureBits = freshFeatures_;
    faults = freshFaults_;
    const std::string serial = FleetSerial(plan_.SerialBase + index_);
    // For SerialBase 1 and index 2 the serial is "SN000003", and the rest of the 16 bytes are
    // filled with 0xFF.
    for (int i = 0; i < 16; ++i)
        Memory[0x1430 + i] = i < static_cast<int>(serial.size()) ? static_cast<uint8_t>(serial[i]) : 0xFF;
    // OnArrive runs after the reset, so its changes to band, faults or LeaveAfterAnySession hold
    // for this radio only.
    if (OnArrive) OnArrive(index_, *this);
}

// Time only moves on here when bytes arrive, because Receive calls this before it parses.
void RadioSim::UpdateFleet(Clock::time_point now) {
    if (!fleet_) return;
    if (present_ && leaveAt_ && now >= *leaveAt_) {
        if (OnLeave) OnLeave(index_, *this);
        present_ = false;
        leaveAt_.reset();
        swapUntil_ = now + std::chrono::milliseconds(plan_.SwapMs);
    }
    // After the last radio leaves, no further radio arrives, so FleetRadio stays at -1.
    if (!present_ && index_ + 1 < plan_.Count && now >= swapUntil_) {
        ++index_;
        Arrive();
    }
}

void RadioSim::Answer(const Bytes& echo, Bytes reply, bool isData, std::vector<Chunk>& out) {
    // The echo always goes out first, even when the reply itself is dropped or delayed.
    out.push_back({echo, 0});
    // Echo-only answers in Receive also advance replies_, so the n in each fault setting counts
    // every frame the radio took.
    const int n = ++replies_;
    if (faults.Silent || n == faults.DropReplyAt) return;
    if (isData && n == faults.CorruptChecksumAt) reply[reply.size() - 2] ^= 0x01;
    if (isData && n == faults.WrongAddressAt) {
        reply[2] = static_cast<uint8_t>(reply[2] + 0x10);
        // The checksum is recomputed after the address is moved, so the reply looks well formed
        // but is for another block.
        reply[reply.size() - 2] = FrameChecksum(reply.data(), 1, static_cast<int>(reply.size()) - 3);
    }
    const int delay = faults.ReplyDelayMs + (n == faults.DelayReplyAt ? faults.DelayMs : 0);
    if (faults.SplitReplies && reply.size() > 2) {
        std::size_t half = reply.size() / 2;
        // A 21-byte reply splits at half 10 into pieces of 1, 9 and 11 bytes, with the first piece
        // carrying the delay.
        out.push_back({Bytes(reply.begin(), reply.begin() + 1), delay, true});
        out.push_back({Bytes(reply.begin() + 1, reply.begin() + half), 2, true});
        out.push_back({Bytes(reply.begin() + half, reply.end()), 2, true});
    } else {
        out.push_back({std::move(reply), delay, true});
    }
    // The reply that trips the hang-up is still queued; only the frames after it go unanswered.
    if (n == faults.HangUpAt) hungUp_ = true;
}

std::vector<Chunk> RadioSim::Receive(const uint8_t* data, std::size_t size) {
    std::vector<Chunk> out;
    if (hungUp_) return out;
    UpdateFleet(Clock::now());
    pending_.insert(pending_.end(), data, data + size);
    while (!pending_.empty()) {
        const uint8_t first = pending_[0];
        // The first byte fixes the frame length, and the loop waits for more bytes until the whole
        // frame is there.
        std::size_t need = first == 'P'    ? 7
                           : first == 0x02 ? 1
                           : first == 'R'  ? 4
                           : first == 'W'  ? 22
                           : first == 'E'  ? 3
                                           : 1;
        if (pending_.size() < need) break;
        Bytes frame(pending_.begin(), pending_.begin() + static_cast<long>(need));
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(need));
        if (!present_) {
            // No radio on the cable: only the echo comes back.
            out.push_back({frame, 0});
            continue;
        }
        if (first == 'P' && Bytes(frame) == Bytes{'P', 'R', 'O', 'G', 'R', 'A', 'M'}) {
            ++programRequests_;
            sessionWrote_ = sessionRead_ = false;
            // A program request starts a new session, so the read and write flags used by the
            // fleet are cleared.
            Answer(frame, {'L', 'N', kAck}, false, out);
        } else if (first == 0x02) {
            Bytes id(16, 0x00);
            id[0] = 0x50;
            for (std::size_t i = 0; i < 7 && i < Model.size(); ++i)
                id[1 + i] = static_cast<uint8_t>(Model[i]);
            id[8] = static_cast<uint8_t>(BandCode);
            for (std::size_t i = 0; i < 4 && i < Version.size(); ++i)
                id[9 + i] = static_cast<uint8_t>(Version[i]);
            id[13] = FeatureBits;
            id[15] = kAck;
            Answer(frame, id, false, out);
        } else if (first == 'R') {
            const int address = (frame[1] << 8) | frame[2];
            if (address < 0x1300) sessionRead_ = true;
            if (address == faults.FailBlock) {
                // The count of drops is set only the first time, so with FailBlockTimes 2 the
                // first two reads of the block get only the echo and the third is answered.
                if (failBlockLeft_ < 0) failBlockLeft_ = faults.FailBlockTimes;
                if (failBlockLeft_ > 0) {
                    --failBlockLeft_;
                    out.push_back({frame, 0});
                    ++replies_;
                    continue;
                }
            }
            // Any address inside a block reads the whole 16-byte block, so 0x1234 reads from
            // 0x1230.
            const int base = address & 0x1FF0;
            std::array<uint8_t, 16> block{};
            std::copy(Memory.begin() + base, Memory.begin() + base + 16, block.begin());
            // The feature byte is one byte of the radio: its memory shows
            // what its identity reports.
            if (base == (kImageFeatures & 0x1FF0)) block[kImageFeatures & 0x0F] = FeatureBits;
            Answer(frame, DataFrameBytes(address, block.data()), true, out);
        } else if (first == 'W') {
            const int address = (frame[1] << 8) | frame[2];
            const bool valid =
                frame[3] == kBlockSize && frame[21] == kAck && FrameChecksum(frame.data(), 1, 19) == frame[20];
            // The reply about to go out is number replies_ + 1, which is the one ResendAt names.
            if (replies_ + 1 == faults.ResendAt || address == faults.ResendAlways || !valid) {
                Answer(frame, {kResend}, false, out);
            } else {
                if (address != faults.LoseWriteAt)
                    for (int i = 0; i < 16; ++i)
                        Memory[(address + i) & 0x1FFF] = frame[4 + i];
                ++writes_;
                sessionWrote_ = true;
                Answer(frame, {kAck}, false, out);
            }
        } else if (first == 'E' && frame == Bytes{'E', 'N', 'D'}) {
            ++ends_;
            // The dealer takes a radio off once it has been written.
            const bool done = plan_.AfterReadBack ? written_ && sessionRead_ : sessionWrote_;
            // The leave time is set only once, so later sessions do not push it back.
            if (fleet_ && !leaveAt_ && (done || LeaveAfterAnySession))
                leaveAt_ = Clock::now() + std::chrono::milliseconds(plan_.StayMs);
            written_ = written_ || sessionWrote_;
            if (faults.SilentAfterEnd) {
                out.push_back({frame, 0});
                ++replies_;
            } else {
                Answer(frame, {kAck}, false, out);
            }
        } else {
            // Not a frame this radio knows: the cable echoes the byte, the radio says nothing.
            out.push_back({Bytes{frame[0]}, 0});
            // Only the first byte is dropped: the rest goes back to be read again, so a
            // well-formed frame that starts one byte later is still found.
            if (need > 1) pending_.insert(pending_.begin(), frame.begin() + 1, frame.end());
        }
    }
    return out;
}

namespace {
// The simulator asks nobody: a message goes to stderr.
class Quiet : public Prompter {
  public:
    Answer Ask(const Message& m) override {
        // Prompts have no one to answer them, so each one is written out and dismissed with the
        // answer that DismissAnswer picks for its buttons.
        if (!m.Text.empty()) std::fprintf(stderr, "pzradio-sim: %s\n", m.Text.c_str());
        return DismissAnswer(m.buttons);
    }
};
} // namespace

bool LoadCodePlugFile(RadioSim& radio, const std::string& path) {
    Quiet quiet;
    Session s(quiet);
    // The only pair lists the program format against itself, so the version check passes for files
    // of that format.
    s.versions.VersionPairs = {{"V200", "V200"}};
    // The program starts with a new document of its first model, and keeps
    // that document's test frequencies when it opens a file.
    SetModelBand(s.doc, "PZ640", "245 - 245.9875 MHz");
    NewDocument(s);
    s.doc.DocPath = path;
    if (LoadDocumentFile(s) != LoadOutcome::Loaded) return false;
    RadioImage image;
    EncodeDocument(s, image);
    std::copy(image.begin(), image.end(), radio.Memory.begin());
    radio.Model = s.band().PlatformName;
    radio.BandCode = s.doc.CodePlug.ModelInfo.BandCode;
    return true;
}

} // namespace pz::sim
