// The code-plug record: the whole configuration of one radio, as plain
// fixed-size data. The document and its saved snapshot are two instances.
#pragma once

#include <array>
#include <cstdint>

#include "codec/TextHelpers.h"

namespace pz {

// kMaxChannels and kVfoNumber are both 129, and RecordProblem accepts channel numbers
// 1..kVfoNumber.
inline constexpr int kMaxChannels = 129;
inline constexpr int kVfoNumber = 129;
inline constexpr int kFmPresetCount = 20;
inline constexpr int kTestFreqCount = 11;
inline constexpr int kExtraTestFreqCount = 5;
inline constexpr int kDtmfSpecialCount = 4;
inline constexpr int kDtmfMemoryCount = 16;

// The defaulted == compares every member byte for byte, so two channels whose text fields differ
// only in padding (NUL or blank) compare unequal.
struct ChannelRecord {
    int16_t Number = 0;
    int16_t StateFlag = 0;
    // Frequencies are stored as text and read through FieldValue.
    FixedText<8> RxFreq{};
    uint8_t TxOffsetDir = 0;
    FixedText<7> TxOffset{};
    // Both tone fields hold positions in the tone list, 0..282.
    int16_t RxTone = 0;
    int16_t TxTone = 0;
    int16_t RxStepKind = 0;
    int16_t TxStepKind = 0;
    int16_t Scramble = 0;
    int16_t BusyLock = 0;
    int16_t RevTalkMode = 0;
    int16_t TxInhibit = 0;
    int16_t Talkaround = 0;
    int16_t Reserved54 = 0;
    int16_t PttId = 0;
    int16_t Whisper = 0;
    int16_t Spacing = 0;
    int16_t OptSignal = 0;
    int16_t Compander = 0;
    int16_t Reverse = 0;
    int16_t TxPower = 0;
    int16_t AutoDialMem = 0;
    int16_t ScanSkip = 0;
    // SetField cuts a longer name to 5 characters.
    FixedText<5> Name{};
    FixedText<10> IdCode{};
    int16_t IdCodeMaxLen = 0;
    int16_t SignalLogic = 0;

    bool operator==(const ChannelRecord&) const = default;
};

struct FmPreset {
    int16_t EmptyFlag = 0;
    FixedText<8> Freq{};
    bool operator==(const FmPreset&) const = default;
};

struct TestFreqEntry {
    FixedText<8> Freq1{};
    FixedText<8> Freq2{};
    bool operator==(const TestFreqEntry&) const = default;
};

struct ModelInfo {
    // Catalogue reads this 7-character field with TrimField to get "PZ640" or "PZ640K"; BandCode
    // is a code from BandTable.
    FixedText<7> Platform{};
    int16_t BandCode = 0;
    bool operator==(const ModelInfo&) const = default;
};

struct OptFeatures {
    // These 36 members must stay in the order that OptFeatureFields lists.
    int16_t StepIndex = 0, SqlLevel = 0, PriorityCh = 0, ChDispMode = 0, ScreenColor = 0, Backlight = 0,
            BatterySave = 0, CtcssTailMode = 0, VoicePrompt = 0, KeyBeep = 0, BeepVolume = 0, Reserved22 = 0,
            VoxTone = 0, PowerOnDisp = 0, VoxProhibit = 0, FactoryDebug = 0, Whisper = 0, NoSigTailElim = 0,
            RadioWorkMode = 0, FmWorkMode = 0, ScanMode = 0, FmRadio = 0, ReverseFreqSet = 0, CurUhfCh = 0, CurFmCh = 0,
            Tot = 0, ScanPause = 0, TotPreAlert = 0, TotRekey = 0, TotReset = 0, Pf1Long = 0, Pf1Short = 0,
            VoxLevel = 0, VoxDelay = 0, Pf2Key = 0, InitOperation = 0;
    FixedText<12> PowerOnText{};
    int16_t ChDispOption = 0;
    int16_t AlarmKey = 0;
    bool operator==(const OptFeatures&) const = default;
};

struct OptFeatureField {
    const char* Name;
    // A pointer to member lets one loop visit all 36 fields of any OptFeatures instance.
    int16_t OptFeatures::*Member;
};
// The 36 leading Integers of OptFeatures in record order.
const std::array<OptFeatureField, 36>& OptFeatureFields();

struct DtmfCode {
    int16_t Length = 0;
    FixedText<16> Digits{};
    bool operator==(const DtmfCode&) const = default;
};

struct DtmfSettings {
    // These 12 members must keep the order that DtmfFields lists.
    int16_t DtmfRate = 0, FirstDigitTime = 0, FirstDigitDelay = 0, StarHashTime = 0, DKeySet = 0, SideTone = 0,
            DtmfSignal = 0, CallAlert = 0, AutoAnswer = 0, MiddleCode = 0, GroupCode = 0, AutoResetTime = 0;
    std::array<DtmfCode, kDtmfSpecialCount> Special{};
    std::array<DtmfCode, kDtmfMemoryCount> Codes{};
    bool operator==(const DtmfSettings&) const = default;
};

struct DtmfField {
    const char* Name;
    int16_t DtmfSettings::*Member;
};
// The 12 leading Integers of DtmfSettings in record order.
const std::array<DtmfField, 12>& DtmfFields();

struct EmbMsg {
    std::array<FixedText<16>, 4> Line{};
    bool operator==(const EmbMsg&) const = default;
};

struct FeatureBlock {
    pz::OptFeatures OptFeatures;
    DtmfSettings Dtmf;
    pz::EmbMsg EmbMsg;
    bool operator==(const FeatureBlock&) const = default;
};

// Because == is defaulted over the whole record, comparing the document with its snapshot detects
// a change in any field, down to a single padding byte.
struct CodePlugRecord {
    FixedText<4> FileTag{};
    // The count can be outside 0..129 as read from a file: UsedChannels clamps it and
    // RecordProblem reports it.
    int16_t ChannelCount = 0;
    std::array<ChannelRecord, kMaxChannels> Channels{};
    std::array<FmPreset, kFmPresetCount> FmPresets{};
    std::array<TestFreqEntry, kTestFreqCount> TestFreqs{};
    pz::ModelInfo ModelInfo;
    FeatureBlock Features;
    bool operator==(const CodePlugRecord&) const = default;
};

// Index of the used entry whose Number equals the given number, or -1.
int FindChannel(const CodePlugRecord& plug, int number);

// ChannelCount limited to what the table can hold.
inline int UsedChannels(const CodePlugRecord& plug) {
    // Example: -3 gives 0 and 200 gives 129.
    return plug.ChannelCount < 0 ? 0 : (plug.ChannelCount > kMaxChannels ? kMaxChannels : plug.ChannelCount);
}

} // namespace pz
