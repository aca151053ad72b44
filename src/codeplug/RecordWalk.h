// The code-plug record described once: every member in file order, with its
// name and its place in the record's structure. The .dat layout and the
// JSON text form both walk this one description, so the two can never
// disagree about a member.
//
// A visitor provides:
//   Field(name, int16_t&), Field(name, uint8_t&), Field(name, FixedText<N>&)
//   BeginObject(name), EndObject(), BeginArray(name, count), EndArray(),
//   BeginElement(index), EndElement()
// (const members for visitors that only read the record).
#pragma once

#include "codeplug/CodePlug.h"

namespace pz {

template <class V, class Ch> void WalkChannel(V& v, Ch& c) {
    v.Field("Number", c.Number);
    v.Field("StateFlag", c.StateFlag);
    v.Field("RxFreq", c.RxFreq);
    v.Field("TxOffsetDir", c.TxOffsetDir);
    v.Field("TxOffset", c.TxOffset);
    v.Field("RxTone", c.RxTone);
    v.Field("TxTone", c.TxTone);
    v.Field("RxStepKind", c.RxStepKind);
    v.Field("TxStepKind", c.TxStepKind);
    v.Field("Scramble", c.Scramble);
    v.Field("BusyLock", c.BusyLock);
    v.Field("RevTalkMode", c.RevTalkMode);
    v.Field("TxInhibit", c.TxInhibit);
    v.Field("Talkaround", c.Talkaround);
    v.Field("Reserved54", c.Reserved54);
    v.Field("PttId", c.PttId);
    v.Field("Whisper", c.Whisper);
    v.Field("Spacing", c.Spacing);
    v.Field("OptSignal", c.OptSignal);
    v.Field("Compander", c.Compander);
    v.Field("Reverse", c.Reverse);
    v.Field("TxPower", c.TxPower);
    v.Field("AutoDialMem", c.AutoDialMem);
    v.Field("ScanSkip", c.ScanSkip);
    v.Field("Name", c.Name);
    v.Field("IdCode", c.IdCode);
    v.Field("IdCodeMaxLen", c.IdCodeMaxLen);
    v.Field("SignalLogic", c.SignalLogic);
}

// Walks the elements of an array member, each an object.
template <class V, class List, class F> void WalkArray(V& v, const char* name, List& list, F each) {
    v.BeginArray(name, static_cast<int>(list.size()));
    int i = 0;
    for (auto& item : list) {
        v.BeginElement(i++);
        each(item);
        v.EndElement();
    }
    v.EndArray();
}

template <class V, class Plug> void WalkCodePlug(V& v, Plug& p) {
    v.Field("FileTag", p.FileTag);
    v.Field("ChannelCount", p.ChannelCount);
    // Every slot in slot order: the used ones first, then what the unused
    // slots still hold.
    WalkArray(v, "Channels", p.Channels, [&](auto& c) { WalkChannel(v, c); });
    WalkArray(v, "FmPresets", p.FmPresets, [&](auto& fm) {
        v.Field("EmptyFlag", fm.EmptyFlag);
        v.Field("Freq", fm.Freq);
    });
    WalkArray(v, "TestFreqs", p.TestFreqs, [&](auto& tf) {
        v.Field("Freq1", tf.Freq1);
        v.Field("Freq2", tf.Freq2);
    });
    v.BeginObject("ModelInfo");
    v.Field("Platform", p.ModelInfo.Platform);
    v.Field("BandCode", p.ModelInfo.BandCode);
    v.EndObject();
    auto& opt = p.Features.OptFeatures;
    v.BeginObject("OptFeatures");
    for (const auto& f : OptFeatureFields())
        v.Field(f.Name, opt.*(f.Member));
    v.Field("PowerOnText", opt.PowerOnText);
    v.Field("ChDispOption", opt.ChDispOption);
    v.Field("AlarmKey", opt.AlarmKey);
    v.EndObject();
    auto& dtmf = p.Features.Dtmf;
    v.BeginObject("Dtmf");
    for (const auto& f : DtmfFields())
        v.Field(f.Name, dtmf.*(f.Member));
    auto code = [&](auto& c) {
        v.Field("Length", c.Length);
        v.Field("Digits", c.Digits);
    };
    WalkArray(v, "Special", dtmf.Special, code);
    WalkArray(v, "Codes", dtmf.Codes, code);
    v.EndObject();
    v.BeginObject("EmbMsg");
    WalkArray(v, "Line", p.Features.EmbMsg.Line, [&](auto& line) { v.Field("Text", line); });
    v.EndObject();
}

} // namespace pz
