/*
 * Pairs text names with pointers to members for the integer fields of OptFeatures and
 * DtmfSettings. One loop can then read or write those fields in record order, or find one by name,
 * through plug.Features.OptFeatures.*Member. It also finds a channel by its number. The tables are
 * built on the first call and shared afterwards.
 */
#include "codeplug/CodePlug.h"

namespace pz {

const std::array<OptFeatureField, 36>& OptFeatureFields() {
    using O = OptFeatures;
    // The entries must stay in the struct's member order: the 36 int16_t members that come before
    // PowerOnText.
    static const std::array<OptFeatureField, 36> fields = {{
        {"StepIndex", &O::StepIndex},
        {"SqlLevel", &O::SqlLevel},
        {"PriorityCh", &O::PriorityCh},
        {"ChDispMode", &O::ChDispMode},
        {"ScreenColor", &O::ScreenColor},
        {"Backlight", &O::Backlight},
        {"BatterySave", &O::BatterySave},
        {"CtcssTailMode", &O::CtcssTailMode},
        {"VoicePrompt", &O::VoicePrompt},
        {"KeyBeep", &O::KeyBeep},
        {"BeepVolume", &O::BeepVolume},
        {"Reserved22", &O::Reserved22},
        {"VoxTone", &O::VoxTone},
        {"PowerOnDisp", &O::PowerOnDisp},
        {"VoxProhibit", &O::VoxProhibit},
        {"FactoryDebug", &O::FactoryDebug},
        {"Whisper", &O::Whisper},
        {"NoSigTailElim", &O::NoSigTailElim},
        {"RadioWorkMode", &O::RadioWorkMode},
        {"FmWorkMode", &O::FmWorkMode},
        {"ScanMode", &O::ScanMode},
        {"FmRadio", &O::FmRadio},
        {"ReverseFreqSet", &O::ReverseFreqSet},
        {"CurUhfCh", &O::CurUhfCh},
        {"CurFmCh", &O::CurFmCh},
        {"Tot", &O::Tot},
        {"ScanPause", &O::ScanPause},
        {"TotPreAlert", &O::TotPreAlert},
        {"TotRekey", &O::TotRekey},
        {"TotReset", &O::TotReset},
        {"Pf1Long", &O::Pf1Long},
        {"Pf1Short", &O::Pf1Short},
        {"VoxLevel", &O::VoxLevel},
        {"VoxDelay", &O::VoxDelay},
        {"Pf2Key", &O::Pf2Key},
        {"InitOperation", &O::InitOperation},
    }};
    return fields;
}

const std::array<DtmfField, 12>& DtmfFields() {
    using D = DtmfSettings;
    // The 12 entries are the int16_t members of DtmfSettings that come before Special, in the same
    // order.
    static const std::array<DtmfField, 12> fields = {{
        {"DtmfRate", &D::DtmfRate},
        {"FirstDigitTime", &D::FirstDigitTime},
        {"FirstDigitDelay", &D::FirstDigitDelay},
        {"StarHashTime", &D::StarHashTime},
        {"DKeySet", &D::DKeySet},
        {"SideTone", &D::SideTone},
        {"DtmfSignal", &D::DtmfSignal},
        {"CallAlert", &D::CallAlert},
        {"AutoAnswer", &D::AutoAnswer},
        {"MiddleCode", &D::MiddleCode},
        {"GroupCode", &D::GroupCode},
        {"AutoResetTime", &D::AutoResetTime},
    }};
    return fields;
}

int FindChannel(const CodePlugRecord& plug, int number) {
    // Only the first UsedChannels entries are searched, so entries beyond ChannelCount never
    // match; a count of 200 searches 129. When numbers repeat, the first match wins.
    const int used = UsedChannels(plug);
    for (int i = 0; i < used; ++i)
        if (plug.Channels[i].Number == number) return i;
    return -1;
}

} // namespace pz
