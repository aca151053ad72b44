/*
 * Tests TransferController's reads, writes and radio-info requests against a simulated radio,
 * through a fake port and a fake timer, so no device or real time is involved. Each test sets
 * faults on the RadioSim or queues answers on the fixture's prompter, then drives a transfer to
 * its end with Read, Write or Pump. It then checks the messages shown, the frames the port
 * carried, the radio's memory and the session's document. SetUp encodes a small document of known
 * channels into the radio, so a read has something definite to find.
 */
#include <gtest/gtest.h>

#include "LinkHarness.h"
#include "TestSupport.h"
#include "app/Defaults.h"
#include "app/DocumentFile.h"
#include "channels/ChannelTable.h"
#include "codec/MessageIds.h"

using namespace pz;
using pz::test::FakePort;
using pz::test::FakeTimer;
using pz::test::Pump;

namespace {

struct TransferTest : ::testing::Test {
    pz::test::SessionFixture f{"245 - 245.9875 MHz"};
    sim::RadioSim radio;
    FakePort port{radio};
    FakeTimer timer;
    // Members are initialised in declaration order, so f, port and timer already exist when t is
    // built from them.
    TransferController t{f.s, port, timer};
    bool readDone = false;

    void SetUp() override {
        NewDocument(f.s);
        // The hook only raises a flag, so a failed or aborted read can be shown not to have
        // reached it.
        t.hooks.ReadSucceeded = [this] { readDone = true; };
        // The radio holds a document of its own: channels 1..3 and the VFO.
        pz::test::SessionFixture maker("245 - 245.9875 MHz");
        NewDocument(maker.s);
        // Channels 2 and 3 get frequencies; channel 2 also gets a tone and channel 3 an ID code,
        // which ReadTakesTheRadiosDocument looks for.
        for (int n = 2; n <= 3; ++n)
            SetChannelCell(maker.s, n, kColRxFreq, "245.1" + std::to_string(n));
        SetChannelCell(maker.s, 2, kColRxTone, "200");
        SetChannelCell(maker.s, 3, kColIdCode, "12345");
        RadioImage image;
        EncodeDocument(maker.s, image);
        // The image is copied over the start of the radio's memory, so Memory must be at least as
        // large as a RadioImage.
        std::copy(image.begin(), image.end(), radio.Memory.begin());
    }
    // BeginRead can fail before anything is sent, for example when the port will not open. Pump
    // then feeds the port's bytes and the timer's timeouts to t until the transfer stops, and
    // CompleteRead is called only after a successful run.
    bool Read() {
        if (!t.BeginRead()) return false;
        t.Run();
        Pump(t, port, timer);
        if (t.LastSucceeded()) t.CompleteRead();
        return t.LastSucceeded();
    }
    // A write has no completion step: the radio's memory is the result.
    bool Write() {
        if (!t.BeginWrite()) return false;
        t.Run();
        Pump(t, port, timer);
        return t.LastSucceeded();
    }
    // The messages shown, without the read and write confirmations.
    std::vector<int> Ids() {
        // Tests compare only outcome messages, so they need not list the confirmation each
        // transfer asks first.
        std::vector<int> ids;
        for (int id : f.prompter.Ids())
            if (id != kMsgConfirmRead && id != kMsgConfirmWrite) ids.push_back(id);
        return ids;
    }
};

} // namespace

TEST_F(TransferTest, ReadTakesTheRadiosDocument) {
    SetChannelCell(f.s, 50, kColRxFreq, "245.9");
    ASSERT_TRUE(Read());
    EXPECT_TRUE(readDone);
    EXPECT_EQ(f.prompter.Ids(), (std::vector<int>{kMsgConfirmRead, kMsgReadDone}));
    EXPECT_EQ(t.LastPercentage(), 100);
    auto& plug = f.s.doc.CodePlug;
    // Channel 50 existed only in the local document, so its absence shows that a read replaces the
    // document instead of merging into it.
    EXPECT_EQ(FindChannel(plug, 50), -1);
    ASSERT_GE(FindChannel(plug, 3), 0);
    EXPECT_EQ(FieldValue(plug.Channels[FindChannel(plug, 2)].RxFreq), "24511250");
    EXPECT_EQ(plug.Channels[FindChannel(plug, 2)].RxTone, 200);
    EXPECT_EQ(FieldValue(plug.Channels[FindChannel(plug, 3)].IdCode), "12345") << "the radio's ID codes are kept";
    EXPECT_TRUE(f.s.doc.DocUntitled);
    EXPECT_TRUE(HasUnsavedChanges(f.s));
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(TransferTest, WriteSendsEveryBlockAndTheRadioHoldsTheDocument) {
    SetChannelCell(f.s, 9, kColRxFreq, "245.6");
    ASSERT_TRUE(Write());
    EXPECT_EQ(Ids(), std::vector<int>{kMsgWriteDone});
    EXPECT_EQ(radio.WritesStored(), 304);
    EXPECT_EQ(radio.Memory[0x1050], 0x09);
    // Reading it back gives channel 9.
    NewDocument(f.s);
    // f's document was just cleared, so channel 9 can only have come back from the radio.
    ASSERT_TRUE(Read());
    EXPECT_GE(FindChannel(f.s.doc.CodePlug, 9), 0);
}

TEST_F(TransferTest, ASilentRadioAsksAfterSixOrFourHandshakes) {
    radio.faults.Silent = true;
    f.prompter.answers = {Answer::Ok, Answer::Cancel};
    EXPECT_FALSE(Read());
    EXPECT_EQ(port.Count('P'), 6);
    EXPECT_EQ(Ids(), std::vector<int>{kMsgLinkFailed});
    EXPECT_EQ(port.written.back(), (Bytes{'E', 'N', 'D'})) << "an abort sends END";

    // Both lists are cleared so that the counts and messages below cover only the write.
    port.written.clear();
    f.prompter.shown.clear();
    f.prompter.answers = {Answer::Ok, Answer::Cancel};
    EXPECT_FALSE(Write());
    EXPECT_EQ(port.Count('P'), 4);
}

TEST_F(TransferTest, MissingIdentityRestartsTheHandshakeTwice) {
    // Every frame that is exactly 0x02 is dropped before the radio sees it, so the identity never
    // arrives.
    port.dropIf = [](const Bytes& b) { return b == Bytes{0x02}; };
    f.prompter.answers = {Answer::Ok, Answer::Cancel};
    EXPECT_FALSE(Read());
    // Three of each means the first handshake plus two restarts.
    EXPECT_EQ(port.Count(0x02), 3);
    EXPECT_EQ(port.Count('P'), 3);
    EXPECT_EQ(Ids(), std::vector<int>{kMsgLinkFailed});
}

TEST_F(TransferTest, ABlockIsTriedFourTimes) {
    radio.faults.FailBlock = 0x0100;
    radio.faults.FailBlockTimes = 3;
    ASSERT_TRUE(Read()) << "three failures and a fourth try that succeeds";

    // Four failures: message 9008; OK restarts from address 0 at 0%.
    NewDocument(f.s);
    // Assigning a fresh simulator keeps the memory but resets the faults and counters left by the
    // first read.
    sim::RadioSim fresh;
    fresh.Memory = radio.Memory;
    radio = fresh;
    radio.faults.FailBlock = 0x0100;
    radio.faults.FailBlockTimes = 4;
    std::vector<int> progress;
    // The subscription is held in a named variable, and each TransferProgress event's number is
    // recorded.
    auto listening = f.s.changes.Subscribe([&](const ChangeEvent& e) {
        if (e.What == Change::TransferProgress) progress.push_back(e.Number);
    });
    f.prompter.shown.clear();
    f.prompter.answers = {Answer::Ok, Answer::Ok};
    ASSERT_TRUE(Read());
    EXPECT_EQ(Ids(), (std::vector<int>{kMsgLinkFailed, kMsgReadDone}));
    ASSERT_FALSE(progress.empty());
    EXPECT_NE(std::find(progress.begin(), progress.end(), 0), progress.end()) << "the restart shows 0%";
}

// The radio stops answering once END arrives, and the read still counts as done.
TEST_F(TransferTest, NoAckAfterEndIsNotAnError) {
    radio.faults.SilentAfterEnd = true;
    EXPECT_TRUE(Read());
    EXPECT_EQ(Ids(), std::vector<int>{kMsgReadDone});
}

// Another device chattering on the cable, a byte every 50 ms: after a
// repeated request the next frame waits for a quiet line, which never comes.
// The wait for quiet is bounded: the transfer goes on and ends, and the
// bytes read are the radio's.
TEST_F(TransferTest, ALineThatNeverFallsQuietDoesNotHoldTheTransferUp) {
    // A hand-driven clock: Start records a deadline ms past now, and Stop clears it to -1.
    struct ClockTimer : LinkTimer {
        int now = 0, deadline = -1;
        void Start(int ms) override { deadline = now + ms; }
        void Stop() override { deadline = -1; }
    } clock;
    TransferController chatty(f.s, port, clock);
    // No Read helper is used here, so the hook applies the read itself.
    chatty.hooks.ReadSucceeded = [&] { chatty.CompleteRead(); };
    radio.faults.FailBlock = 0x0100; // its first reply is lost: it is asked for again
    radio.faults.FailBlockTimes = 1;
    ASSERT_TRUE(chatty.BeginRead());
    chatty.Run();
    const uint8_t noise = 0x55;
    int nextNoise = 50;
    // Each pass delivers at most one event, and 600000 ms is ten simulated minutes.
    while (chatty.Active() && clock.now < 600000) {
        // The radio's pending reply is delivered first, without advancing the clock.
        if (!port.pending.empty()) {
            Bytes chunk(port.pending.begin(), port.pending.end());
            port.pending.clear();
            chatty.OnBytes(chunk.data(), chunk.size());
        } else if (clock.deadline >= 0 && clock.deadline <= nextNoise) {
            clock.now = clock.deadline;
            chatty.OnWaitTimeout();
        } else {
            clock.now = nextNoise;
            nextNoise += 50;
            chatty.OnBytes(&noise, 1);
        }
    }
    ASSERT_FALSE(chatty.Active()) << "still waiting for a quiet line after ten minutes";
    // The quiet wait is capped at kSettleMostWaits periods of kSettleMs, so the whole read stays
    // under this sum.
    EXPECT_LE(clock.now, 150 + kSettleMostWaits * kSettleMs + 150) << "one lost reply, then a bounded wait";
    EXPECT_TRUE(chatty.LastSucceeded());
    EXPECT_EQ(FieldValue(f.s.doc.CodePlug.Channels[FindChannel(f.s.doc.CodePlug, 2)].RxFreq), "24511250");
}

TEST_F(TransferTest, FeatureBitsRefuseAWrite) {
    // Either feature bit stops the write before any block is stored, each with its own message.
    for (auto [bits, message] : {std::pair{0x08, kMsgWriteProtected}, std::pair{0x04, kMsgWriteRefused}}) {
        radio.FeatureBits = static_cast<uint8_t>(bits);
        f.prompter.shown.clear();
        EXPECT_FALSE(Write());
        EXPECT_EQ(Ids(), std::vector<int>{message});
        EXPECT_EQ(radio.WritesStored(), 0);
    }
}

TEST_F(TransferTest, Compatibility) {
    // A read passes for the other platform, a write does not.
    radio.Model = "PZ640K";
    EXPECT_TRUE(Read());
    NewDocument(f.s);
    f.s.band().PlatformName = "PZ640";
    f.prompter.shown.clear();
    EXPECT_FALSE(Write());
    EXPECT_EQ(Ids(), std::vector<int>{kMsgModelMismatch});

    // The same band group asks; another group refuses.
    radio.Model = "PZ640";
    // Only the band code changes here, and the model matches the document's platform. Ok answers
    // the write's confirmation and Cancel answers the band question.
    radio.BandCode = 25;
    f.prompter.shown.clear();
    f.prompter.answers = {Answer::Ok, Answer::Cancel};
    EXPECT_FALSE(Write());
    EXPECT_EQ(Ids(), std::vector<int>{kMsgBandDiffers});
    radio.BandCode = 0;
    f.prompter.shown.clear();
    EXPECT_FALSE(Write());
    EXPECT_EQ(Ids(), std::vector<int>{kMsgBandUnusable});

    // Another firmware version asks the version question.
    radio.BandCode = 24;
    // The two messages shown are the confirmation and the version question, which names the
    // version as V3.00.
    radio.Version = "V300";
    f.prompter.shown.clear();
    EXPECT_FALSE(Read());
    ASSERT_EQ(f.prompter.shown.size(), 2u);
    EXPECT_NE(f.prompter.shown[1].Text.find("V3.00"), std::string::npos);
    radio.Version = "V230";
    EXPECT_TRUE(Read()) << "V230 is read as V200";
}

// The hook stands in for the password dialog: it counts each call and stores whatever typed holds
// at that moment.
TEST_F(TransferTest, ProgrammingPassword) {
    radio.SetPassword("1234");
    int asked = 0;
    std::string typed = "9999";
    t.hooks.AskPassword = [&] {
        ++asked;
        f.s.transfer.EnteredPassword = typed;
        return true;
    };
    const CodePlugRecord before = f.s.doc.CodePlug;
    EXPECT_FALSE(Read());
    EXPECT_EQ(f.prompter.shown.back().Text, "PassWord Failure!");
    EXPECT_TRUE(f.s.doc.CodePlug == before);

    typed = "1234";
    EXPECT_TRUE(Read());
    EXPECT_EQ(asked, 2);
    // EnteredPassword still holds the right password, so the hook is not called again.
    EXPECT_TRUE(Read()) << "the password is kept for the run";
    EXPECT_EQ(asked, 2);

    // With no stored password, the hook is consulted and refuses, which cancels the read.
    f.s.transfer.EnteredPassword.clear();
    t.hooks.AskPassword = [] { return false; };
    f.prompter.shown.clear();
    EXPECT_FALSE(Read());
    EXPECT_TRUE(Ids().empty()) << "cancel ends without a message";
}

// The radio asks for one frame again, so 305 W frames carry 304 stored blocks.
TEST_F(TransferTest, ResendRequestRepeatsTheFrame) {
    radio.faults.ResendAt = 10;
    EXPECT_TRUE(Write());
    EXPECT_EQ(radio.WritesStored(), 304);
    EXPECT_EQ(port.Count('W'), 305);
}

TEST_F(TransferTest, ARadioThatAsksForABlockForeverFailsTheWrite) {
    radio.faults.ResendAlways = 0x0200;
    // Ok confirms the write, the second Ok restarts after the first failure, and Cancel gives up
    // after the second.
    f.prompter.answers = {Answer::Ok, Answer::Ok, Answer::Cancel}; // write; one restart, then given up
    EXPECT_FALSE(Write());
    EXPECT_EQ(Ids(), (std::vector<int>{kMsgLinkFailed, kMsgLinkFailed}));
    // Frames that begin W 0x02 0x00 carry the block at address 0x0200.
    int copies = 0;
    for (const auto& w : port.written)
        if (w.size() > 2 && w[0] == 'W' && w[1] == 0x02 && w[2] == 0x00) ++copies;
    EXPECT_EQ(copies, 2 * (1 + kResendTries)) << "each run sends the block and its resends, then fails";
    EXPECT_EQ(radio.EndsReceived(), 1);
    EXPECT_EQ(t.RadioState(), RadioLeft::PartlyWritten);
    EXPECT_FALSE(port.IsOpen());

    // A radio that asks as often as the limit allows is written completely.
    radio = sim::RadioSim{};
    f.prompter.shown.clear();
    int asked = 0;
    radio.faults.ResendAlways = 0x0200;
    // Nothing is dropped; the hook only counts copies of that block. Because the count is
    // post-incremented, the radio stops asking on copy kResendTries+1, the last one the limit
    // allows.
    port.dropIf = [&](const Bytes& w) {
        if (w.size() > 2 && w[0] == 'W' && w[1] == 0x02 && w[2] == 0x00 && asked++ == kResendTries)
            radio.faults.ResendAlways = -1;
        return false;
    };
    EXPECT_TRUE(Write());
    EXPECT_EQ(radio.WritesStored(), 304);
    EXPECT_EQ(t.RadioState(), RadioLeft::Written);
}

TEST_F(TransferTest, AnInterruptEndsTheTransferAsAnAbortDoes) {
    ASSERT_TRUE(t.BeginWrite());
    t.Run();
    EXPECT_EQ(t.RadioState(), RadioLeft::Unchanged);
    // The test delivers bytes by hand, with no timer, until 20 blocks are stored, so the interrupt
    // lands mid-write.
    while (t.Active() && radio.WritesStored() < 20) {
        ASSERT_FALSE(port.pending.empty());
        Bytes chunk(port.pending.begin(), port.pending.end());
        port.pending.clear();
        t.OnBytes(chunk.data(), chunk.size());
    }
    t.Interrupt();
    EXPECT_FALSE(t.Active());
    EXPECT_TRUE(t.Interrupted());
    EXPECT_FALSE(t.LastSucceeded());
    EXPECT_EQ(radio.EndsReceived(), 1);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(t.RadioState(), RadioLeft::PartlyWritten);
    EXPECT_TRUE(Ids().empty()) << "an interrupt shows no message";

    // The next transfer starts afresh.
    EXPECT_TRUE(Read());
    // Interrupted and RadioState are reset when the next transfer begins.
    EXPECT_FALSE(t.Interrupted());
    EXPECT_EQ(t.RadioState(), RadioLeft::Unchanged);
}

// Every try of block 0x0500 fails, and Cancel gives up after the failure message.
TEST_F(TransferTest, AnAbortedReadLeavesTheDocumentAlone) {
    SetChannelCell(f.s, 60, kColRxFreq, "245.7");
    const CodePlugRecord before = f.s.doc.CodePlug;
    radio.faults.FailBlock = 0x0500;
    radio.faults.FailBlockTimes = 100;
    f.prompter.answers = {Answer::Ok, Answer::Cancel};
    EXPECT_FALSE(Read());
    EXPECT_FALSE(readDone);
    EXPECT_TRUE(f.s.doc.CodePlug == before);
}

// A refused open fails BeginRead itself, and the port's error text appears in the message.
TEST_F(TransferTest, PortThatWillNotOpen) {
    port.refuse = true;
    EXPECT_FALSE(t.BeginRead());
    ASSERT_EQ(Ids(), std::vector<int>{kMsgPortError});
    EXPECT_NE(f.prompter.shown[0].Text.find("permission denied"), std::string::npos);
    EXPECT_FALSE(t.Active());
}

// BeginInfo is pumped without Run, and the prompter shows nothing on success, so info asks for no
// confirmation.
TEST_F(TransferTest, RadioInformation) {
    bool shown = false;
    t.hooks.ShowRadioInfo = [&] { shown = true; };
    ASSERT_TRUE(t.BeginInfo());
    Pump(t, port, timer);
    EXPECT_TRUE(shown);
    EXPECT_EQ(FieldValue(f.s.doc.Info.SerialNo), "SIM0000001");
    EXPECT_EQ(f.s.doc.Info.AreaCode, "0595");
    EXPECT_TRUE(f.prompter.shown.empty());
    EXPECT_EQ(t.Identity().RadioModel, "PZ640") << "the identity the radio sent is kept";
    EXPECT_EQ(t.Identity().RadioBandCode, 24);

    // A silent radio: Retry and Cancel.
    radio.faults.Silent = true;
    // Retry answers the first failure and Cancel the second, so exactly two failure messages
    // appear.
    f.prompter.answers = {Answer::Retry, Answer::Cancel};
    shown = false;
    ASSERT_TRUE(t.BeginInfo());
    Pump(t, port, timer);
    EXPECT_FALSE(shown);
    EXPECT_EQ(Ids(), (std::vector<int>{kMsgLinkFailed, kMsgLinkFailed}));
    EXPECT_EQ(f.prompter.shown[0].buttons, Buttons::RetryCancel);

    // The block of the serial number fails once: Retry asks for it again.
    radio.faults = {};
    radio.faults.FailBlock = 0x1430;
    radio.faults.FailBlockTimes = 1;
    f.prompter.shown.clear();
    f.prompter.answers = {Answer::Retry};
    // The serial number is cleared, so seeing it again proves it was fetched after the retry.
    SetField(f.s.doc.Info.SerialNo, "");
    ASSERT_TRUE(t.BeginInfo());
    Pump(t, port, timer);
    EXPECT_TRUE(shown);
    EXPECT_EQ(Ids(), std::vector<int>{kMsgLinkFailed});
    EXPECT_EQ(FieldValue(f.s.doc.Info.SerialNo), "SIM0000001");
}
