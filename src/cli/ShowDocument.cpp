/*
 * Renders the session's code-plug and the radio information for the command line, each in two
 * forms: an aligned plain-text report and a single JSON object. Both channel listings walk the
 * used slots in order of channel number through SortedSlots, so where a channel sits in the record
 * does not change the output. Frequency texts come from the codec conversions with the session's
 * band. A FrequencyError turns a text row into question marks; in JSON it leaves the transmit text
 * empty. The two radio-information outputs share one field list, so they carry the same entries in
 * the same order.
 */
#include "cli/ShowDocument.h"

#include <algorithm>
#include <cstdio>

#include "channels/ChannelTable.h"
#include "channels/GridText.h"
#include "cli/Json.h"
#include "codec/Frequency.h"
#include "codeplug/Catalogue.h"
#include "link/Frames.h"
#include "link/MemoryMap.h"
#include "session/Session.h"

namespace pz {

namespace {

// Slot indexes 0 to UsedChannels-1, ordered by channel number. std::sort is not stable, so two
// slots holding the same number may come out in either order.
std::vector<int> SortedSlots(const CodePlugRecord& plug) {
    std::vector<int> slots;
    for (int i = 0; i < UsedChannels(plug); ++i)
        slots.push_back(i);
    std::sort(slots.begin(), slots.end(),
              [&](int a, int b) { return plug.Channels[a].Number < plug.Channels[b].Number; });
    return slots;
}

// The transmit column text for one channel. It is empty when TxFreText throws FrequencyError,
// which its header gives for an empty receive text. One such channel therefore does not abort the
// JSON export.
std::string TxTextOrEmpty(const Session& s, const ChannelRecord& ch, bool showOffset) {
    try {
        return TxFreText(s.band(), FieldValue(ch.RxFreq), FieldValue(ch.TxOffset), ch.TxOffsetDir, showOffset, nullptr);
    } catch (const FrequencyError&) {
        return "";
    }
}

// Left-aligns text in a column of the given width and adds one separating space. Text at or over
// the width is kept whole, so a long cell pushes the rest of the row right. Example: "Name" at
// width 6 gets two spaces of padding plus the separator, 7 characters in all.
std::string Pad(const std::string& text, std::size_t width) {
    std::string out = text;
    // Count UTF-8 characters, not bytes, so Chinese headers line up too.
    std::size_t chars = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++chars;
    if (chars < width) out.append(width - chars, ' ');
    return out + " ";
}

} // namespace

// Builds the human-readable report. A header block gives the model, platform, band and file tag.
// Titled sections then follow for channels, options, DTMF, message lines and FM presets.
std::string DocumentText(const Session& s) {
    const auto& plug = s.doc.CodePlug;
    std::string out;
    out += "Model:    " + ModelOfPlatform(s.band().PlatformName, s.band().BandText) + "\n";
    out += "Platform: " + s.band().PlatformName + "\n";
    out += "Band:     " + s.band().BandText + "\n";
    out += "Format:   " + FieldValue(plug.FileTag) + "\n\n";

    const bool offset = s.habits.UseOffsetFre;
    // Display widths of the ten grid columns, counted in characters. The header and every row are
    // padded with this one table, so their columns line up.
    static const std::size_t widths[10] = {4, 10, 10, 6, 9, 9, 7, 9, 9, 8};
    std::string header;
    for (int c = 0; c < 10; ++c)
        header += Pad(s.GetLangText(GridHeaderId(c, offset)), widths[c]);
    // The memory channels are counted, as the printed report counts them; the VFO is listed too.
    int memory = 0;
    for (int slot = 0; slot < UsedChannels(plug); ++slot)
        memory += plug.Channels[slot].Number != kVfoNumber ? 1 : 0;
    out += "Channels (" + std::to_string(memory) + "):\n" + header + "\n";
    // Rows follow channel number, so the VFO row appears wherever its number sorts.
    for (int slot : SortedSlots(plug)) {
        std::vector<std::string> cells;
        // A FrequencyError keeps the row: the title stays, the two frequency cells show "?", and
        // the rest are blank. The fallback list supplies the ten cells that the padding loop
        // reads.
        try {
            cells = GridRowTexts(s, plug.Channels[slot].Number, offset);
        } catch (const FrequencyError&) {
            cells = {GridRowTitle(plug.Channels[slot].Number), "?", "?", "", "", "", "", "", "", ""};
        }
        std::string line;
        for (int c = 0; c < 10; ++c)
            line += Pad(cells[c], widths[c]);
        // Spaces left by padding are trimmed, so each line ends at its last non-empty cell.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out += line + "\n";
    }

    out += "\nOptions:\n";
    const auto& opt = plug.Features.OptFeatures;
    // Each option in OptFeatureFields is read through its member pointer and printed as a number.
    // The power-on text, channel display option and alarm key are written after them one by one.
    for (const auto& f : OptFeatureFields())
        out += "  " + std::string(f.Name) + " = " + std::to_string(opt.*(f.Member)) + "\n";
    out += "  PowerOnText = \"" + FieldValue(opt.PowerOnText) + "\"\n";
    out += "  ChDispOption = " + std::to_string(opt.ChDispOption) + "\n";
    out += "  AlarmKey = " + std::to_string(opt.AlarmKey) + "\n";

    out += "\nDTMF:\n";
    const auto& dtmf = plug.Features.Dtmf;
    for (const auto& f : DtmfFields())
        out += "  " + std::string(f.Name) + " = " + std::to_string(dtmf.*(f.Member)) + "\n";
    static const char* const kSpecial[4] = {"PTT ID start", "PTT ID end", "Remote stun", "Remote kill"};
    // Only the first Length characters of Digits are printed. A length below 0 or above 16 is
    // taken as 0, so nothing is printed for it.
    auto digits = [](const DtmfCode& c) {
        int len = c.Length < 0 || c.Length > 16 ? 0 : c.Length;
        return std::string(c.Digits.data(), static_cast<std::size_t>(len));
    };
    for (int i = 0; i < kDtmfSpecialCount; ++i)
        out += "  " + std::string(kSpecial[i]) + ": " + digits(dtmf.Special[i]) + "\n";
    // Memory codes with no digits are left out. Numbering starts at 1, so code index 0 prints as
    // "Memory 1".
    for (int i = 0; i < kDtmfMemoryCount; ++i)
        if (dtmf.Codes[i].Length > 0) out += "  Memory " + std::to_string(i + 1) + ": " + digits(dtmf.Codes[i]) + "\n";

    out += "\nMessage:\n";
    for (const auto& line : plug.Features.EmbMsg.Line)
        out += "  \"" + FieldValue(line) + "\"\n";

    out += "\nFM presets:\n";
    bool anyPreset = false;
    for (int i = 0; i < kFmPresetCount; ++i) {
        // A nonzero EmptyFlag marks an unused preset. Used presets keep their own 1-based position
        // even when earlier ones are skipped.
        if (plug.FmPresets[i].EmptyFlag != 0) continue;
        anyPreset = true;
        out += "  " + std::to_string(i + 1) + ": " + FieldValue(plug.FmPresets[i].Freq) + "\n";
    }
    if (!anyPreset) out += "  (none)\n";
    return out;
}

// Serialises the document as one JSON object. It holds the identity fields and each used channel
// in number order, with all its stored fields plus the derived RxText and TxText. After those come
// every FM preset and test frequency (used or not), the options, DTMF and the message lines.
// Unlike the text report, empty presets and zero-length DTMF codes are included with their raw
// values.
std::string DocumentJson(const Session& s) {
    const auto& plug = s.doc.CodePlug;
    JsonWriter j;
    j.BeginObject();
    j.Field("FileTag", FieldValue(plug.FileTag));
    j.Field("PlatformName", s.band().PlatformName);
    j.Field("BandText", s.band().BandText);
    j.Field("Model", ModelOfPlatform(s.band().PlatformName, s.band().BandText));
    j.Key("ModelInfo").BeginObject();
    j.Field("Platform", FieldValue(plug.ModelInfo.Platform));
    j.Field("BandCode", plug.ModelInfo.BandCode);
    j.EndObject();

    j.Key("Channels").BeginArray();
    for (int slot : SortedSlots(plug)) {
        const ChannelRecord& c = plug.Channels[slot];
        j.BeginObject();
        j.Field("Number", c.Number).Field("StateFlag", c.StateFlag);
        j.Field("RxFreq", FieldValue(c.RxFreq)).Field("TxOffsetDir", c.TxOffsetDir);
        j.Field("TxOffset", FieldValue(c.TxOffset));
        j.Field("RxTone", c.RxTone).Field("TxTone", c.TxTone);
        j.Field("RxStepKind", c.RxStepKind).Field("TxStepKind", c.TxStepKind);
        j.Field("Scramble", c.Scramble).Field("BusyLock", c.BusyLock);
        j.Field("RevTalkMode", c.RevTalkMode).Field("TxInhibit", c.TxInhibit);
        j.Field("Talkaround", c.Talkaround).Field("Reserved54", c.Reserved54);
        j.Field("PttId", c.PttId).Field("Whisper", c.Whisper).Field("Spacing", c.Spacing);
        j.Field("OptSignal", c.OptSignal).Field("Compander", c.Compander);
        j.Field("Reverse", c.Reverse).Field("TxPower", c.TxPower);
        j.Field("AutoDialMem", c.AutoDialMem).Field("ScanSkip", c.ScanSkip);
        j.Field("Name", FieldValue(c.Name)).Field("IdCode", FieldValue(c.IdCode));
        j.Field("IdCodeMaxLen", c.IdCodeMaxLen).Field("SignalLogic", c.SignalLogic);
        // RxText and TxText are display conversions placed next to the stored digits. TxText is
        // requested with showOffset false, so it holds the transmit frequency whatever the
        // session's offset habit.
        j.Field("RxText", StoredFreToText(s.band(), FieldValue(c.RxFreq), nullptr));
        j.Field("TxText", TxTextOrEmpty(s, c, false));
        j.EndObject();
    }
    j.EndArray();

    j.Key("FmPresets").BeginArray();
    for (const auto& fm : plug.FmPresets)
        j.BeginObject().Field("EmptyFlag", fm.EmptyFlag).Field("Freq", FieldValue(fm.Freq)).EndObject();
    j.EndArray();
    j.Key("TestFreqs").BeginArray();
    for (const auto& tf : plug.TestFreqs)
        j.BeginObject().Field("Freq1", FieldValue(tf.Freq1)).Field("Freq2", FieldValue(tf.Freq2)).EndObject();
    j.EndArray();

    const auto& opt = plug.Features.OptFeatures;
    j.Key("OptFeatures").BeginObject();
    for (const auto& f : OptFeatureFields())
        j.Field(f.Name, opt.*(f.Member));
    j.Field("PowerOnText", FieldValue(opt.PowerOnText));
    j.Field("ChDispOption", opt.ChDispOption).Field("AlarmKey", opt.AlarmKey);
    j.EndObject();

    const auto& dtmf = plug.Features.Dtmf;
    // Writes one DTMF code list as an array of Length and Digits objects. It is generic, so it
    // serves both the Special and the Codes arrays.
    auto codes = [&](const char* key, const auto& list) {
        j.Key(key).BeginArray();
        for (const auto& c : list)
            j.BeginObject().Field("Length", c.Length).Field("Digits", FieldValue(c.Digits)).EndObject();
        j.EndArray();
    };
    j.Key("Dtmf").BeginObject();
    for (const auto& f : DtmfFields())
        j.Field(f.Name, dtmf.*(f.Member));
    codes("Special", dtmf.Special);
    codes("Codes", dtmf.Codes);
    j.EndObject();

    j.Key("EmbMsg").BeginObject().Key("Line").BeginArray();
    for (const auto& line : plug.Features.EmbMsg.Line)
        j.Value(FieldValue(line));
    j.EndArray().EndObject();
    j.EndObject();
    return j.Text() + "\n";
}

namespace {
// One row of the radio-information output. Name is the JSON key, Label the caption in the text
// form, and Value the text shown in both.
struct InfoField {
    const char* Name;
    const char* Label;
    std::string Value;
};
// Collects the radio information in display order. When BandTextOf has no text for the band code,
// the band becomes a text naming the raw code; a code of 7 with no text, for example, gives
// "unknown (band code 7)". The model lookup gets the unaltered BandTextOf result, not that
// fallback.
std::vector<InfoField> InfoFields(const Session& s) {
    const RadioInfo& r = s.doc.Info;
    std::string band = BandTextOf(r.BandCode);
    if (band.empty()) band = "unknown (band code " + std::to_string(r.BandCode) + ")";
    return {{"Model", "Model", ModelOfPlatform(r.InfoPlatform, BandTextOf(r.BandCode))},
            {"Band", "Band", band},
            {"AreaCode", "Area code", r.AreaCode},
            {"SerialNo", "Serial number", InfoText(r.SerialNo)},
            {"FactoryDate", "Date of manufacture", InfoText(r.FactoryDate)},
            {"RepairDate", "Repair date", InfoText(r.RepairDate)},
            {"RepairReason", "Repair reason", InfoText(r.RepairReason)},
            {"VersionInfo", "Version", r.VersionInfo},
            {"BatchNo", "Batch number", InfoText(r.BatchNo)},
            {"CustomerCode", "Customer code", InfoText(r.CustomerCode)},
            {"DealerCode", "Dealer code", InfoText(r.DealerCode)},
            {"StockInDate", "Stock-in date", InfoText(r.StockInDate)},
            {"SaleDate", "Sale date", InfoText(r.SaleDate)},
            {"Handler", "Person in charge", InfoText(r.Handler)}};
}
} // namespace

// Each label plus its colon is padded to 21 characters and followed by the value, one field per
// line.
std::string RadioInfoText(const Session& s) {
    std::string out;
    for (const auto& f : InfoFields(s))
        out += Pad(std::string(f.Label) + ":", 21) + f.Value + "\n";
    return out;
}

// Takes the model and band code from the identity reply, narrowing the band code to int16_t. The
// version is built from Raw bytes 9 to 12 and stops at the first zero byte, so it holds at most
// four characters before TrimField.
void TakeRadioIdentity(RadioInfo& info, const RadioIdentity& id) {
    info.InfoPlatform = id.RadioModel;
    info.BandCode = static_cast<int16_t>(id.RadioBandCode);
    // The version as the radio sent it, before the program maps it to the one it handles.
    std::string version;
    for (int i = 9; i <= 12 && id.Raw[i] != 0; ++i)
        version += static_cast<char>(id.Raw[i]);
    info.VersionInfo = TrimField(version);
}

// The same fields as RadioInfoText, keyed by Name, in one flat object.
std::string RadioInfoJson(const Session& s) {
    JsonWriter j;
    j.BeginObject();
    for (const auto& f : InfoFields(s))
        j.Field(f.Name, f.Value);
    j.EndObject();
    return j.Text() + "\n";
}

} // namespace pz
