/*
 * Applies the batch channel rules. Input texts are corrected by the dialog's raster and default
 * rules, then written channel by channel into the session's code-plug. Frequencies are worked as
 * whole units of 10 Hz (MHz × 100000), so snapping to a 5 or 6.25 kHz raster is integer
 * arithmetic. ApplyBatch normalises its copy of the request, can remove channels outside the
 * range, then writes the selected attributes of each channel in a fixed order. Only the receive
 * frequency creates a missing channel. Afterwards it checks channel references and announces the
 * change.
 */
#include "features/BatchRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "channels/ChannelTable.h"
#include "channels/Raster.h"
#include "codec/Frequency.h"
#include "codec/TextHelpers.h"
#include "codec/Tone.h"
#include "codeplug/DatFile.h"
#include "session/Session.h"

namespace pz {

namespace {

long long Nearest(double x) {
    return NearestWhole(x);
}

// Keeps a value on a 5 or 6.25 kHz raster point, else moves it down to 5 kHz.
long long OnRaster(long long units) {
    // Units are 10 Hz, so 500 is 5 kHz and 625 is 6.25 kHz. 1250 (12.5 kHz) is a multiple of 625
    // and stays; 700 (7 kHz) leaves remainder 200 and becomes 500.
    const long long r = units % 500;
    if (r != 0 && units % 625 != 0) units -= r;
    return units;
}

double Number(std::string_view text) {
    auto v = ParseNumber(text);
    return v ? *v : 0.0;
}

long long Whole(std::string_view text) {
    return static_cast<long long>(std::trunc(Number(text)));
}

long long Power10(std::size_t n) {
    long long p = 1;
    for (std::size_t i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Start ± step × k, wrapped into 0 .. modulo - 1.
long long Counted(long long start, long long step, int k, bool down, long long modulo) {
    // The C++ remainder keeps the sign of a negative value, so it is shifted back up: start 5,
    // step 3, k 4, down, modulo 10 gives -7, then 3.
    long long v = down ? start - step * k : start + step * k;
    v %= modulo;
    if (v < 0) v += modulo;
    return v;
}

// Pads with zeros on the left to n digits; a longer number is left as it is.
std::string Digits(long long v, std::size_t n) {
    std::string t = std::to_string(v);
    if (t.size() < n) t.insert(0, n - t.size(), '0');
    return t;
}

// A frequency typed into a start box, corrected as on leaving it.
std::string StartFrequency(const Band& band, std::string_view text) {
    // The text is first limited to the band, then snapped to the raster counted from the band's
    // lower edge, and formatted back as MHz.
    const std::string limited = FormatLimitedFre(band, text, nullptr);
    return FormatMHz(StepDataFre(band, Number(limited)));
}

int ToneAt(int start, long long interval, int k, bool down, const std::function<double()>& random, bool isRandom) {
    // A random tone is random() times kToneCount, cut to a whole number; the modulo keeps it below
    // kToneCount. Counted tones wrap around the same count.
    if (isRandom) return static_cast<int>(std::trunc(random() * kToneCount)) % kToneCount;
    return static_cast<int>(Counted(start, interval, k, down, kToneCount));
}

void SetTxFrequency(const Band& band, ChannelRecord& ch, double tx) {
    const double rx = Number(StoredFreToText(band, FieldValue(ch.RxFreq), nullptr));
    const double t = Number(FormatLimitedFre(band, FormatMHz(tx), nullptr));
    // d is the transmit frequency minus the receive frequency in 10 Hz units; its sign gives the
    // offset direction and its size the stored offset.
    const long long d = Nearest(t * 100000.0) - Nearest(rx * 100000.0);
    ch.TxOffsetDir = d > 0 ? kOffsetPlus : (d < 0 ? kOffsetMinus : kOffsetNone);
    char s[32];
    // The offset is seven digits: two whole MHz, then five 10 Hz units. d = 760000 (7.6 MHz) gives
    // "07" and "60000", so "0760000". Whole MHz above 99 wrap, because of the % 100.
    std::snprintf(s, sizeof s, "%02lld%05lld", std::llabs(d) / 100000 % 100, std::llabs(d) % 100000);
    SetField(ch.TxOffset, s);
}

// Maps a list attribute to its channel field. Busy lock is also set directly in ApplyBatch, which
// adds its own rule.
int16_t* ListMember(ChannelRecord& ch, int attribute) {
    switch (attribute) {
    case kBatchPower:
        return &ch.TxPower;
    case kBatchOptSignal:
        return &ch.OptSignal;
    case kBatchPttId:
        return &ch.PttId;
    case kBatchSpacing:
        return &ch.Spacing;
    case kBatchBusyLock:
        return &ch.BusyLock;
    case kBatchRevTalk:
        return &ch.RevTalkMode;
    case kBatchAutoDial:
        return &ch.AutoDialMem;
    case kBatchSignalLogic:
        return &ch.SignalLogic;
    default:
        return nullptr;
    }
}

int16_t* FlagMember(ChannelRecord& ch, int attribute) {
    switch (attribute) {
    case 14:
        return &ch.ScanSkip;
    case 15:
        return &ch.Scramble;
    case 16:
        return &ch.TxInhibit;
    case 17:
        return &ch.Talkaround;
    case 18:
        return &ch.Reverse;
    case 19:
        return &ch.Whisper;
    case 20:
        return &ch.Compander;
    default:
        return nullptr;
    }
}

} // namespace

std::string DefaultData(std::string_view text, std::string_view fallback) {
    return IsNumeric(text) ? std::string(text) : std::string(fallback);
}

double StepDataFre(const Band& band, double mhz) {
    // The raster is counted from the band's lower edge: with BandLow 136, 136.007 MHz is 700 units
    // above it, snapped to 500, giving 136.005.
    const long long L = Nearest(band.BandLow * 100000.0);
    const long long F = Nearest(mhz * 100000.0);
    return static_cast<double>(L + OnRaster(F - L)) / 100000.0;
}

std::string StepDataFree(std::string_view text) {
    // The same raster applied to a MHz text counted from zero, as used for the transmit offset.
    return FormatMHz(static_cast<double>(OnRaster(Nearest(Number(text) * 100000.0))) / 100000.0);
}

std::string StepData(std::string_view text) {
    // For a kHz step, times 100 gives 10 Hz units: "12.5" is 1250 and stays, "7" is 700 and
    // becomes "5".
    return PlainNumberText(static_cast<double>(OnRaster(Nearest(Number(text) * 100.0))) / 100.0);
}

std::string RangeBoxValue(std::string_view text) {
    // Text that is not a number gives "1". Other values are clamped to 1..128 and cut to their
    // whole part: "12.7" gives "12", "0.5" gives "1".
    if (!IsNumeric(text)) return "1";
    const double v = Number(text);
    if (v > 128) return "128";
    if (v < 1) return "1";
    return std::to_string(static_cast<long long>(std::trunc(v)));
}

BatchRequest DefaultBatchRequest(const Session& s) {
    BatchRequest r;
    r.Selected.fill(false);
    for (int i = 0; i < kBatchAttributes; ++i)
        r.Selected[i] = s.settings.BatchFunFlags[i] != 0;
    r.RxStart = r.TxStart = FormatMHz(s.band().BandLow);
    return r;
}

void NormaliseBatchInputs(const Session& s, BatchRequest& r) {
    const Band& band = s.band();
    auto kHz = [](std::string& step) {
        // A step above 1000 kHz is cut to 1000 before it is snapped to the raster.
        if (auto v = ParseNumber(step); v && *v > 1000) step = "1000";
        step = StepData(step);
    };
    if (r.Selected[kBatchRx]) {
        r.RxStart = StartFrequency(band, r.RxStart);
        kHz(r.RxStep);
    }
    if (r.Selected[kBatchTx]) {
        if (r.TxMode == BatchTxMode::Offset) r.TxOffset = StepDataFree(r.TxOffset);
        if (r.TxMode == BatchTxMode::Start) {
            r.TxStart = StartFrequency(band, r.TxStart);
            kHz(r.TxStep);
        }
    }
    if (r.Selected[kBatchRxTone]) r.RxToneInterval = DefaultData(r.RxToneInterval, "0");
    if (r.Selected[kBatchTxTone]) r.TxToneInterval = DefaultData(r.TxToneInterval, "0");
    if (r.Selected[kBatchName] && r.NameNumbered) {
        r.NameStart = DefaultData(r.NameStart, "0");
        r.NameStep = DefaultData(r.NameStep, "0");
        // The name step may not have more digits than the start, so the step never exceeds the
        // counter's width.
        if (r.NameStep.size() > r.NameStart.size()) r.NameStep.resize(r.NameStart.size());
    }
    if (r.Selected[kBatchIdCode]) {
        // The start box holds 3 digits with DTMF signalling, else 10.
        const std::size_t maxId = s.doc.CodePlug.Features.Dtmf.DtmfSignal != 0 ? 3 : 10;
        if (r.IdStart.size() > maxId) r.IdStart.resize(maxId);
        r.IdStart = DefaultData(r.IdStart, "000");
        // A start with fewer than three digits, after any non-numeric text has become "000", is
        // reset to "000", so an ID code always has at least three digits.
        if (r.IdStart.size() < 3) r.IdStart = "000";
        r.IdInterval = DefaultData(r.IdInterval, "0");
        if (r.IdInterval.size() > r.IdStart.size()) r.IdInterval.resize(r.IdStart.size());
    }
}

void ApplyBatch(Session& s, BatchRequest r, const std::function<double()>& random) {
    // Names are capitals, however the text was given.
    for (char& letter : r.NameText)
        if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    const Band& band = s.band();
    auto& plug = s.doc.CodePlug;
    int from = 1, to = 128;
    if (!r.AllChannels) {
        // Range texts get the range box's own correction before use; a reversed range is swapped.
        from = std::stoi(RangeBoxValue(r.From));
        to = std::stoi(RangeBoxValue(r.To));
        if (to < from) std::swap(from, to);
    }
    NormaliseBatchInputs(s, r);
    if (r.DeleteOutside && !r.AllChannels) {
        // Channel 129 (the VFO) is never removed.
        for (int slot = 0; slot < UsedChannels(plug);) {
            const int n = plug.Channels[slot].Number;
            // After a removal the slot index is not advanced, so the same index is examined again.
            if (n <= 128 && (n < from || n > to))
                RemoveChannelSlot(plug, slot);
            else
                ++slot;
        }
    }
    const double rxStart = Number(r.RxStart), rxStep = Number(r.RxStep);
    const double txStart = Number(r.TxStart), txStep = Number(r.TxStep), txOffset = Number(r.TxOffset);
    // Busy lock (10) is moved last so that it sees the final tones and the Reverse flag (18),
    // which its rule depends on.
    static const int kOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 10};
    for (int ch = from; ch <= to; ++ch) {
        const int k = ch - from;
        for (int attribute : kOrder) {
            if (!r.Selected[attribute]) continue;
            int slot = FindChannelSlot(plug, ch);
            if (attribute == kBatchRx) {
                // Steps are in kHz and divided by 1000 to give MHz: start 145.000, step 12.5, k 2
                // gives 145.025.
                const double f = r.RxDown ? rxStart - rxStep * k / 1000.0 : rxStart + rxStep * k / 1000.0;
                const std::string text = FormatLimitedFre(band, FormatMHz(f), nullptr);
                if (slot < 0) {
                    // A failed append leaves the channel missing, so each later attribute for it
                    // finds no slot and is skipped.
                    if (!AppendChannel(s, ch, text)) continue;
                    slot = FindChannelSlot(plug, ch);
                } else {
                    SetField(plug.Channels[slot].RxFreq, TextToStoredFre(band, text));
                }
                SnapChannelFre(band, plug.Channels[slot], nullptr);
                continue;
            }
            if (slot < 0) continue; // only the receive frequency makes a channel
            ChannelRecord& c = plug.Channels[slot];
            switch (attribute) {
            case kBatchTx:
                // A channel without a receive frequency keeps its transmit settings, because the
                // offset is worked out from that frequency.
                if (!HasReceiveFrequency(c)) break;
                if (r.TxMode == BatchTxMode::Default) {
                    c.TxOffsetDir = kOffsetNone;
                    SetField(c.TxOffset, "0000000");
                } else {
                    const double rx = Number(StoredFreToText(band, FieldValue(c.RxFreq), nullptr));
                    double t = r.TxMode == BatchTxMode::Offset
                                   ? (r.TxMinus ? rx - txOffset : rx + txOffset)
                                   : (r.TxDown ? txStart - txStep * k / 1000.0 : txStart + txStep * k / 1000.0);
                    // Rounding to five decimals, whole 10 Hz units, removes the floating-point
                    // error left by the sums above before the offset is taken.
                    t = std::nearbyint(t * 100000.0) / 100000.0;
                    SetTxFrequency(band, c, t);
                }
                SnapChannelFre(band, c, nullptr);
                break;
            case kBatchRxTone:
                c.RxTone = static_cast<int16_t>(
                    ToneAt(r.RxToneStart, Whole(r.RxToneInterval), k, r.RxToneDown, random, r.RxToneRandom));
                break;
            case kBatchTxTone:
                c.TxTone = r.TxToneSame ? c.RxTone
                                        : static_cast<int16_t>(ToneAt(r.TxToneStart, Whole(r.TxToneInterval), k,
                                                                      r.TxToneDown, random, r.TxToneRandom));
                break;
            case kBatchName:
                if (c.Number > 128) break;
                if (!r.NameNumbered) {
                    SetField(c.Name, r.NameText.substr(0, 5));
                } else {
                    // The counter takes up to five digits from the start's length, and the text
                    // fills the rest of the five characters. Text "CH", start "01", step 1, k 3
                    // gives prefix "CH" and 4 mod 100, so the name is "CH04".
                    const std::size_t n = std::min<std::size_t>(r.NameStart.size(), 5);
                    const std::string prefix = r.NameText.substr(0, 5 - n);
                    const long long v = Counted(Whole(r.NameStart), Whole(r.NameStep), k, r.NameDown, Power10(n));
                    SetField(c.Name, prefix + Digits(v, n));
                }
                break;
            case kBatchIdCode: {
                const std::size_t n = std::min<std::size_t>(r.IdStart.size(), 10);
                const long long v = Counted(Whole(r.IdStart), Whole(r.IdInterval), k, r.IdDown, Power10(n));
                SetField(c.IdCode, Digits(v, n));
                break;
            }
            case kBatchBusyLock: {
                c.BusyLock = static_cast<int16_t>(r.Lists[kBatchBusyLock - kBatchPower]);
                const int tone = c.Reverse != 0 ? c.TxTone : c.RxTone;
                // The tone that counts is the transmit tone when Reverse is set, else the receive
                // tone. Without it, the list value 2 falls back to 1.
                if (tone == 0 && c.BusyLock == 2) c.BusyLock = 1;
                break;
            }
            default:
                // The remaining list attributes take their value at index attribute − 6 of Lists;
                // on/off attributes take theirs at index attribute − 14 of Flags.
                if (int16_t* m = ListMember(c, attribute))
                    *m = static_cast<int16_t>(r.Lists[attribute - kBatchPower]);
                else if (int16_t* f = FlagMember(c, attribute))
                    *f = r.Flags[attribute - kBatchScanSkip] ? 1 : 0;
            }
        }
    }
    // Run once after all channels are written, because removals and new channels can change what
    // references point at.
    CheckChannelRefs(s);
    s.changes.Announce(Change::AllChannels);
}

bool SaveBatchFunFlags(const Session& s) {
    // The flags array is written whole, one element per attribute.
    return WriteFileAtomically(s.paths.BatchFunIni(), s.settings.BatchFunFlags.data(), s.settings.BatchFunFlags.size());
}

} // namespace pz
