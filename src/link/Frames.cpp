/*
 * Builds each request frame together with the length of the echo plus answer it should bring back,
 * recognises an assembled reply by its shape, and pulls the data and identity fields out of it. A
 * caller passes the SentFrame to ReplyAssembler::Expect and feeds received bytes to Add until a
 * whole reply comes back. It then hands that reply, with the same SentFrame, to RecogniseReply
 * and, for data-carrying kinds, to ReplyData. Data frames, sent or received, are 0x57, the address
 * high byte then low byte, the count 16, sixteen data bytes, a checksum and a closing ACK.
 */
#include "link/Frames.h"

#include <algorithm>

#include "codec/TextHelpers.h"

namespace pz {

namespace {
// The expected length counts the echo too. A read request is 4 bytes and its answer is a 22-byte
// data frame, so 26 bytes are awaited.
SentFrame Make(FrameKind kind, Bytes data, int replyLength, int address = -1) {
    SentFrame f;
    f.Kind = kind;
    f.Data = std::move(data);
    f.ExpectedReplyLength = static_cast<int>(f.Data.size()) + replyLength;
    f.Address = address;
    return f;
}
} // namespace

SentFrame ProgramRequest() {
    return Make(FrameKind::Program, {'P', 'R', 'O', 'G', 'R', 'A', 'M'}, 3);
}
SentFrame IdentityRequest() {
    return Make(FrameKind::Identity, {0x02}, 16);
}
// Address 0x1230 gives the frame 52 12 30 10.
SentFrame ReadRequest(int address) {
    return Make(FrameKind::Read,
                {0x52, static_cast<uint8_t>((address >> 8) & 0xFF), static_cast<uint8_t>(address & 0xFF), kBlockSize},
                22, address);
}
SentFrame WriteFrame(int address, const uint8_t* data16) {
    return Make(FrameKind::Write, DataFrameBytes(address, data16), 1, address);
}
SentFrame EndRequest() {
    return Make(FrameKind::End, {'E', 'N', 'D'}, 1);
}

uint8_t FrameChecksum(const uint8_t* bytes, int first, int last) {
    unsigned sum = 0;
    for (int i = first; i <= last; ++i)
        sum += bytes[i];
    return static_cast<uint8_t>(sum & 0xFF);
}

Bytes DataFrameBytes(int address, const uint8_t* data16) {
    Bytes f(22);
    f[0] = 0x57;
    f[1] = static_cast<uint8_t>((address >> 8) & 0xFF);
    f[2] = static_cast<uint8_t>(address & 0xFF);
    f[3] = kBlockSize;
    for (int i = 0; i < kBlockSize; ++i)
        f[4 + i] = data16[i];
    // The checksum covers the address, the count and the data (offsets 1..19), but not the 0x57
    // lead byte.
    f[20] = FrameChecksum(f.data(), 1, 19);
    f[21] = kAck;
    return f;
}

const char* ReplyName(ReplyKind kind) {
    switch (kind) {
    case ReplyKind::Ack:
        return "Ack";
    case ReplyKind::Resend:
        return "ResendRequest";
    case ReplyKind::ProgramAck:
        return "ProgramAck";
    case ReplyKind::Identity:
        return "IdentityReply";
    case ReplyKind::TestData:
        return "TestData";
    case ReplyKind::PasswordBlock:
        return "PasswordBlock";
    case ReplyKind::DataFrame:
        return "DataFrame";
    default:
        return "None";
    }
}

namespace {

// Checks for a whole data frame right after the echo: exactly 22 bytes with nothing after them. A
// given address must match, and the recorded count must be 16.
bool DataFrameAt(const Bytes& r, std::size_t echo, std::optional<int> address) {
    if (r.size() < echo + 22) return false;
    const uint8_t* f = r.data() + echo;
    if (f[0] != 0x57) return false;
    const int got = (f[1] << 8) | f[2];
    if (address && got != *address) return false;
    if (f[3] != kBlockSize) return false;
    if (r.size() != echo + f[3] + 6) return false;
    if (r.back() != kAck) return false;
    // The sum runs from offset 1 to the third-last byte of the buffer.
    return FrameChecksum(r.data(), static_cast<int>(echo) + 1, static_cast<int>(r.size()) - 3) == r[r.size() - 2];
}

} // namespace

ReplyKind RecogniseReply(const Bytes& r, const SentFrame& sent, bool atPasswordStep) {
    const std::size_t echo = sent.Data.size();
    // The order matters. One byte after the echo is a plain answer. Test data is tried before the
    // password block and before the data frame at the sent address, so a read of the test-data
    // address is recognised as TestData, not DataFrame.
    if (r.size() == echo + 1 && r[echo] == kAck) return ReplyKind::Ack;
    if (r.size() == echo + 1 && r[echo] == kResend) return ReplyKind::Resend;
    if (r.size() == echo + 3 && r[echo] == 'L' && r[echo + 1] == 'N' && r[echo + 2] == kAck)
        return ReplyKind::ProgramAck;
    if (r.size() == echo + 16 && r[echo] == 0x50 && r.back() == kAck) return ReplyKind::Identity;
    if (DataFrameAt(r, echo, kTestDataAddress)) return ReplyKind::TestData;
    if (atPasswordStep && DataFrameAt(r, echo, kPasswordBlockAddress)) return ReplyKind::PasswordBlock;
    // Only reads and writes carry an address, so for the other frames no reply is recognised as
    // DataFrame.
    if (sent.Address >= 0 && DataFrameAt(r, echo, sent.Address)) return ReplyKind::DataFrame;
    return ReplyKind::None;
}

const uint8_t* ReplyData(const Bytes& reply, const SentFrame& sent) {
    // Skips the echo and the frame's four header bytes (0x57, the two address bytes and the
    // count).
    return reply.data() + sent.Data.size() + 4;
}

RadioIdentity ParseIdentity(const Bytes& reply, int echoLength) {
    RadioIdentity id;
    // In a reply recognised as Identity, the first byte after the echo is 0x50 and the last is the
    // ACK. The fields lie between them: the model in bytes 1..7, the band code in byte 8, the
    // version in bytes 9..12 and the feature bits in byte 13. Each text ends early at a zero byte.
    const uint8_t* b = reply.data() + echoLength;
    for (int i = 0; i < 16; ++i)
        id.Raw[i] = b[i];
    std::string model;
    for (int i = 1; i <= 7 && b[i] != 0; ++i)
        model += static_cast<char>(b[i]);
    id.RadioModel = TrimField(model);
    id.RadioBandCode = b[8];
    std::string version;
    for (int i = 9; i <= 12 && b[i] != 0; ++i)
        version += static_cast<char>(b[i]);
    // A radio reporting V230 is treated as V200.
    id.RadioVersion = version == "V230" ? "V200" : version;
    id.RadioFeatureBits = b[13];
    return id;
}

void ReplyAssembler::Expect(const SentFrame& frame) {
    echo_ = frame.Data;
    expected_ = frame.ExpectedReplyLength;
    buffer_.clear();
    // With no echo to wait for, the reply starts with the first byte received.
    synced_ = echo_.empty();
}

void ReplyAssembler::SyncToEcho() {
    if (synced_) return;
    const std::size_t n = echo_.size();
    // The whole echo somewhere in the buffer: what lies before it goes.
    auto at = std::search(buffer_.begin(), buffer_.end(), echo_.begin(), echo_.end());
    if (at != buffer_.end()) {
        buffer_.erase(buffer_.begin(), at);
        synced_ = true;
        return;
    }
    // Otherwise keep only the longest tail that may still grow into the echo.
    std::size_t keep = std::min(buffer_.size(), n - 1);
    for (; keep > 0; --keep)
        if (std::equal(buffer_.end() - static_cast<long>(keep), buffer_.end(), echo_.begin())) break;
    buffer_.erase(buffer_.begin(), buffer_.end() - static_cast<long>(keep));
}

std::optional<Bytes> ReplyAssembler::Add(const uint8_t* data, std::size_t size) {
    // Nothing is awaited before Expect or after a reply has been delivered, so bytes arriving then
    // are dropped.
    if (expected_ <= 0) return std::nullopt;
    buffer_.insert(buffer_.end(), data, data + size);
    SyncToEcho();
    if (!synced_ || static_cast<int>(buffer_.size()) < expected_) return std::nullopt;
    Bytes reply(buffer_.begin(), buffer_.begin() + expected_);
    buffer_.clear();
    // Zeroing expected_ ends the wait, so late bytes are ignored until the next Expect.
    expected_ = 0;
    return reply;
}

} // namespace pz
