/*
 * Checks the frame layer of the radio link: the request builders and the reply lengths they
 * announce, RecogniseReply's sorting of a received buffer, and ReplyAssembler, which Expect tells
 * what was sent and which then takes bytes through Add until it can return one whole reply that
 * starts at the echo of that frame. Expected replies are built as the wire carries them, with the
 * radio's answer after the echoed request. The last test covers PortTable, which maps port numbers
 * to device paths from the ini entries and the system's ports.
 */
#include <gtest/gtest.h>

#include "link/Frames.h"

using namespace pz;

namespace {
// The radio echoes the sent bytes first, so a received exchange is the request's bytes followed by
// the answer.
Bytes Echoed(const SentFrame& f, const Bytes& reply) {
    Bytes b = f.Data;
    b.insert(b.end(), reply.begin(), reply.end());
    return b;
}
// Builds a data frame for one 16-byte block whose bytes all equal fill; the test below reads the
// data at frame.data() + 4, after a 4-byte header.
Bytes Block(int address, uint8_t fill) {
    uint8_t data[16];
    std::fill(data, data + 16, fill);
    return DataFrameBytes(address, data);
}
} // namespace

TEST(Frames, LayoutAndChecksum) {
    EXPECT_EQ(ProgramRequest().Data, (Bytes{'P', 'R', 'O', 'G', 'R', 'A', 'M'}));
    EXPECT_EQ(ProgramRequest().ExpectedReplyLength, 10);
    EXPECT_EQ(IdentityRequest().ExpectedReplyLength, 17);
    // The read request is 0x52, then the address's high and low byte (0x14, 0x20), then 0x10,
    // which equals the 16 data bytes of a block.
    EXPECT_EQ(ReadRequest(0x1420).Data, (Bytes{0x52, 0x14, 0x20, 0x10}));
    // 26 is the 4-byte echo plus a 22-byte data frame, whose last two bytes sit at indexes 20 and
    // 21 below.
    EXPECT_EQ(ReadRequest(0).ExpectedReplyLength, 26);
    EXPECT_EQ(EndRequest().ExpectedReplyLength, 4);
    // With sixteen 0xFF bytes at address 0, the checksum byte comes out as 0x00 and the frame
    // closes with 0x06.
    Bytes frame = Block(0x0000, 0xFF);
    EXPECT_EQ(frame[20], 0x00);
    EXPECT_EQ(frame[21], 0x06);
    // A write is answered by its 22-byte echo plus one answer byte: 22 + 1 = 23.
    EXPECT_EQ(WriteFrame(0x12F0, frame.data() + 4).ExpectedReplyLength, 23);
}

TEST(Frames, Recognisers) {
    const SentFrame program = ProgramRequest(), read = ReadRequest(0x0100), end = EndRequest();
    struct Case {
        const char* name;
        Bytes buffer;
        const SentFrame* sent;
        bool atPassword;
        ReplyKind kind;
    } cases[] = {
        {"ProgramAck", Echoed(program, {'L', 'N', 0x06}), &program, false, ReplyKind::ProgramAck},
        {"data", Echoed(read, Block(0x0100, 7)), &read, false, ReplyKind::DataFrame},
        {"other address", Echoed(read, Block(0x0110, 7)), &read, false, ReplyKind::None},
        {"ack", Echoed(end, {0x06}), &end, false, ReplyKind::Ack},
        {"resend", Echoed(end, {0x0A}), &end, false, ReplyKind::Resend},
        {"test data", Echoed(read, Block(0x1FF0, 1)), &read, false, ReplyKind::TestData},
        {"password at its step", Echoed(read, Block(0x1420, 1)), &read, true, ReplyKind::PasswordBlock},
        {"password elsewhere", Echoed(read, Block(0x1420, 1)), &read, false, ReplyKind::None},
    };
    // A data frame counts only when its address matches the request, and the block at 0x1420 is a
    // password block only when the caller says the transfer is at that step; otherwise both give
    // None.
    for (const auto& c : cases)
        EXPECT_EQ(RecogniseReply(c.buffer, *c.sent, c.atPassword), c.kind) << c.name;

    Bytes bad = Echoed(read, Block(0x0100, 7));
    // The byte before the closing one is the checksum, so raising it by one must make the frame
    // unrecognised.
    bad[bad.size() - 2] += 1;
    EXPECT_EQ(RecogniseReply(bad, read, false), ReplyKind::None) << "checksum off by one";
    // "PROGRAM" + 0x06 never makes a whole reply: the handshake waits for 10 bytes.
    ReplyAssembler a;
    a.Expect(program);
    Bytes shortAck = Echoed(program, {0x06});
    EXPECT_FALSE(a.Add(shortAck.data(), shortAck.size()));
}

TEST(Frames, AssemblyCutsAndJoins) {
    const SentFrame read = ReadRequest(0x0100);
    ReplyAssembler a;
    a.Expect(read);
    Bytes full = Echoed(read, Block(0x0100, 3));
    // The assembler cuts the reply at the expected 26 bytes, so RecogniseReply never sees this
    // extra byte.
    full.push_back(0x99); // one extra trailing byte
    auto reply = a.Add(full.data(), full.size());
    ASSERT_TRUE(reply);
    EXPECT_EQ(RecogniseReply(*reply, read, false), ReplyKind::DataFrame);

    // Expect starts a new exchange, so nothing is left over from the reply above; 25 of the 26
    // bytes must not be enough.
    a.Expect(read);
    EXPECT_FALSE(a.Add(full.data(), 25)) << "a short reply waits";

    const SentFrame id = IdentityRequest();
    // The identity request echoes as one byte, so the 16 answer bytes make the 17 announced; they
    // arrive in pieces of 1, 9 and 7.
    Bytes identity = Echoed(id, {0x50, 'A', 'B', 'C', 0, 0, 0, 0, 24, 'V', '2', '3', '0', 0x0C, 0, 0x06});
    a.Expect(id);
    EXPECT_FALSE(a.Add(identity.data(), 1));
    EXPECT_FALSE(a.Add(identity.data() + 1, 9));
    auto whole = a.Add(identity.data() + 10, 7);
    ASSERT_TRUE(whole);
    EXPECT_EQ(RecogniseReply(*whole, id, false), ReplyKind::Identity);
    // With the one-byte echo at index 0, the model text starts at index 2, the band code is index
    // 9, the version bytes are 10 to 13 and the feature bits are 14; version bytes '2', '3', '0'
    // parse as V200, and setting index 13 to '1' gives V231.
    RadioIdentity parsed = ParseIdentity(*whole, 1);
    EXPECT_EQ(parsed.RadioModel, "ABC");
    EXPECT_EQ(parsed.RadioBandCode, 24);
    EXPECT_EQ(parsed.RadioVersion, "V200");
    EXPECT_EQ(parsed.RadioFeatureBits, 0x0C);
    (*whole)[13] = '1';
    EXPECT_EQ(ParseIdentity(*whole, 1).RadioVersion, "V231");
}

TEST(Frames, AssemblySyncsOnTheEcho) {
    // A late Ack of the previous block lands in front of the next frame's
    // echo: it is dropped, and the echo's own closing 0x06 is no answer.
    uint8_t data[16] = {1, 2, 3};
    const SentFrame write = WriteFrame(0x0120, data);
    ReplyAssembler a;
    a.Expect(write);
    Bytes wire = {kAck};
    wire.insert(wire.end(), write.Data.begin(), write.Data.end());
    EXPECT_FALSE(a.Add(wire.data(), wire.size())) << "the echo alone is no reply";
    // This single byte completes the 23 bytes a write reply needs, after the stray leading byte
    // was skipped.
    auto reply = a.Add(&kResend, 1);
    ASSERT_TRUE(reply);
    EXPECT_EQ(RecogniseReply(*reply, write, false), ReplyKind::Resend);

    // Foreign, doubled and split bytes before and inside the echo.
    const SentFrame read = ReadRequest(0x0100);
    const Bytes answer = Echoed(read, Block(0x0100, 3));
    // The prefix holds a false start (0x52, 0x01, then a byte that breaks the echo) and doubled
    // 0x52 bytes, so the search for the echo must restart inside the noise.
    Bytes noisy = {0x52, 0x01, 0x06, 0x52, 0x52};
    noisy.insert(noisy.end(), answer.begin(), answer.end());
    // Pieces of one byte, three bytes and the whole buffer must all give the same reply, so a
    // partial echo match has to survive between Add calls.
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, noisy.size()}) {
        SCOPED_TRACE(piece);
        a.Expect(read);
        std::optional<Bytes> got;
        for (std::size_t i = 0; i < noisy.size() && !got; i += piece)
            got = a.Add(noisy.data() + i, std::min(piece, noisy.size() - i));
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, answer);
    }
    // Bytes that never hold the echo never make a reply.
    a.Expect(read);
    // None of these bytes is 0x52, the first byte of the read echo, so the echo never starts.
    Bytes junk(200, 0x06);
    EXPECT_FALSE(a.Add(junk.data(), junk.size()));
}

#include "link/PortTable.h"
#include "session/IniFile.h"

TEST(PortTable, EntriesFirstThenTheSystemsPortsUsbFirst) {
    IniFile ini = IniFile::Parse("[ports]\nCOM2=/dev/pts/7\nCOM4=/dev/gone\n");
    std::vector<SystemPort> system = {{"/dev/ttyS0", false}, {"/dev/ttyUSB0", true}, {"/dev/pts/7", false}};
    // Ini entries keep their numbers; the system's ports not already named fill the free numbers
    // in order with the USB port first, so ttyUSB0 takes 1, ttyS0 takes 3 and /dev/pts/7 is not
    // listed twice.
    PortTable t = PortTable::Build(ini, system, [](const std::string& d) { return d == "/dev/pts/7"; });
    EXPECT_EQ(t.DeviceFor(1), "/dev/ttyUSB0");
    EXPECT_EQ(t.DeviceFor(2), "/dev/pts/7");
    EXPECT_EQ(t.DeviceFor(3), "/dev/ttyS0");
    // The existence callback does not remove an entry: /dev/gone keeps COM4 and shows as absent in
    // Present, which these checks index from zero.
    EXPECT_EQ(t.DeviceFor(4), "/dev/gone");
    EXPECT_FALSE(t.Present[3]);
    EXPECT_TRUE(t.Present[1]);
    // Numbers past the filled ones, including 17, give an empty device.
    EXPECT_EQ(t.DeviceFor(5), "");
    EXPECT_EQ(t.DeviceFor(17), "");
}
