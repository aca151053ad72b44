/*
 * Loads, saves and compares code-plug documents. LoadDocumentFile reads the file and reports a
 * missing or unreadable one, then hands the bytes to LoadDocumentBytes. That checks size, tag,
 * program version and the decoded record before changing anything, then runs the caller's hook,
 * stores the record as the saved copy, takes it into the document and resets history.
 * SaveDocumentFile commits the document to the saved copy and writes that. HasUnsavedChanges
 * compares the document with that saved copy group by group, stopping at the first difference.
 */
#include "app/DocumentFile.h"

#include <cstdio>

#include "app/Snapshot.h"
#include "codeplug/Catalogue.h"
#include "session/History.h"
#include "session/Session.h"

namespace pz {

bool SwitchProgramVersion(Session& s, std::string_view otherTag) {
    // An empty version means no installed program reads that tag. Otherwise the program under
    // SettingsRoot is launched through the session's StartProgram, and false means no hook or a
    // failed start.
    std::string v = s.versions.ProgramVersionFor(otherTag);
    if (v.empty()) {
        s.Show(kMsgNoProgramVersion);
        return false;
    }
    std::filesystem::path exe = s.paths.SettingsRoot / v / s.paths.ExecutableName;
    return s.StartProgram && s.StartProgram(exe);
}

LoadOutcome LoadDocumentBytes(Session& s, const uint8_t* data, std::size_t size, const std::filesystem::path& docPath,
                              const std::function<void()>& beforeTakeOver) {
    // Shorter files are refused; longer ones are cut to the first kDatFileSize bytes. The size < 4
    // test guards the tag read.
    if (size < kDatFileSize || size < 4) {
        s.Show(kMsgBadFile);
        return LoadOutcome::Rejected;
    }
    std::string tag(reinterpret_cast<const char*>(data), 4);
    tag = TrimField(tag);
    if (!IsValidTag(tag)) {
        s.Show(kMsgBadFile);
        return LoadOutcome::Rejected;
    }
    if (!s.versions.VersionAccepted(kProgramFormat, tag)) {
        std::string question = VersionQuestionText(s.lang, kProgramFormat, tag, 1);
        if (s.ShowText(question, Buttons::YesNo) == Answer::Yes) {
            if (SwitchProgramVersion(s, tag)) return LoadOutcome::SwitchedVersion;
            // A failed launch of a known version still needs a message; an unknown one was already
            // reported by SwitchProgramVersion.
            if (!s.versions.ProgramVersionFor(tag).empty()) s.Show(kMsgFileError);
        }
        return LoadOutcome::Rejected;
    }
    // The record is checked before anything is taken over, so a rejected
    // file leaves the document, its snapshot, its path and its title as they
    // were.
    DatImage bytes{};
    std::copy(data, data + kDatFileSize, bytes.begin());
    CodePlugRecord record = DecodeCodePlug(bytes);
    if (RecordProblem(record)) {
        s.Show(kMsgFileError);
        return LoadOutcome::Rejected;
    }
    // The hook, such as closing the document windows, runs only once the file is certain to load.
    if (beforeTakeOver) beforeTakeOver();
    // The document is tagged with this program's format even when the file carried another
    // accepted tag.
    SetField(record.FileTag, kProgramFormat);
    s.doc.DocPath = docPath.string();
    s.doc.SavedCodePlug = record;
    // Test data is loaded only in service mode.
    if (s.settings.ServiceMode) LoadTestDataFile(CompanionTestDataPath(s.doc.DocPath), s.doc.SavedTestData);
    TakeFromSaved(s);
    s.doc.DocUntitled = false;
    ResetHistory(s);
    s.changes.Announce(Change::DocumentReplaced);
    return LoadOutcome::Loaded;
}

LoadOutcome LoadDocumentFile(Session& s, const std::filesystem::path& path,
                             const std::function<void()>& beforeTakeOver) {
    FileBytes file = ReadDatFile(path);
    if (file.Status == FileReadStatus::Missing) {
        // Not a file of the wrong kind: a file that is not there.
        std::string text = s.GetLangText(kTxtNoSuchFile);
        const auto at = text.find("%1");
        // Only the first "%1" is replaced by the path.
        if (at != std::string::npos) text.replace(at, 2, path.string());
        s.ShowText(text, Buttons::Ok, Icon::Exclamation);
        return LoadOutcome::Rejected;
    }
    if (file.Status == FileReadStatus::Unreadable) {
        s.Show(kMsgFileError);
        return LoadOutcome::Rejected;
    }
    // Any other non-Ok status passes size 0, which LoadDocumentBytes refuses with the bad-file
    // message.
    const std::size_t size = file.Status == FileReadStatus::Ok ? kDatFileSize : 0;
    return LoadDocumentBytes(s, file.Bytes.data(), size, path, beforeTakeOver);
}

LoadOutcome LoadDocumentFile(Session& s) {
    return LoadDocumentFile(s, s.doc.DocPath);
}

std::optional<Document> ReadDocumentCopy(Session& s, const std::filesystem::path& path) {
    // A throwaway session with the same prompter, paths, settings, language and versions: messages
    // still reach the user, but the caller's document and history are not replaced. Any outcome
    // other than Loaded, a version switch included, gives nullopt.
    Session other(s.prompter());
    other.paths = s.paths;
    other.settings = s.settings;
    other.lang = s.lang;
    other.versions = s.versions;
    if (LoadDocumentFile(other, path) != LoadOutcome::Loaded) return std::nullopt;
    return other.doc;
}

bool SaveDocumentFile(Session& s) {
    // Committing first makes the written image the current document; the path must already be set
    // by the caller.
    CommitToSaved(s);
    DatImage bytes = EncodeCodePlug(s.doc.SavedCodePlug);
    if (!WriteFileAtomically(s.doc.DocPath, bytes.data(), bytes.size())) {
        s.Show(kMsgFileError);
        return false;
    }
    if (s.settings.ServiceMode) SaveTestDataFile(CompanionTestDataPath(s.doc.DocPath), s.doc.SavedTestData);
    s.doc.DocUntitled = false;
    return true;
}

namespace {

bool SameChannel(const ChannelRecord& a, const ChannelRecord& b) {
    // Name and IdCode go through FieldValue rather than raw bytes.
    return a.RxFreq == b.RxFreq && a.TxOffset == b.TxOffset && a.TxOffsetDir == b.TxOffsetDir &&
           FieldValue(a.Name) == FieldValue(b.Name) && FieldValue(a.IdCode) == FieldValue(b.IdCode) &&
           a.Number == b.Number && a.RxTone == b.RxTone && a.TxTone == b.TxTone && a.RxStepKind == b.RxStepKind &&
           a.TxStepKind == b.TxStepKind && a.Scramble == b.Scramble && a.BusyLock == b.BusyLock &&
           a.RevTalkMode == b.RevTalkMode && a.TxInhibit == b.TxInhibit && a.Talkaround == b.Talkaround &&
           a.PttId == b.PttId && a.Whisper == b.Whisper && a.Spacing == b.Spacing && a.OptSignal == b.OptSignal &&
           a.Compander == b.Compander && a.Reverse == b.Reverse && a.TxPower == b.TxPower &&
           a.AutoDialMem == b.AutoDialMem && a.ScanSkip == b.ScanSkip && a.SignalLogic == b.SignalLogic;
}

bool SameCode(const DtmfCode& a, const DtmfCode& b) {
    return a.Length == b.Length && FieldValue(a.Digits) == FieldValue(b.Digits);
}

} // namespace

bool HasUnsavedChanges(const Session& s) {
    const CodePlugRecord& doc = s.doc.CodePlug;
    const CodePlugRecord& saved = s.doc.SavedCodePlug;
    if (doc.ChannelCount != saved.ChannelCount) return true;
    const int used = UsedChannels(saved);
    for (int i = 0; i < used; ++i) {
        const ChannelRecord& sc = saved.Channels[i];
        // A saved channel is looked for in the same slot first, then by number, so reordering
        // alone is no change: saved [1,2] against document [2,1] finds channel 1 in slot 1.
        int slot = i < UsedChannels(doc) && doc.Channels[i].Number == sc.Number ? i : FindChannel(doc, sc.Number);
        if (slot < 0 || !SameChannel(doc.Channels[slot], sc)) return true;
    }
    for (int i = 0; i < 4; ++i)
        if (FieldValue(doc.Features.EmbMsg.Line[i]) != FieldValue(saved.Features.EmbMsg.Line[i])) return true;
    if (doc.ModelInfo.Platform != saved.ModelInfo.Platform || doc.ModelInfo.BandCode != saved.ModelInfo.BandCode)
        return true;
    for (int i = 0; i < kFmPresetCount; ++i)
        if (doc.FmPresets[i].EmptyFlag != saved.FmPresets[i].EmptyFlag ||
            FieldValue(doc.FmPresets[i].Freq) != FieldValue(saved.FmPresets[i].Freq))
            return true;
    const auto& o1 = doc.Features.OptFeatures;
    const auto& o2 = saved.Features.OptFeatures;
    for (const auto& f : OptFeatureFields())
        if (o1.*(f.Member) != o2.*(f.Member)) return true;
    // These options are compared outside the OptFeatureFields list.
    if (FieldValue(o1.PowerOnText) != FieldValue(o2.PowerOnText) || o1.ChDispOption != o2.ChDispOption ||
        o1.AlarmKey != o2.AlarmKey)
        return true;
    for (int i = 0; i < kTestFreqCount; ++i)
        if (FieldValue(doc.TestFreqs[i].Freq1) != FieldValue(saved.TestFreqs[i].Freq1) ||
            FieldValue(doc.TestFreqs[i].Freq2) != FieldValue(saved.TestFreqs[i].Freq2))
            return true;
    const auto& d1 = doc.Features.Dtmf;
    const auto& d2 = saved.Features.Dtmf;
    for (const auto& f : DtmfFields())
        if (d1.*(f.Member) != d2.*(f.Member)) return true;
    for (int i = 0; i < kDtmfSpecialCount; ++i)
        if (!SameCode(d1.Special[i], d2.Special[i])) return true;
    for (int i = 0; i < kDtmfMemoryCount; ++i)
        if (!SameCode(d1.Codes[i], d2.Codes[i])) return true;
    // Test data counts only in service mode.
    if (s.settings.ServiceMode && s.doc.RadioTestData != s.doc.SavedTestData) return true;
    return false;
}

} // namespace pz
