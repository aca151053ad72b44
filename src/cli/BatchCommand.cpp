/*
 * Turns the batch command's arguments into BatchOptions: a BatchRequest that starts from the
 * session's defaults with every attribute deselected, where each option selects one attribute and
 * fills in the texts as the batch dialog's boxes would hold them. Each value is checked against
 * the characters and length that box would take, and a bad one throws std::invalid_argument naming
 * the option, the value and what is allowed. BatchFileArgument finds the file before the full
 * parse, and BatchBandEdgeWarnings counts the channels a frequency ramp would push outside the
 * band.
 */
#include "cli/BatchCommand.h"

#include <algorithm>
#include <stdexcept>

#include "channels/ChannelTable.h"
#include "codec/Frequency.h"
#include "codec/TextHelpers.h"
#include "codec/Tone.h"
#include "session/Session.h"

namespace pz {

namespace {

[[noreturn]] void Bad(const std::string& option, const std::string& value, const std::string& allowed) {
    throw std::invalid_argument(option + " \"" + value + "\": " + allowed);
}

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto comma = text.find(',', start);
        // Empty parts are kept: "a,,b" gives three parts, and an empty text gives one empty part.
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

bool Only(const std::string& text, const char* allowed) {
    return text.find_first_not_of(allowed) == std::string::npos;
}

// A box's text as it could be typed: allowed characters, at most max of them.
std::string Box(const std::string& option, const std::string& text, const char* allowed, std::size_t max,
                const char* what) {
    // An empty text passes this check; callers that need a value test for it themselves.
    if (!Only(text, allowed) || text.size() > max)
        Bad(option, text, std::string("up to ") + std::to_string(max) + " " + what);
    // A frequency, offset or step is a number: a typing mistake is no band edge.
    if (std::string(allowed).find('.') != std::string::npos &&
        (std::count(text.begin(), text.end(), '.') > 1 || text.find_first_of("0123456789") == std::string::npos))
        Bad(option, text, std::string("not a number: up to ") + std::to_string(max) + " " + what);
    return text;
}

constexpr const char* kDigits = "0123456789";
constexpr const char* kDecimal = "0123456789.";

bool Direction(const std::string& option, const std::vector<std::string>& parts, std::size_t at) {
    // The direction part is optional; if present it must be "down" and be last. "1,2,down" gives
    // true, "1,2,up" throws, and "1,2,down,x" throws naming "x".
    if (parts.size() <= at) return false;
    if (parts.size() == at + 1 && parts[at] == "down") return true;
    Bad(option, parts.back(), "the last part may only be \"down\"");
}

int Tone(const Session& s, const std::string& option, const std::string& text) {
    // The tone text is read with the language's off text; a negative index means it matched
    // nothing.
    const int index = ToneIndexFromText(text, s.GetLangText(15030));
    if (index < 0) Bad(option, text, "a tone (67.0, 023N, 023I, OFF or 0..282)");
    return index;
}

int Position(const std::string& option, const std::string& value, int count) {
    // At most three digits are checked before stoi, so stoi can neither fail nor overflow; the
    // value must be below count.
    if (value.empty() || value.size() > 3 || !Only(value, kDigits) || std::stoi(value) >= count)
        Bad(option, value, "a list position 0.." + std::to_string(count - 1));
    return std::stoi(value);
}

} // namespace

std::string BatchFileArgument(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        // --delete-outside is the one option without a value; every other dash argument skips the
        // next one. The first argument left is the file, and "" means none.
        if (args[i] == "--delete-outside") continue;
        if (!args[i].empty() && args[i][0] == '-') {
            ++i; // its value
            continue;
        }
        return args[i];
    }
    return "";
}

BatchOptions ParseBatchOptions(const Session& s, const std::vector<std::string>& args) {
    BatchOptions o;
    BatchRequest& r = o.Request = DefaultBatchRequest(s);
    // The defaults give each attribute a value, but none is applied until an option selects it.
    r.Selected.fill(false);
    bool from = false, to = false;
    // The seven on/off attributes, in order from scan skip.
    const char* const flags[] = {"--scan-skip", "--scramble", "--tx-inhibit", "--talkaround",
                                 "--reverse",   "--whisper",  "--compander"};
    struct ListOption {
        const char* Name;
        int Attribute;
        int Count;
    };
    // Count is the number of list positions; the attribute minus kBatchPower indexes Lists.
    const ListOption lists[] = {{"--power", kBatchPower, 3},
                                {"--opt-signal", kBatchOptSignal, 2},
                                {"--ptt-id", kBatchPttId, 4},
                                {"--spacing", kBatchSpacing, 3},
                                {"--busy-lock", kBatchBusyLock, 4},
                                {"--rev-talk", kBatchRevTalk, 2},
                                {"--signal-logic", kBatchSignalLogic, 2}};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The value is taken by advancing i, so it is never read as an option itself; a missing
        // value throws.
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        if (a == "--from" || a == "--to") {
            // Box lets an empty text through, hence the extra test; the number is not checked
            // against 1..128 here.
            const std::string v = Box(a, value(), kDigits, 3, "digits (a channel 1..128)");
            if (v.empty()) Bad(a, v, "a channel 1..128");
            (a == "--from" ? r.From : r.To) = v;
            (a == "--from" ? from : to) = true;
            // Either option turns the request into a range; the check after the loop needs both.
            r.AllChannels = false;
        } else if (a == "--delete-outside") {
            r.DeleteOutside = true;
        } else if (a == "--seed") {
            const std::string v = value();
            // Nine digits always fit an unsigned.
            if (v.empty() || v.size() > 9 || !Only(v, kDigits)) Bad(a, v, "a whole number");
            o.Seed = static_cast<unsigned>(std::stoul(v));
        } else if (a == "--rx") {
            const auto p = Split(value());
            if (p.size() < 2 || p.size() > 3) Bad(a, args[i], "START,STEP[,down] in MHz and kHz");
            r.RxStart = Box(a, p[0], kDecimal, 9, "digits and \".\" for the start (MHz)");
            r.RxStep = Box(a, p[1], kDecimal, 6, "digits and \".\" for the step (kHz)");
            r.RxDown = Direction(a, p, 2);
            r.Selected[kBatchRx] = true;
        } else if (a == "--tx") {
            const std::string v = value();
            r.Selected[kBatchTx] = true;
            if (v == "default") {
                r.TxMode = BatchTxMode::Default;
            } else if (v.rfind("offset:", 0) == 0 && v.size() > 8 && (v[7] == '+' || v[7] == '-')) {
                r.TxMode = BatchTxMode::Offset;
                r.TxMinus = v[7] == '-';
                r.TxOffset = Box(a, v.substr(8), kDecimal, 8, "digits and \".\" for the offset (MHz)");
            } else if (v.rfind("start:", 0) == 0) {
                const auto p = Split(v.substr(6));
                if (p.size() < 2 || p.size() > 3) Bad(a, v, "start:START,STEP[,down]");
                r.TxMode = BatchTxMode::Start;
                r.TxStart = Box(a, p[0], kDecimal, 9, "digits and \".\" for the start (MHz)");
                r.TxStep = Box(a, p[1], kDecimal, 6, "digits and \".\" for the step (kHz)");
                r.TxDown = Direction(a, p, 2);
            } else {
                Bad(a, v, "default, offset:+OFFSET, offset:-OFFSET or start:START,STEP[,down]");
            }
        } else if (a == "--rx-tone" || a == "--tx-tone") {
            const bool rx = a == "--rx-tone";
            const std::string v = value();
            r.Selected[rx ? kBatchRxTone : kBatchTxTone] = true;
            // Only "same" sets TxToneSame, so any other --tx-tone value clears the default.
            if (!rx) r.TxToneSame = false;
            if (v == "random") {
                (rx ? r.RxToneRandom : r.TxToneRandom) = true;
            } else if (!rx && v == "same") {
                r.TxToneSame = true;
            } else {
                const auto p = Split(v);
                if (p.size() < 2 || p.size() > 3)
                    Bad(a, v, rx ? "TONE,INTERVAL[,down] or random" : "TONE,INTERVAL[,down], random or same");
                (rx ? r.RxToneStart : r.TxToneStart) = Tone(s, a, p[0]);
                (rx ? r.RxToneInterval : r.TxToneInterval) = Box(a, p[1], kDigits, 2, "digits for the interval");
                (rx ? r.RxToneDown : r.TxToneDown) = Direction(a, p, 2);
            }
        } else if (a == "--name") {
            const auto p = Split(value());
            r.Selected[kBatchName] = true;
            const char* letters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
            r.NameText = Box(a, p[0], letters, 5, "letters and digits for the text");
            // One part is fixed text, three or four add a start, a step and an optional "down",
            // and two parts are refused.
            if (p.size() == 1) {
                r.NameNumbered = false;
            } else if (p.size() == 3 || p.size() == 4) {
                r.NameNumbered = true;
                r.NameStart = Box(a, p[1], kDigits, 5, "digits for the start number");
                r.NameStep = Box(a, p[2], kDigits, 5, "digits for the step");
                r.NameDown = Direction(a, p, 3);
            } else {
                Bad(a, args[i], "TEXT or TEXT,START,STEP[,down]");
            }
        } else if (a == "--id") {
            const auto p = Split(value());
            if (p.size() < 2 || p.size() > 3) Bad(a, args[i], "START,INTERVAL[,down]");
            // The start ID takes 3 digits when the DTMF signalling value is nonzero and 10
            // otherwise.
            const std::size_t max = s.doc.CodePlug.Features.Dtmf.DtmfSignal != 0 ? 3 : 10;
            r.IdStart = Box(a, p[0], kDigits, max, "digits for the start ID");
            r.IdInterval = Box(a, p[1], kDigits, 10, "digits for the interval");
            r.IdDown = Direction(a, p, 2);
            r.Selected[kBatchIdCode] = true;
        } else if (a == "--auto-dial") {
            const std::string v = value();
            // Picker entry 0 is not compared; "0" always means none, any other value must match an
            // entry's text exactly, and the number parsed from that text is stored.
            const auto picker = AutoDialMemPicker(s);
            bool offered = v == "0";
            for (std::size_t k = 1; k < picker.size() && !offered; ++k)
                offered = picker[k] == v;
            if (!offered) {
                std::string allowed = "0 (none)";
                for (std::size_t k = 1; k < picker.size(); ++k)
                    allowed += ", " + picker[k];
                Bad(a, v, "a defined DTMF memory: " + allowed);
            }
            r.Lists[kBatchAutoDial - kBatchPower] = std::stoi(v);
            r.Selected[kBatchAutoDial] = true;
        } else {
            bool known = false;
            // A match on a list option sets known, which also stops the flag search below.
            for (const auto& l : lists)
                if (a == l.Name) {
                    r.Lists[l.Attribute - kBatchPower] = Position(a, value(), l.Count);
                    r.Selected[l.Attribute] = known = true;
                }
            for (int k = 0; k < 7 && !known; ++k)
                if (a == flags[k]) {
                    const std::string v = value();
                    // A flag takes only "0" or "1".
                    if (v != "0" && v != "1") Bad(a, v, "0 or 1");
                    r.Flags[k] = v == "1";
                    r.Selected[kBatchScanSkip + k] = known = true;
                }
            if (!known) {
                // The first bare argument is the file; a second one is reported as an unknown
                // option.
                if (!a.empty() && a[0] != '-' && o.File.empty())
                    o.File = a;
                else
                    throw std::invalid_argument("unknown option " + a);
            }
        }
    }
    // A range needs both ends, or neither.
    if (from != to) throw std::invalid_argument("--from and --to go together");
    if (o.File.empty()) throw std::invalid_argument("batch needs FILE");
    return o;
}

std::vector<std::string> BatchBandEdgeWarnings(const Session& s, const BatchRequest& r) {
    const Band& band = s.band();
    // The normalised copy supplies the steps as the batch will use them; the starts come from the
    // request as typed.
    BatchRequest normal = r; // the steps as the batch uses them
    NormaliseBatchInputs(s, normal);
    int from = 1, to = 128;
    if (!r.AllChannels) {
        from = std::stoi(RangeBoxValue(r.From));
        to = std::stoi(RangeBoxValue(r.To));
        // Reversed bounds are swapped, so --from 20 --to 10 checks 10..20.
        if (to < from) std::swap(from, to);
    }
    auto outside = [&](const std::string& start, const std::string& step, bool down, bool onlyChannels) {
        const auto first = ParseNumber(start);
        const double kHz = ParseNumber(step).value_or(0);
        int count = 0;
        for (int ch = from; first && ch <= to; ++ch) {
            // When only the transmit ramp is set, channel numbers that do not exist are skipped,
            // but k still counts them.
            if (onlyChannels && FindChannel(s.doc.CodePlug, ch) < 0) continue;
            const double k = ch - from;
            // k counts from the start of the range and the step is in kHz: start 144.0, step 12.5
            // and the fifth channel give 144.05 MHz.
            const double f = down ? *first - kHz * k / 1000.0 : *first + kHz * k / 1000.0;
            // The comparison is in whole 10 Hz units, so a frequency on the edge itself is not
            // counted as outside.
            if (TenHzUnits(f) < TenHzUnits(band.BandLow) || TenHzUnits(f) > TenHzUnits(band.BandHigh)) ++count;
        }
        return count;
    };
    std::vector<std::string> warnings;
    auto warn = [&](const char* option, int count) {
        // No message is made for a count of zero, and the wording follows singular or plural.
        if (count == 0) return;
        warnings.push_back(std::string(option) + ": " + std::to_string(count) +
                           (count == 1 ? " channel is" : " channels are") + " outside the band " + band.BandText +
                           " and " + (count == 1 ? "is" : "are") + " set to its edge");
    };
    if (r.Selected[kBatchRx]) warn("--rx", outside(r.RxStart, normal.RxStep, r.RxDown, false));
    // Only a transmit ramp (start mode) can cross a band edge; default and offset modes are not
    // counted.
    if (r.Selected[kBatchTx] && r.TxMode == BatchTxMode::Start)
        warn("--tx", outside(r.TxStart, normal.TxStep, r.TxDown, !r.Selected[kBatchRx]));
    return warnings;
}

} // namespace pz
