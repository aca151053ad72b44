/*
 * Builds a new document in the session: defaults for the transfer state, options, message lines,
 * DTMF, channels, FM presets, test frequencies, model, band and radio information, committed as
 * the saved copy. Then the current model and band's own template under the init directory replaces
 * them when it is readable and undamaged. Without one, the model's fallback template lends its
 * settings, and default channels are rebuilt on top. NewDocument wraps this, resets the undo
 * history unless asked not to, and announces the replacement.
 */
#include "app/Defaults.h"

#include "codeplug/ModelBand.h"
#include <ctime>

#include "app/DocumentFile.h"
#include "app/Snapshot.h"
#include "channels/ChannelTable.h"
#include "codeplug/Catalogue.h"
#include "session/History.h"
#include "session/Session.h"

namespace pz {

namespace {

// Starting from a value-initialised OptFeatures resets every field not set below, so nothing
// carries over from the previous document.
void SetOptFeatureDefaults(OptFeatures& opt) {
    opt = OptFeatures{};
    opt.CtcssTailMode = 3;
    opt.CurUhfCh = 1;
    opt.CurFmCh = 1;
    SetFieldEmpty(opt.PowerOnText);
}

void SetTestFreqDefaults(Session& s) {
    auto& plug = s.doc.CodePlug;
    // Only a band text equal to kBandVhf counts as VHF; every other band takes the UHF strings.
    const bool vhf = s.band().BandText == kBandVhf;
    SetField(plug.TestFreqs[0].Freq1, vhf ? "15510000" : "43510000");
    SetField(plug.TestFreqs[0].Freq2, vhf ? "15510000" : "43510000");
    for (int i = 1; i < kTestFreqCount; ++i) {
        SetFieldEmpty(plug.TestFreqs[i].Freq1);
        SetFieldEmpty(plug.TestFreqs[i].Freq2);
    }
    // Both tables have five rows, so the loop below needs kExtraTestFreqCount to be at most 5.
    static const char* const kVhf[5][2] = {{"13600000", "13610000"},
                                           {"14550000", "14560000"},
                                           {"15500000", "15510000"},
                                           {"16450000", "16460000"},
                                           {"17400000", "17390000"}};
    static const char* const kUhf[5][2] = {{"40000000", "40010000"},
                                           {"41750000", "41760000"},
                                           {"43500000", "43510000"},
                                           {"45250000", "45260000"},
                                           {"47000000", "46990000"}};
    for (int i = 0; i < kExtraTestFreqCount; ++i) {
        SetField(s.doc.ExtraTestFreqs[i].Freq1, vhf ? kVhf[i][0] : kUhf[i][0]);
        SetField(s.doc.ExtraTestFreqs[i].Freq2, vhf ? kVhf[i][1] : kUhf[i][1]);
    }
}

// Band code and platform are copied from the code plug's model information, so this must run after
// RecordModelBand has set it.
void SetRadioInfoDefaults(Session& s) {
    RadioInfo& info = s.doc.Info;
    info = RadioInfo{};
    info.BandCode = s.doc.CodePlug.ModelInfo.BandCode;
    info.VersionInfo = "V2.00";
    const auto& platform = s.doc.CodePlug.ModelInfo.Platform;
    info.InfoPlatform.assign(platform.begin(), platform.end());
    info.AreaCode = "0595";
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon counts from 0, hence the +1: in March the batch number becomes "03-1-E-1".
    char month[16];
    std::snprintf(month, sizeof month, "%02d", local.tm_mon + 1);
    SetField(info.BatchNo, std::string(month) + "-1-E-1");
    SetField(info.CustomerCode, "001A");
    for (auto* t : {&info.Spare16, &info.SerialNo, &info.FactoryDate, &info.RepairDate, &info.DealerCode,
                    &info.StockInDate, &info.SaleDate, &info.Handler})
        SetFieldEmpty(*t);
    SetFieldEmpty(info.RepairReason);
}

// Keeps only channel 1 and the VFO of a template, in that order.
void ReduceToDefaultChannels(CodePlugRecord& plug) {
    // At most two records are kept, and a number the template lacks is skipped: a template with
    // the VFO but no channel 1 ends with ChannelCount 1 and the VFO in slot 0.
    std::array<ChannelRecord, 2> keep{};
    int kept = 0;
    for (int number : {1, kVfoNumber}) {
        int slot = FindChannel(plug, number);
        if (slot >= 0) keep[kept++] = plug.Channels[slot];
    }
    for (int i = 0; i < kept; ++i)
        plug.Channels[i] = keep[i];
    plug.ChannelCount = static_cast<int16_t>(kept);
}

// The template of the model and band: taken over whole, its channels
// reduced unless the caller keeps them. A damaged template is ignored.
void LoadTemplate(Session& s, const std::filesystem::path& path) {
    FileBytes file = ReadDatFile(path);
    CodePlugRecord record;
    // Decoded only when the file read fine; a damaged or unread template re-commits the defaults
    // already built and stops.
    if (file.Status == FileReadStatus::Ok) record = DecodeCodePlug(file.Bytes);
    if (file.Status != FileReadStatus::Ok || RecordProblem(record)) {
        CommitToSaved(s);
        return;
    }
    // Channels survive only for kBand24xB or when the session asks InitKeepsChannels.
    if (s.band().BandText != kBand24xB && !s.InitKeepsChannels) ReduceToDefaultChannels(record);
    if (s.band().PlatformName == "PZ640K") {
        record.Features.OptFeatures.Pf1Long = 1;
        record.Features.OptFeatures.Pf1Short = 4;
    }
    // The template becomes the saved copy before it is taken into the document, so a fresh
    // document from a template shows no unsaved changes.
    s.doc.SavedCodePlug = record;
    if (s.settings.ServiceMode) LoadTestDataFile(CompanionTestDataPath(path), s.doc.SavedTestData);
    TakeFromSaved(s);
}

// A fallback template lends its settings, not its channels, model or band.
void LoadFallbackTemplate(Session& s, const std::filesystem::path& path) {
    FileBytes file = ReadDatFile(path);
    if (file.Status == FileReadStatus::Unreadable) {
        s.Show(kMsgFileError);
        return;
    }
    // The tag is the file's first four bytes, trimmed; an unreadable file is reported differently
    // from a wrong one.
    std::string tag = TrimField(std::string(reinterpret_cast<const char*>(file.Bytes.data()), 4));
    if (file.Status != FileReadStatus::Ok || !IsValidTag(tag)) {
        s.Show(kMsgBadFile);
        return;
    }
    // A tag from another program version only offers to switch; either answer leaves the defaults
    // in place.
    if (!s.versions.VersionAccepted(kProgramFormat, tag)) {
        std::string question = VersionQuestionText(s.lang, kProgramFormat, tag, 1);
        if (s.ShowText(question, Buttons::YesNo) == Answer::Yes) SwitchProgramVersion(s, tag);
        return;
    }
    CodePlugRecord record = DecodeCodePlug(file.Bytes);
    SetField(record.FileTag, kProgramFormat);
    // Channels are dropped and the current model information put back, so only settings come from
    // the fallback; the caller rebuilds channels afterwards.
    record.ChannelCount = 0;
    record.ModelInfo = s.doc.CodePlug.ModelInfo;
    s.doc.SavedCodePlug = record;
    if (s.settings.ServiceMode) LoadTestDataFile(CompanionTestDataPath(path), s.doc.SavedTestData);
    TakeFromSaved(s);
}

} // namespace

std::filesystem::path TemplatePathFor(const Session& s) {
    std::string model = ModelOfPlatform(s.band().PlatformName, s.band().BandText);
    // Example: a model text "M" with band code 8 gives InitDir/"M_8.dat".
    return s.paths.InitDir() / (model + "_" + std::to_string(BandCodeOf(s.band().BandText)) + ".dat");
}

std::filesystem::path FallbackTemplatePathFor(const Session& s) {
    std::string model = ModelOfPlatform(s.band().PlatformName, s.band().BandText);
    // rfind from position 0 is a prefix test: the first listed fallback whose name starts with the
    // model and "_" wins; none gives an empty path.
    for (const char* fallback : {"PZ-R70_8.dat", "PZ-R70K_0.dat"})
        if (std::string(fallback).rfind(model + "_", 0) == 0) return s.paths.InitDir() / fallback;
    return {};
}

void BuildDefaultChannels(Session& s) {
    auto& plug = s.doc.CodePlug;
    // Resetting the count first makes the VFO the first appended channel and channel 1 the second,
    // both on the same frequency.
    plug.ChannelCount = 0;
    const int code = BandCodeOf(s.band().BandText);
    double mhz;
    if (code == 13 || code == 14)
        mhz = 145.0;
    else if (code == 24 || code == 25)
        mhz = 245.5;
    else
        mhz = (s.band().BandLow + s.band().BandHigh) / 2.0;
    const std::string text = FormatMHz(mhz);
    AppendChannel(s, kVfoNumber, text);
    AppendChannel(s, 1, text);
}

namespace {

void BuildNewDocument(Session& s) {
    s.doc.DocUntitled = true;
    s.doc.DocPath = "new.dat";
    // The programming password the user typed is kept for the whole run.
    const std::string password = s.transfer.EnteredPassword;
    // Resetting the whole transfer state would also wipe the password, hence the copy around it.
    s.transfer = TransferState{};
    s.transfer.EnteredPassword = password;
    auto& plug = s.doc.CodePlug;
    SetOptFeatureDefaults(plug.Features.OptFeatures);
    for (auto& line : plug.Features.EmbMsg.Line)
        SetFieldEmpty(line);
    // The four special DTMF codes are kept from the previous document.
    auto& dtmf = plug.Features.Dtmf;
    for (const auto& f : DtmfFields())
        dtmf.*(f.Member) = 0;
    for (auto& c : dtmf.Codes) {
        c.Length = 0;
        SetField(c.Digits, "");
    }
    BuildDefaultChannels(s);
    for (auto& fm : plug.FmPresets) {
        fm.EmptyFlag = 1;
        SetField(fm.Freq, "");
    }
    SetTestFreqDefaults(s);
    // The model and band must be in place before the radio information is filled, which reads
    // them.
    RecordModelBand(plug, s.band());
    SetField(plug.FileTag, kProgramFormat);
    SetRadioInfoDefaults(s);
    // Committing here makes the plain defaults the saved copy, which stays so when no template
    // applies.
    CommitToSaved(s);

    std::error_code ec;
    std::filesystem::path own = TemplatePathFor(s);
    // The error_code overload turns a filesystem error into "not there" instead of an exception,
    // so the fallback is tried.
    if (std::filesystem::exists(own, ec)) {
        LoadTemplate(s, own);
        return;
    }
    std::filesystem::path fallback = FallbackTemplatePathFor(s);
    // The fallback of "PZ-R70" has its own template's name and is never
    // there; a missing fallback leaves the defaults silently.
    if (fallback.empty() || !std::filesystem::exists(fallback, ec)) return;
    LoadFallbackTemplate(s, fallback);
    // The fallback zeroed the channel count, so the defaults are appended again and committed as
    // the new saved copy.
    BuildDefaultChannels(s);
    CommitToSaved(s);
}

} // namespace

void NewDocument(Session& s, bool freshHistory) {
    BuildNewDocument(s);
    // False keeps the existing undo history, so the new document can itself be undone.
    if (freshHistory) ResetHistory(s);
    s.changes.Announce(Change::DocumentReplaced);
}

} // namespace pz
