/*
 * Runs one radio read, write, verify or information read as a step machine whose kind and step are
 * kept in the session's transfer record. Begin* prepare and confirm; Run or BeginInfo then open
 * the port and send the program request. OnBytes feeds the reply assembler, and each recognised
 * reply goes through Advance to the handler for the current step, which stops the reply timer and
 * sends the next frame. OnWaitTimeout repeats the frame in flight, with a counter for each step,
 * and asks the user once the repeats are spent. Every path ends in EndTransfer, which closes the
 * port, makes the kind idle again and reports the result; AbortTransfer first sends END.
 */
#include "link/Transfer.h"

#include <cmath>

#include "codec/MessageIds.h"
#include "codec/TextHelpers.h"
#include "codeplug/Catalogue.h"
#include "session/Session.h"

namespace pz {

namespace {
// Rounds to the nearest integer in the current rounding mode, so with the default mode a tie goes
// to the even neighbour: Nearest(2.5) is 2.
int Nearest(double x) {
    return static_cast<int>(std::nearbyint(x));
}
} // namespace

// Only references are kept, so the session, port and timer must outlive the controller.
TransferController::TransferController(Session& s, LinkPort& port, LinkTimer& timer)
    : s_(s), port_(port), timer_(timer) {}

bool TransferController::Active() const {
    return s_.transfer.TransferKind != kTransferIdle;
}
int TransferController::Kind() const {
    return s_.transfer.TransferKind;
}
int TransferController::Step() const {
    return s_.transfer.Step;
}
void TransferController::SetStep(int step) {
    s_.transfer.Step = step;
}

// Addresses start one block early because NextBlock adds 16 before it uses one. There is one retry
// counter for each 16-byte block index: for an endAddress_ of 2047, Nearest(127.94) is 128, which
// gives 129 counters.
void TransferController::Setup() {
    if (Kind() == kTransferInfo) {
        currentAddress_ = kInfoImageBase - 16;
        endAddress_ = kInfoImageBase + kInfoImageSize - 1;
    } else {
        currentAddress_ = -16;
        endAddress_ = kImageEnd;
    }
    lastPercentage_ = 0;
    blockRetries_.assign(Nearest(endAddress_ / 16.0) + 1, kBlockTries);
}

// Called by Begin and again by Run, so the addresses and retry counters are set up afresh each
// time the port is opened. On failure, lastError_ holds the message text followed by the port's
// own detail.
bool TransferController::OpenPort() {
    Setup();
    timer_.Stop();
    if (port_.IsOpen()) port_.Close();
    std::string error;
    if (port_.Open(s_.settings.StopBit, error)) return true;
    lastError_ = s_.GetLangText(kMsgPortError) + (error.empty() ? "" : " " + error);
    s_.ShowWithDetail(kMsgPortError, error, Buttons::Ok, Icon::Critical);
    return false;
}

void TransferController::Fresh() {
    lastSucceeded_ = false;
    interrupted_ = false;
    framesWritten_ = 0;
    identity_ = {};
}

// Read and write start alike: the port must open, then the user confirms.
bool TransferController::Begin(int kind, int confirmTextId) {
    Fresh();
    s_.transfer.TransferKind = kind;
    SetStep(kStepIdle);
    receiving_ = false;
    if (!OpenPort()) {
        s_.transfer.TransferKind = kTransferIdle;
        return false;
    }
    // Opening the port here only tests it. Run opens it again after the confirmation; a declined
    // confirmation ends without TransferEnded being announced.
    port_.Close();
    if (confirmTextId != 0 && s_.Show(confirmTextId, Buttons::OkCancel, Icon::Question) != Answer::Ok) {
        s_.transfer.TransferKind = kTransferIdle;
        lastError_ = "cancelled";
        return false;
    }
    return true;
}

bool TransferController::BeginRead() {
    verifying_ = false;
    if (!Begin(kTransferRead, kMsgConfirmRead)) return false;
    // Any block that is never read stays 0xFF in the image.
    image_.fill(0xFF);
    return true;
}

bool TransferController::BeginVerify() {
    verifying_ = true;
    if (!Begin(kTransferRead, 0)) return false;
    image_.fill(0xFF);
    return true;
}

bool TransferController::BeginWrite() {
    verifying_ = false;
    if (!Begin(kTransferWrite, kMsgConfirmWrite)) return false;
    // The document is encoded now; the radio's identity is laid over the image later, when its
    // identity reply arrives.
    EncodeDocument(s_, image_);
    return true;
}

// Unlike read and write, there is no confirmation and the port stays open; the request goes out at
// once. An information read has no password step, so passwordRetries_ is not reset.
bool TransferController::BeginInfo() {
    Fresh();
    s_.transfer.TransferKind = kTransferInfo;
    SetStep(kStepIdle);
    if (!OpenPort()) {
        s_.transfer.TransferKind = kTransferIdle;
        return false;
    }
    handshakeAttempts_ = 0;
    identityRetries_ = kIdentityTries;
    SendProgramRequest();
    return true;
}

void TransferController::Run() {
    handshakeAttempts_ = 0;
    identityRetries_ = kIdentityTries;
    passwordRetries_ = kPasswordTries;
    if (!OpenPort()) {
        EndTransfer(false);
        return;
    }
    SendProgramRequest();
}

// resentAfterTimeout_ is cleared so that a new frame does not count as a repeat. While settling,
// the frame waits in pendingSend_ and OnWaitTimeout sends it; the assembler is reset so that no
// partial reply survives the wait.
void TransferController::Send(const SentFrame& frame) {
    resentAfterTimeout_ = false;
    if (settleBeforeNext_) {
        settleBeforeNext_ = false;
        settling_ = true;
        settleHeard_ = false;
        settleWaits_ = 0;
        pendingSend_ = frame;
        assembler_.Reset();
        timer_.Start(kSettleMs);
        return;
    }
    SendNow(frame);
}

// The flag must be set after Send, because Send clears it.
void TransferController::ResendAfterTimeout(const SentFrame& frame) {
    Send(frame);
    resentAfterTimeout_ = true;
}

// Stale input is cleared before writing, and the assembler is told which reply to expect.
// framesWritten_ feeds RadioState.
void TransferController::SendNow(const SentFrame& frame) {
    lastSent_ = frame;
    if (frame.Kind == FrameKind::Write) ++framesWritten_;
    assembler_.Expect(frame);
    timer_.Start(kReplyTimeoutMs);
    port_.ClearBuffers();
    port_.Write(frame.Data);
}

void TransferController::SendProgramRequest() {
    SetStep(kStepHandshake);
    receiving_ = true;
    Send(ProgramRequest());
}

void TransferController::SendPasswordRequest() {
    Send(ReadRequest(kPasswordBlockAddress));
}

void TransferController::OnBytes(const uint8_t* data, std::size_t size) {
    if (!receiving_ || !Active()) return;
    if (settling_) {
        // A late answer to a copy sent earlier: dropped, and the line must
        // then be quiet for a whole wait.
        settleHeard_ = true;
        return;
    }
    auto reply = assembler_.Add(data, size);
    if (!reply) return;
    // Only a read or write waits for a password block, and the recogniser is told when it does; an
    // information read accepts PasswordBlock replies in OnInfoBlockReply instead.
    const bool atPassword = Step() == kStepPassword && (Kind() == kTransferRead || Kind() == kTransferWrite);
    ReplyKind kind = RecogniseReply(*reply, lastSent_, atPassword);
    // A reply nobody recognises is dropped; the time-out decides.
    if (kind == ReplyKind::None) return;
    // The flag is set only while the handler runs, so the one frame it sends in answer to a reply
    // to a repeated frame waits for a quiet line, and later sends do not.
    settleBeforeNext_ = resentAfterTimeout_;
    Advance(kind, *reply);
    settleBeforeNext_ = false;
}

// The kind is checked before the step because the information steps share numbers with others:
// kStepInfoIdentity equals kStepPassword (3) and kStepInfoBlocks equals kStepReadBlocks (5). An
// idle kind returns without aborting.
void TransferController::Advance(ReplyKind kind, const Bytes& reply) {
    const int step = Step();
    const int transfer = Kind();
    // Every kind ends alike: the radio acknowledges END.
    if (step == kEndStep) return OnEndReply(kind);
    if (transfer == kTransferRead || transfer == kTransferWrite) {
        switch (step) {
        case kStepHandshake:
            return OnHandshakeReply(kind);
        case kStepIdentity:
            return OnIdentityReply(kind, reply);
        case kStepPassword:
            return OnPasswordReply(kind, reply);
        case kStepWriteBlocks:
            if (transfer == kTransferWrite) return OnWriteReply(kind);
            break;
        case kStepReadBlocks:
            if (transfer == kTransferRead) return OnReadReply(kind, reply);
            break;
        default:
            break;
        }
    } else if (transfer == kTransferInfo) {
        switch (step) {
        case kStepHandshake:
            return OnHandshakeReply(kind);
        case kStepInfoIdentity:
            return OnInfoIdentityReply(kind, reply);
        case kStepInfoBlocks:
            return OnInfoBlockReply(kind, reply);
        default:
            break;
        }
    } else {
        return;
    }
    // A step that does not belong to this kind of transfer.
    timer_.Stop();
    AbortTransfer();
}

void TransferController::OnEndReply(ReplyKind kind) {
    // Any other reply is ignored. A time-out at this step also ends with success.
    if (kind != ReplyKind::Ack) return;
    timer_.Stop();
    EndTransfer(true);
}

void TransferController::OnHandshakeReply(ReplyKind kind) {
    if (kind != ReplyKind::ProgramAck) return;
    timer_.Stop();
    SetStep(Kind() == kTransferInfo ? kStepInfoIdentity : kStepIdentity);
    Send(IdentityRequest());
}

// The identity is applied before the write checks, so an aborted write still reports which radio
// refused it. Only the first bit found set aborts the write.
void TransferController::OnIdentityReply(ReplyKind kind, const Bytes& reply) {
    if (kind != ReplyKind::Identity) return;
    timer_.Stop();
    ApplyIdentity(reply);
    // A radio can refuse to be written: read-only, or locked.
    for (const auto& [bit, textId] : {std::pair{0x08, kMsgWriteProtected}, std::pair{0x04, kMsgWriteRefused}}) {
        if (Kind() != kTransferWrite || !(identity_.RadioFeatureBits & bit)) continue;
        s_.Show(textId);
        lastError_ = s_.GetLangText(textId);
        AbortTransfer();
        return;
    }
    SetStep(kStepPassword);
    SendPasswordRequest();
}

void TransferController::OnPasswordReply(ReplyKind kind, const Bytes& reply) {
    if (kind != ReplyKind::PasswordBlock) return;
    timer_.Stop();
    AfterPassword(ReplyData(reply, lastSent_));
}

// resendsLeft_ is reset to kResendTries for each block in NextBlock and for the service-mode test
// data frame.
void TransferController::OnWriteReply(ReplyKind kind) {
    if (kind == ReplyKind::Resend) {
        // The radio asks for the block again; a radio that never takes it
        // fails the write as a block without an answer does.
        timer_.Stop();
        if (resendsLeft_ <= 0) {
            FailurePrompt();
            return;
        }
        --resendsLeft_;
        Send(lastSent_);
        return;
    }
    if (kind != ReplyKind::Ack) return;
    timer_.Stop();
    NextBlock();
}

void TransferController::OnReadReply(ReplyKind kind, const Bytes& reply) {
    // Only in service mode does the first block request ask for the test data address; exactly 16
    // bytes are copied from the reply.
    if (kind == ReplyKind::TestData && lastSent_.Address == kTestDataAddress) {
        timer_.Stop();
        const uint8_t* data = ReplyData(reply, lastSent_);
        std::copy(data, data + 16, testData_.begin());
        // A verify only looks: the document keeps its own test data.
        if (!verifying_) s_.doc.RadioTestData = testData_;
        NextBlock();
        return;
    }
    if (kind != ReplyKind::DataFrame) return;
    timer_.Stop();
    // The block is stored at currentAddress_, the address NextBlock last asked for.
    StoreBlock(image_, info_, currentAddress_, ReplyData(reply, lastSent_));
    UpdateProgress();
    NextBlock();
}

void TransferController::OnInfoIdentityReply(ReplyKind kind, const Bytes& reply) {
    if (kind != ReplyKind::Identity) return;
    timer_.Stop();
    // Not checked against anything, but kept: it says which radio this is.
    identity_ = ParseIdentity(reply, static_cast<int>(lastSent_.Data.size()));
    SetStep(kStepInfoBlocks);
    NextBlock();
}

void TransferController::OnInfoBlockReply(ReplyKind kind, const Bytes& reply) {
    // Information blocks may come back as either kind of reply; both are stored alike.
    if (kind != ReplyKind::DataFrame && kind != ReplyKind::PasswordBlock) return;
    timer_.Stop();
    StoreBlock(image_, info_, currentAddress_, ReplyData(reply, lastSent_));
    NextBlock();
}

// The radio's identity goes into the image's last block, as the radio
// itself would report it: model (not in service mode), version, features.
void TransferController::OverlayIdentity(RadioImage& image) const {
    // Raw bytes 1–7 are the model, 9–12 the version and 13 the features. When byte 11 is '3', the
    // third version byte in the image becomes '0' instead.
    const auto& b = identity_.Raw;
    image[kImageFeatures] = b[13];
    if (!s_.settings.ServiceMode)
        for (int i = 1; i <= 7; ++i)
            image[kImageModel + i - 1] = b[i];
    for (int i = 9; i <= 12; ++i)
        image[kImageVersion + i - 9] = b[i];
    if (b[11] == '3') image[kImageVersion + 2] = '0';
}

// Only flags still 0 are filled. Flag i takes bit 3−i of raw byte 13: for 0x0A, flags 0–3 become
// 1, 0, 1, 0.
void TransferController::ApplyIdentity(const Bytes& reply) {
    identity_ = ParseIdentity(reply, static_cast<int>(lastSent_.Data.size()));
    const auto& b = identity_.Raw;
    OverlayIdentity(image_);
    for (int i = 0; i < 4; ++i)
        if (s_.settings.FeatureFlags[i] == 0) s_.settings.FeatureFlags[i] = (b[13] >> (3 - i)) & 1;
}

// The password is bytes 12–15 of the block and stops at the first 0xFF or 0x00: '1', '2', 0xFF
// gives "12". An empty password always passes.
bool TransferController::CheckRadioPassword(const uint8_t* data) const {
    std::string password;
    for (int i = 12; i < 16 && data[i] != 0xFF && data[i] != 0x00; ++i)
        password += static_cast<char>(data[i]);
    password = TrimField(password);
    return password.empty() || password == s_.transfer.EnteredPassword;
}

void TransferController::AfterPassword(const uint8_t* data) {
    // The user is asked once. The hook stores the new entry in the session, so the second check
    // compares against it; with no hook set, the transfer aborts.
    if (!CheckRadioPassword(data)) {
        timer_.Stop();
        const bool ok = hooks.AskPassword && hooks.AskPassword();
        if (!ok) {
            lastError_ = "the radio needs its programming password";
            AbortTransfer();
            return;
        }
        if (!CheckRadioPassword(data)) {
            s_.ShowText(kPasswordFailureText);
            lastError_ = kPasswordFailureText;
            AbortTransfer();
            return;
        }
    }
    if (!CheckCompatibility()) {
        AbortTransfer();
        return;
    }
    // In service mode the test data block comes first. A write sets its byte 15 to 0xA5 in the
    // session's document before sending it.
    if (Kind() == kTransferRead) {
        SetStep(kStepReadBlocks);
        if (s_.settings.ServiceMode)
            Send(ReadRequest(kTestDataAddress));
        else
            NextBlock();
    } else {
        SetStep(kStepWriteBlocks);
        if (s_.settings.ServiceMode) {
            s_.doc.RadioTestData[15] = 0xA5;
            testData_ = s_.doc.RadioTestData;
            resendsLeft_ = kResendTries;
            Send(WriteFrame(kTestDataAddress, s_.doc.RadioTestData.data()));
        } else {
            NextBlock();
        }
    }
}

// Reads always pass the band check, and a read also accepts a radio reporting PZ640 or PZ640K. A
// service-mode write allows two model pairs that differ. On failure, the message is picked in this
// order: names differ, version refused, same band group up to 3 (the user may go on), otherwise
// unusable.
bool TransferController::CheckCompatibility() {
    // A radio of a band this program does not know cannot be edited here.
    if (!BandCodeKnown(identity_.RadioBandCode)) {
        // A read has no document to compare with: only the radio is at fault.
        const int textId = Kind() == kTransferWrite ? kMsgBandUnusable : kMsgBandUnknown;
        s_.Show(textId, Buttons::Ok, Icon::Exclamation);
        lastError_ = s_.GetLangText(textId);
        return false;
    }
    const bool write = Kind() == kTransferWrite;
    const int docBand = BandCodeOf(s_.band().BandText);
    const bool bandOk = !write || docBand == identity_.RadioBandCode;
    const std::string P = TrimField(s_.band().PlatformName);
    const std::string& R = identity_.RadioModel;
    bool modelOk = R == P;
    if (!modelOk && !write) modelOk = R == "PZ640" || R == "PZ640K";
    if (!modelOk && write && s_.settings.ServiceMode)
        modelOk = (R == "PZ640" && P == "PZ640K") || (R == "LN640K" && P == "PZ640");
    const bool versionOk = s_.versions.VersionAccepted(kProgramFormat, identity_.RadioVersion);
    if (bandOk && modelOk && versionOk) return true;
    if (P != R) {
        s_.Show(kMsgModelMismatch);
        lastError_ = s_.GetLangText(kMsgModelMismatch);
        return false;
    }
    if (!versionOk) {
        lastError_ = "radio version " + identity_.RadioVersion + " is not handled by this program version";
        // The version question is asked even when no SwitchVersion hook is set; the check fails
        // either way.
        if (s_.ShowText(VersionQuestionText(s_.lang, kProgramFormat, identity_.RadioVersion, 0), Buttons::YesNo) ==
                Answer::Yes &&
            hooks.SwitchVersion)
            hooks.SwitchVersion(identity_.RadioVersion);
        return false;
    }
    if (BandGroupOf(docBand) <= 3 && BandGroupOf(docBand) == BandGroupOf(identity_.RadioBandCode)) {
        if (s_.Show(kMsgBandDiffers, Buttons::OkCancel, Icon::Exclamation) == Answer::Ok) return true;
        lastError_ = s_.GetLangText(kMsgBandDiffers);
        return false;
    }
    s_.Show(kMsgBandUnusable, Buttons::Ok, Icon::Exclamation);
    lastError_ = s_.GetLangText(kMsgBandUnusable);
    return false;
}

// The transfer ends as soon as the address reaches endAddress_. A write updates progress and
// resets the resend count before each block it sends; a read updates progress after each block it
// stores.
void TransferController::NextBlock() {
    currentAddress_ += 16;
    if (currentAddress_ >= endAddress_) {
        SetStep(kEndStep);
        Send(EndRequest());
        return;
    }
    if (Kind() == kTransferWrite) {
        UpdateProgress();
        resendsLeft_ = kResendTries;
        Send(WriteFrame(currentAddress_, image_.data() + currentAddress_));
    } else {
        Send(ReadRequest(currentAddress_));
    }
}

void TransferController::UpdateProgress() {
    if (Kind() != kTransferRead && Kind() != kTransferWrite) return;
    // Progress is announced only when it rises by a whole percent: address 512 of 2047 gives 25.
    // Information reads announce none.
    const int pct = Nearest(currentAddress_ * 100.0 / endAddress_);
    if (pct - lastPercentage_ >= 1) {
        lastPercentage_ = pct;
        s_.changes.Announce(Change::TransferProgress, pct);
    }
}

void TransferController::OnWaitTimeout() {
    timer_.Stop();
    if (!Active()) return;
    // The first wait started in Send, and each later wait increments settleWaits_ before the
    // comparison. So a line that keeps talking gets at most five waits of kSettleMs, 750 ms in
    // all, before the pending frame is sent anyway.
    if (settling_) {
        if (settleHeard_ && ++settleWaits_ < kSettleMostWaits) {
            settleHeard_ = false;
            timer_.Start(kSettleMs);
            return;
        }
        settling_ = false;
        SendNow(pendingSend_);
        return;
    }
    const int transfer = Kind();
    const int step = Step();
    if (transfer == kTransferInfo) {
        if (step == kStepHandshake) {
            if (++handshakeAttempts_ <= kHandshakeTriesInfo) {
                SendProgramRequest();
                resentAfterTimeout_ = true;
            } else {
                InfoRetryPrompt();
            }
        } else if (step == kEndStep) {
            // No acknowledgement of the end: it ends as a read or write does.
            EndTransfer(true);
        } else {
            InfoRetryPrompt();
        }
        return;
    }
    switch (step) {
    case kStepHandshake:
        // The counter goes up before the comparison: a read sends its handshake five more times, a
        // write three.
        if (++handshakeAttempts_ <= (transfer == kTransferRead ? kHandshakeTriesRead : kHandshakeTriesWrite)) {
            SendProgramRequest();
            resentAfterTimeout_ = true;
        } else {
            FailurePrompt();
        }
        return;
    case kStepIdentity:
        // An identity time-out restarts from the handshake; with kIdentityTries at 3, this happens
        // twice before the user is asked.
        if (--identityRetries_ > 0) {
            SendProgramRequest();
            resentAfterTimeout_ = true;
        } else {
            FailurePrompt();
        }
        return;
    case kStepPassword:
        if (--passwordRetries_ > 0) {
            SendPasswordRequest();
            resentAfterTimeout_ = true;
        } else {
            FailurePrompt();
        }
        return;
    case kStepWriteBlocks:
    case kStepReadBlocks: {
        // Block counters are not reset between blocks, only by FailurePrompt, so each block gets
        // up to three repeats.
        const int i = Nearest(currentAddress_ / 16.0);
        if (i < 0 || i >= static_cast<int>(blockRetries_.size()) || blockRetries_[i] <= 0) {
            FailurePrompt();
            return;
        }
        --blockRetries_[i];
        ResendAfterTimeout(lastSent_);
        return;
    }
    case kEndStep:
        EndTransfer(true);
        return;
    default:
        AbortTransfer();
    }
}

// OK clears every counter and restarts the whole exchange from the handshake at the first block.
// The image is kept, and a write overlays the identity again.
void TransferController::FailurePrompt() {
    identityRetries_ = kIdentityTries;
    passwordRetries_ = kPasswordTries;
    handshakeAttempts_ = 0;
    std::fill(blockRetries_.begin(), blockRetries_.end(), kBlockTries);
    resendsLeft_ = kResendTries;
    receiving_ = false;
    timer_.Stop();
    if (s_.Show(kMsgLinkFailed, Buttons::OkCancel, Icon::Question) == Answer::Ok) {
        currentAddress_ = -16;
        lastPercentage_ = 0;
        s_.changes.Announce(Change::TransferProgress, 0);
        SendProgramRequest();
        return;
    }
    lastError_ = s_.GetLangText(kMsgLinkFailed);
    AbortTransfer();
}

void TransferController::InfoRetryPrompt() {
    receiving_ = false;
    timer_.Stop();
    if (s_.Show(kMsgLinkFailed, Buttons::RetryCancel) == Answer::Retry) {
        // After the handshake the block that failed is asked for again.
        if (Step() == kStepInfoBlocks) currentAddress_ -= 16;
        SendProgramRequest();
        return;
    }
    lastError_ = s_.GetLangText(kMsgLinkFailed);
    AbortTransfer();
}

void TransferController::AbortTransfer() {
    timer_.Stop();
    // END is written directly, not through Send, so no reply is awaited for it.
    if (port_.IsOpen()) port_.Write(EndRequest().Data);
    EndTransfer(false);
}

void TransferController::Cancel() {
    if (!Active()) return;
    lastError_ = "cancelled";
    AbortTransfer();
}

void TransferController::Interrupt() {
    if (!Active()) return;
    interrupted_ = true;
    lastError_ = "interrupted";
    AbortTransfer();
}

// A write is Written only once it has ended with success; while it runs, it counts as
// PartlyWritten.
RadioLeft TransferController::RadioState() const {
    if (framesWritten_ == 0) return RadioLeft::Unchanged;
    return !Active() && lastSucceeded_ ? RadioLeft::Written : RadioLeft::PartlyWritten;
}

void TransferController::EndTransfer(bool success) {
    receiving_ = false;
    settling_ = settleBeforeNext_ = resentAfterTimeout_ = false;
    assembler_.Reset();
    if (port_.IsOpen()) port_.Close();
    // The kind is read before it is reset to idle, because the announcements and hooks below
    // depend on it. On failure, lastError_ keeps its reason.
    const int transfer = Kind();
    timer_.Stop();
    s_.transfer.TransferKind = kTransferIdle;
    SetStep(kStepIdle);
    lastSucceeded_ = success;
    if (success) lastError_.clear();
    if (transfer == kTransferRead || transfer == kTransferWrite) s_.changes.Announce(Change::TransferEnded, success);
    // A verify neither triggers ReadSucceeded nor shows a completion message.
    if (success && transfer == kTransferRead && !verifying_ && hooks.ReadSucceeded) hooks.ReadSucceeded();
    if (success && transfer == kTransferInfo) {
        DecodeRadioInfo(s_, info_);
        if (hooks.ShowRadioInfo) hooks.ShowRadioInfo();
    }
    if (success && (transfer == kTransferRead || transfer == kTransferWrite) && announceSuccess && !verifying_)
        s_.Show(transfer == kTransferRead ? kMsgReadDone : kMsgWriteDone);
}

void TransferController::CompleteRead() {
    // The band comes from the radio's memory; where that byte names no band,
    // the band the radio reported in its identity stands.
    if (!BandCodeKnown(image_[kImageBandCode])) image_[kImageBandCode] = static_cast<uint8_t>(identity_.RadioBandCode);
    DecodeDocument(s_, image_);
    s_.doc.DocPath = "new.dat";
    s_.doc.DocUntitled = true;
}

// The test data block is included only in service mode.
RadioBytes TransferController::LastBytes() const {
    RadioBytes bytes;
    bytes.Image = image_;
    if (s_.settings.ServiceMode) bytes.TestData = testData_;
    return bytes;
}

RadioBytes TransferController::BytesToWrite(const Document& doc) {
    RadioBytes bytes;
    // The document is encoded from a copy inside WithDocument, and the identity overlay uses the
    // radio last talked to.
    Document copy = doc;
    WithDocument(s_, copy, [&] { EncodeDocument(s_, bytes.Image); });
    OverlayIdentity(bytes.Image);
    if (s_.settings.ServiceMode) {
        bytes.TestData = doc.RadioTestData;
        (*bytes.TestData)[15] = 0xA5;
    }
    return bytes;
}

Document TransferController::ReadDocument(const Document& base) {
    // The band byte is patched in a copy, so image_ keeps exactly what was read.
    RadioImage image = image_;
    if (!BandCodeKnown(image[kImageBandCode])) image[kImageBandCode] = static_cast<uint8_t>(identity_.RadioBandCode);
    return DecodedOver(s_, base, image);
}

} // namespace pz
