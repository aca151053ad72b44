#include "codeplug/DatLayout.h"

#include <cassert>

#include "codec/Bytes.h"

namespace pz {

namespace {

// One function per record serves both directions, so the two can never
// disagree about the order of the members.
template <class IO, class Ch> void ChannelIO(IO& io, Ch& c);

void Put(ByteWriter& w, const int16_t& v) { w.I16LE(v); }
void Put(ByteReader& r, int16_t& v) { v = r.I16LE(); }
void Put(ByteWriter& w, const uint8_t& v) { w.U8(v); }
void Put(ByteReader& r, uint8_t& v) { v = r.U8(); }
template <std::size_t N> void Put(ByteWriter& w, const FixedText<N>& t) { w.Text(t); }
template <std::size_t N> void Put(ByteReader& r, FixedText<N>& t) { r.Text(t); }

template <class IO, class Ch> void ChannelIO(IO& io, Ch& c) {
    Put(io, c.Number);
    Put(io, c.StateFlag);
    Put(io, c.RxFreq);
    Put(io, c.TxOffsetDir);
    Put(io, c.TxOffset);
    Put(io, c.RxTone);
    Put(io, c.TxTone);
    Put(io, c.RxStepKind);
    Put(io, c.TxStepKind);
    Put(io, c.Scramble);
    Put(io, c.BusyLock);
    Put(io, c.RevTalkMode);
    Put(io, c.TxInhibit);
    Put(io, c.Talkaround);
    Put(io, c.Reserved54);
    Put(io, c.PttId);
    Put(io, c.Whisper);
    Put(io, c.Spacing);
    Put(io, c.OptSignal);
    Put(io, c.Compander);
    Put(io, c.Reverse);
    Put(io, c.TxPower);
    Put(io, c.AutoDialMem);
    Put(io, c.ScanSkip);
    Put(io, c.Name);
    Put(io, c.IdCode);
    Put(io, c.IdCodeMaxLen);
    Put(io, c.SignalLogic);
}

template <class IO, class Code> void DtmfCodeIO(IO& io, Code& c) {
    Put(io, c.Length);
    Put(io, c.Digits);
}

template <class IO, class Plug> void PlugIO(IO& io, Plug& p) {
    Put(io, p.FileTag);
    Put(io, p.ChannelCount);
    for (auto& ch : p.Channels) ChannelIO(io, ch);
    for (auto& fm : p.FmPresets) {
        Put(io, fm.EmptyFlag);
        Put(io, fm.Freq);
    }
    for (auto& tf : p.TestFreqs) {
        Put(io, tf.Freq1);
        Put(io, tf.Freq2);
    }
    Put(io, p.ModelInfo.Platform);
    Put(io, p.ModelInfo.BandCode);
    auto& opt = p.Features.OptFeatures;
    for (const auto& f : OptFeatureFields()) Put(io, opt.*(f.Member));
    Put(io, opt.PowerOnText);
    Put(io, opt.ChDispOption);
    Put(io, opt.AlarmKey);
    auto& dtmf = p.Features.Dtmf;
    for (const auto& f : DtmfFields()) Put(io, dtmf.*(f.Member));
    for (auto& c : dtmf.Special) DtmfCodeIO(io, c);
    for (auto& c : dtmf.Codes) DtmfCodeIO(io, c);
    for (auto& line : p.Features.EmbMsg.Line) Put(io, line);
}

} // namespace

DatImage EncodeCodePlug(const CodePlugRecord& plug) {
    DatImage out{};
    ByteWriter w(out);
    PlugIO(w, plug);
    assert(w.Position() == kDatFileSize);
    return out;
}

CodePlugRecord DecodeCodePlug(std::span<const uint8_t, kDatFileSize> bytes) {
    CodePlugRecord plug;
    ByteReader r(bytes);
    PlugIO(r, plug);
    assert(r.Position() == kDatFileSize);
    return plug;
}

} // namespace pz
