// One radio operation from the user's command to its end: a read into the
// document, a write of the document, or a read of the radio's information
// area. A step machine driven by received bytes and reply time-outs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "codeplug/Document.h"
#include "link/Frames.h"
#include "link/ImageCompare.h"
#include "link/LinkPort.h"
#include "link/MemoryMap.h"

namespace pz {

class Session;

enum TransferKindValue { kTransferIdle = 0, kTransferRead = 1, kTransferWrite = 2, kTransferInfo = 3 };
inline constexpr int kReplyTimeoutMs = 150;
// After a frame had to be sent again on a time-out, the radio may still
// answer the first copy. The next frame waits until the line has been quiet
// this long, and what arrives meanwhile is dropped, so that no answer can be
// taken for the next frame's.
inline constexpr int kSettleMs = 150;
// A line that is still not quiet after this many such waits is not settling
// (another device chatters on the cable): the frame then goes anyway, and its
// own reply time-out and repeats decide, so that the transfer comes to an end.
inline constexpr int kSettleMostWaits = 5;
// The steps of a transfer, by the numbers the radio's own software used. A
// radio-information read asks for the identity at step 3 and reads at step 5.
enum TransferStepValue : int {
    kStepIdle = 0,
    kStepHandshake = 1,
    kStepIdentity = 2,
    kStepPassword = 3,
    kStepWriteBlocks = 4,
    kStepReadBlocks = 5,
    kEndStep = 69,
};
inline constexpr int kStepInfoIdentity = 3;
inline constexpr int kStepInfoBlocks = 5;
// How often each request is repeated before the user is asked.
inline constexpr int kHandshakeTriesRead = 5;
inline constexpr int kHandshakeTriesWrite = 3;
inline constexpr int kHandshakeTriesInfo = 3;
inline constexpr int kIdentityTries = 3;
inline constexpr int kPasswordTries = 3;
inline constexpr int kBlockTries = 3;
// How often one block is sent again because the radio asked for it (0x0A)
// before the write counts as failed, as a block without an answer does.
inline constexpr int kResendTries = 8;
inline constexpr const char* kPasswordFailureText = "PassWord Failure!";

// What a transfer has left in the radio.
enum class RadioLeft {
    Unchanged,     // nothing was written: a read, or a write stopped before its first block
    PartlyWritten, // a write that ended before its last block was acknowledged
    Written,       // a write that completed
};

struct TransferHooks {
    // The password dialog: true when OK was pressed (the entered password
    // in the session is then the new one).
    std::function<bool()> AskPassword;
    // A read succeeded: the caller completes it (CompleteRead) when it is ready.
    std::function<void()> ReadSucceeded;
    std::function<void()> ShowRadioInfo;
    // Another program version takes over (the version question was answered Yes).
    std::function<void(const std::string& tag)> SwitchVersion;
};

class TransferController {
  public:
    TransferController(Session& s, LinkPort& port, LinkTimer& timer);

    TransferHooks hooks;

    // The three commands. Begin* ask and prepare; a false return means the
    // command ended (port error, or the user cancelled). Run starts the
    // exchange of a read or write (the progress window does this).
    bool BeginRead();
    bool BeginWrite();
    // A read that only looks: no question first, no completion message, and
    // the document stays as it is (ReadDocument gives what was read).
    bool BeginVerify();
    bool BeginInfo();
    void Run();

    // Events.
    void OnBytes(const uint8_t* data, std::size_t size);
    void OnWaitTimeout();
    // The user closed the progress window or the program is ending.
    void Cancel();
    // A stop signal (Ctrl+C, SIGTERM, ...) came: the transfer ends as an
    // abort does, with END to the radio and the port released.
    void Interrupt();
    // True when the last transfer ended by Interrupt.
    bool Interrupted() const { return interrupted_; }
    // What the current or last transfer has left in the radio.
    RadioLeft RadioState() const;
    // The identity the radio sent in the current or last transfer.
    const RadioIdentity& Identity() const { return identity_; }

    // Decodes the read image into the document; it becomes untitled.
    void CompleteRead();
    // The read image decoded over a copy of base (which supplies what the
    // radio does not hold); the session's document is left alone.
    Document ReadDocument(const Document& base);
    // The bytes of the last read or write: after a write what was sent,
    // after a read (or a verify) what the radio holds. Compare the two with
    // CompareRadioBytes.
    RadioBytes LastBytes() const;
    // The bytes a write of doc to the radio last talked to would send: the
    // document encoded, with that radio's identity where a write puts it.
    RadioBytes BytesToWrite(const Document& doc);

    // When false, a successful read or write ends without its completion
    // message (the caller has more to do before it is complete).
    bool announceSuccess = true;

    bool Active() const;
    int Kind() const;
    int Step() const;
    int LastPercentage() const { return lastPercentage_; }
    // Why the last transfer failed, for a caller that is not a window.
    const std::string& LastError() const { return lastError_; }
    bool LastSucceeded() const { return lastSucceeded_; }

  private:
    bool OpenPort();
    void Fresh(); // a new command: nothing written, nothing known of the radio
    bool Begin(int kind, int confirmTextId);
    void Setup();
    void Send(const SentFrame& frame);
    void SendNow(const SentFrame& frame);
    void ResendAfterTimeout(const SentFrame& frame);
    void SendProgramRequest();
    void SendPasswordRequest();
    void NextBlock();
    void Advance(ReplyKind kind, const Bytes& reply);
    // One handler per step: each takes the reply its step waits for and
    // ignores the rest (the time-out then repeats the request).
    void OnHandshakeReply(ReplyKind kind);
    void OnIdentityReply(ReplyKind kind, const Bytes& reply);
    void OnPasswordReply(ReplyKind kind, const Bytes& reply);
    void OnWriteReply(ReplyKind kind);
    void OnReadReply(ReplyKind kind, const Bytes& reply);
    void OnInfoIdentityReply(ReplyKind kind, const Bytes& reply);
    void OnInfoBlockReply(ReplyKind kind, const Bytes& reply);
    void OnEndReply(ReplyKind kind);
    void AfterPassword(const uint8_t* data);
    bool CheckRadioPassword(const uint8_t* data) const;
    bool CheckCompatibility();
    void ApplyIdentity(const Bytes& reply);
    void OverlayIdentity(RadioImage& image) const;
    void UpdateProgress();
    void FailurePrompt();
    void InfoRetryPrompt();
    void AbortTransfer();
    void EndTransfer(bool success);
    void SetStep(int step);

    Session& s_;
    LinkPort& port_;
    LinkTimer& timer_;
    ReplyAssembler assembler_;
    SentFrame lastSent_;
    bool receiving_ = false;
    bool resentAfterTimeout_ = false; // the frame in flight was sent again on a time-out
    bool settleBeforeNext_ = false;   // the next frame waits for a quiet line
    bool settling_ = false;           // waiting for the quiet line; pendingSend_ goes then
    bool settleHeard_ = false;        // bytes came during the present wait for quiet
    int settleWaits_ = 0;             // waits for quiet so far
    SentFrame pendingSend_;
    int handshakeAttempts_ = 0;
    int identityRetries_ = kIdentityTries;
    int passwordRetries_ = kPasswordTries;
    std::vector<int> blockRetries_;
    int resendsLeft_ = kResendTries; // for the block in flight
    int framesWritten_ = 0;          // write frames sent since the transfer began
    bool interrupted_ = false;
    int currentAddress_ = -16;
    int endAddress_ = kImageEnd;
    int lastPercentage_ = 0;
    RadioImage image_{};
    InfoImage info_{};
    TestDataBlock testData_{}; // the service-mode block sent or read
    RadioIdentity identity_;
    std::string lastError_;
    bool lastSucceeded_ = false;
    bool verifying_ = false; // the read is a verify read
};

} // namespace pz
