// The byte-level protocol on the programming cable: the frames the program
// sends, the replies it recognises, the block checksum, and the assembly of
// received bytes into one reply. The cable echoes every byte it receives, so
// each reply starts with a copy of the frame just sent.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/MemoryMap.h"

namespace pz {

using Bytes = std::vector<uint8_t>;

inline constexpr int kBlockSize = 16;
inline constexpr uint8_t kAck = 0x06;
inline constexpr uint8_t kResend = 0x0A;

enum class FrameKind { Program, Identity, Read, Write, End };

struct SentFrame {
    FrameKind Kind = FrameKind::Program;
    Bytes Data;
    int ExpectedReplyLength = 0; // echo plus reply
    int Address = -1;            // for Read and Write
};

SentFrame ProgramRequest();
SentFrame IdentityRequest();
SentFrame ReadRequest(int address);
// A WriteFrame (a DataFrame built by the program) from 16 data bytes.
SentFrame WriteFrame(int address, const uint8_t* data16);
SentFrame EndRequest();

// Sum of the bytes at offsets first..last (inclusive), modulo 256.
uint8_t FrameChecksum(const uint8_t* bytes, int first, int last);
Bytes DataFrameBytes(int address, const uint8_t* data16);

enum class ReplyKind { None, Ack, Resend, ProgramAck, Identity, TestData, PasswordBlock, DataFrame };
const char* ReplyName(ReplyKind kind);

// Tries the recognisers in their fixed order on an assembled reply. The
// password block counts only while the transfer is at its password step.
ReplyKind RecogniseReply(const Bytes& reply, const SentFrame& sent, bool atPasswordStep);

// The 16 data bytes of a recognised data-carrying reply.
const uint8_t* ReplyData(const Bytes& reply, const SentFrame& sent);

struct RadioIdentity {
    std::string RadioModel;
    int RadioBandCode = 0;
    std::string RadioVersion;
    uint8_t RadioFeatureBits = 0;
    std::array<uint8_t, 16> Raw{}; // the 16 reply bytes after the echo
};
RadioIdentity ParseIdentity(const Bytes& reply, int echoLength);

// Collects received bytes into one reply: the echo of the frame just sent,
// then the radio's answer. The echo is the exact frame, so it is matched
// byte for byte: bytes in front of it (a late answer to an earlier frame)
// are dropped, and nothing counts as an answer that does not come after it.
// Bytes beyond the expected length are dropped with the reply.
class ReplyAssembler {
  public:
    void Expect(const SentFrame& frame);
    // Adds received bytes; returns echo plus answer once there is a whole one.
    std::optional<Bytes> Add(const uint8_t* data, std::size_t size);
    void Reset() { buffer_.clear(); }

  private:
    // Drops what cannot be the start of the echo.
    void SyncToEcho();
    Bytes echo_;
    Bytes buffer_;
    int expected_ = 0;
    bool synced_ = false;
};

} // namespace pz
