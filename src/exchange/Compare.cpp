/*
 * Compares two documents by the texts a user would see rather than by their stored bytes: channel
 * fields as the grid and channel dialog show them, settings as their windows show them, the
 * factory test frequencies, the model and the band. Each document is put into the session in turn
 * and described, and CompareDocuments then walks channel numbers 1 to the VFO number and every
 * setting name, collecting a Difference with the A and B texts. Only after all differences are
 * gathered does each get its localized location text; DifferencesText renders them as plain lines
 * through Difference::Where.
 */
#include "exchange/Compare.h"

#include <map>
#include <utility>

#include "channels/ChannelFields.h"
#include "channels/ChannelTable.h"
#include "channels/GridText.h"
#include "codec/Frequency.h"
#include "codec/GbkText.h"
#include "codec/MessageIds.h"
#include "codec/TextHelpers.h"
#include "codeplug/Catalogue.h"
#include "features/FeatureSettings.h"
#include "session/Session.h"

namespace pz {

namespace {

// One document's view; channels are keyed by number, so both documents list them in the same order
// and each channel's fields come in the ChannelFields order.
struct Described {
    // channel number -> field name -> shown text, in the table's field order
    std::map<int, std::vector<std::pair<std::string, std::string>>> Channels;
    std::vector<ShownSetting> Settings;
    std::string Model, Band;
};

// An index outside the list, negative included, falls back to the bare number: a 3-item list with
// value 5 gives "5".
std::string ListText(const std::vector<std::string>& items, int value) {
    return value >= 0 && value < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(value)]
                                                                : std::to_string(value);
}

// A test frequency as MHz ("435.10000"), empty when the slot holds none.
std::string TestFreqText(const std::string& stored) {
    if (stored.empty() || stored == "FFFFFFFF") return "";
    // An 8-digit numeric slot splits after three digits, with the integer part losing leading
    // zeros: "43510000" gives "435.10000" and "04350000" gives "43.50000"; other stored forms are
    // returned unchanged.
    if (stored.size() != 8 || !IsNumeric(stored)) return stored;
    return std::to_string(std::stoi(stored.substr(0, 3))) + "." + stored.substr(3);
}

// Reads whatever document the session currently holds; DescribeDocument is what chooses which one.
Described Describe(Session& s) {
    Described d;
    const auto& plug = s.doc.CodePlug;
    for (int i = 0; i < UsedChannels(plug); ++i) {
        const ChannelRecord& ch = plug.Channels[i];
        // Numbers outside 1 to the VFO number are left out, and for a duplicated number only the
        // first record in table order is kept.
        if (ch.Number >= 1 && ch.Number <= kVfoNumber && !d.Channels.count(ch.Number))
            d.Channels.emplace(ch.Number, ChannelFieldTexts(s, ch));
    }
    d.Settings = ShownSettings(s);
    // The texts the radio keeps are in its code page, compared and shown as
    // UTF-8; list entries and the like are the language file's own.
    for (auto& setting : d.Settings)
        if (setting.Name.rfind("EmbMsg.", 0) == 0 || setting.Name == "OptFeatures.PowerOnText")
            setting.Text = GbkToUtf8(setting.Text);
    // The factory test frequencies, which no window shows, by slot: receive
    // and transmit.
    for (int k = 0; k < kTestFreqCount; ++k) {
        const TestFreqEntry& t = plug.TestFreqs[static_cast<std::size_t>(k)];
        // Receive and transmit are joined by a space, so a slot with only a receive frequency
        // reads "435.10000 " and an empty slot reads "", which the comparison treats like a
        // setting that is absent.
        const std::string f1 = TestFreqText(FieldValue(t.Freq1)), f2 = TestFreqText(FieldValue(t.Freq2));
        d.Settings.push_back({"TestFreqs." + std::to_string(k + 1), f1.empty() && f2.empty() ? "" : f1 + " " + f2,
                              std::to_string(k + 1)});
    }
    d.Model = ModelOfPlatform(s.band().PlatformName, s.band().BandText);
    d.Band = s.band().BandText;
    return d;
}

// The session's document is the given one while the view is taken.
Described DescribeDocument(Session& s, Document& doc) {
    Described d;
    // Describe runs while doc stands in for the session's own document.
    WithDocument(s, doc, [&] { d = Describe(s); });
    return d;
}

// The first field is taken as the receive frequency and the third as the name; at() throws if
// fewer than three fields are given.
std::string Summary(const std::vector<std::pair<std::string, std::string>>& fields) {
    // The receive frequency and the name say which channel it is.
    std::string text = fields.at(0).second;
    const std::string& name = fields.at(2).second;
    if (!name.empty()) text += " " + name;
    return text;
}

// The title of the window that shows a setting, by the setting's name.
int WindowTitleOf(const std::string& setting) {
    // Prefixes are tried in order, so "Dtmf.Codes." must stay ahead of "Dtmf." for the longer
    // match to win; an unknown prefix yields 0 and an empty title.
    static const std::pair<const char*, int> kTitles[] = {{"OptFeatures.", 16000}, {"Dtmf.Codes.", 18004},
                                                          {"Dtmf.", 18000},        {"EmbMsg.", 20000},
                                                          {"FmPresets.", 17000},   {"TestFreqs.", 19000}};
    for (const auto& [prefix, id] : kTitles)
        if (setting.rfind(prefix, 0) == 0) return id;
    return 0;
}

// Where the difference is, in the session's language; caption is the
// setting's caption as its window shows it.
std::string ShownWhere(const Session& s, const Difference& d, const std::string& caption) {
    // Channel field captions come from the field's dialog label without its colon, falling back to
    // the field name; Identity drops out of the switch to the code below it.
    switch (d.Kind) {
    case DifferenceKind::Channel: {
        const bool vfo = d.Channel == kVfoNumber;
        const std::string number = std::to_string(d.Channel);
        if (d.Field.empty()) return s.GetLangText(vfo ? kTxtWhereVfo : kTxtWhereChannel, {number});
        std::string fieldCaption = d.Field;
        for (const ChannelField& f : ChannelFields())
            if (d.Field == f.Name) fieldCaption = WithoutColon(s.GetLangText(f.DialogLabelId));
        return s.GetLangText(vfo ? kTxtWhereVfoField : kTxtWhereChannelField, {number, d.Field, fieldCaption});
    }
    case DifferenceKind::Setting: {
        const int title = WindowTitleOf(d.Field);
        return s.GetLangText(kTxtWhereSetting,
                             {d.Field, title ? s.GetLangText(title) : "", caption.empty() ? d.Field : caption});
    }
    case DifferenceKind::Identity:
        break;
    }
    // Any identity field other than "Model" is captioned as the band.
    const int id = d.Field == "Model" ? kTxtModelCaption : kTxtBandCaption;
    return s.GetLangText(kTxtWhereIdentity, {d.Field, "", WithoutColon(s.GetLangText(id))});
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

} // namespace

// When the grid row cannot be built because a frequency cannot be read, ten empty cells stand in,
// with columns 1 and 2 as "?". Fields without a grid column are read from the record through its
// member pointer; a field with neither gives an empty text.
std::vector<std::pair<std::string, std::string>> ChannelFieldTexts(const Session& s, const ChannelRecord& ch) {
    std::vector<std::string> cells;
    try {
        cells = GridRowTexts(s, ch.Number, false);
    } catch (const FrequencyError&) {
        cells.assign(10, "");
        cells[1] = cells[2] = "?";
    }
    std::vector<std::pair<std::string, std::string>> out;
    for (const ChannelField& f : ChannelFields()) {
        std::string text;
        if (f.GridColumn != 0) {
            text = cells[static_cast<std::size_t>(f.GridColumn)];
        } else if (f.Code == kColIdCode) {
            text = FieldValue(ch.IdCode);
        } else if (f.Member) {
            const int v = ch.*(f.Member);
            if (f.Kind == FieldKind::Check)
                text = s.GetLangText(v != 0 ? 14018 : 14017);
            else if (f.Code == kColBusyLock)
                text = ListText(BusyLockMasterList(s).Items, v);
            else if (f.Code == kColAutoDialMem)
                text = v == 0 ? s.GetLangText(14013) : std::to_string(v);
            else
                text = ListText(EditListFor(s, f.DialogIndex).Items, v);
        }
        // The name is in the radio's code page; it is compared and shown as
        // UTF-8. The other texts are the language file's own.
        out.emplace_back(f.Name, f.Code == kColName ? GbkToUtf8(text) : text);
    }
    return out;
}

// Unlike ShownWhere this is fixed English: "Channel 5 Name", "VFO", or just the field name for
// settings and identity.
std::string Difference::Where() const {
    switch (Kind) {
    case DifferenceKind::Channel: {
        std::string at = Channel == kVfoNumber ? "VFO" : "Channel " + std::to_string(Channel);
        return Field.empty() ? at : at + " " + Field;
    }
    case DifferenceKind::Setting:
    case DifferenceKind::Identity:
        break;
    }
    return Field;
}

std::vector<Difference> CompareDocuments(Session& s, const Document& a, const Document& b) {
    // Copies: the view is taken by putting each into the session in turn.
    Document docA = a, docB = b;
    const Described da = DescribeDocument(s, docA);
    const Described db = DescribeDocument(s, docB);
    std::vector<Difference> out;
    for (int n = 1; n <= kVfoNumber; ++n) {
        auto ia = da.Channels.find(n), ib = db.Channels.find(n);
        const bool inA = ia != da.Channels.end(), inB = ib != db.Channels.end();
        if (!inA && !inB) continue;
        // A channel present on one side only is one difference with an empty field and the present
        // side's summary.
        if (inA != inB) {
            out.push_back(
                {DifferenceKind::Channel, n, "", inA ? Summary(ia->second) : "", inB ? Summary(ib->second) : "", ""});
            continue;
        }
        // Fields are compared by position, which matches because both lists come from
        // ChannelFields.
        for (std::size_t f = 0; f < ia->second.size(); ++f)
            if (ia->second[f].second != ib->second[f].second)
                out.push_back(
                    {DifferenceKind::Channel, n, ia->second[f].first, ia->second[f].second, ib->second[f].second, ""});
    }
    // A setting one model's window does not show counts as empty there.
    std::map<std::string, std::string> settingsA, settingsB, captions;
    // emplace keeps the first entry, so a repeated setting name compares by its first text.
    for (const auto& setting : da.Settings)
        settingsA.emplace(setting.Name, setting.Text);
    for (const auto& setting : db.Settings)
        settingsB.emplace(setting.Name, setting.Text);
    // A's caption wins when both documents have one; B's fills in for settings only B shows.
    for (const auto* settings : {&da.Settings, &db.Settings})
        for (const auto& setting : *settings)
            captions.emplace(setting.Name, setting.Caption);
    auto textIn = [](const std::map<std::string, std::string>& settings, const std::string& name) {
        auto it = settings.find(name);
        return it == settings.end() ? std::string() : it->second;
    };
    for (const auto& setting : da.Settings)
        if (textIn(settingsB, setting.Name) != setting.Text)
            out.push_back(
                {DifferenceKind::Setting, 0, setting.Name, setting.Text, textIn(settingsB, setting.Name), ""});
    // B-only settings are reported only when non-empty, matching textIn's reading of an absent
    // setting as "".
    for (const auto& setting : db.Settings)
        if (!settingsA.count(setting.Name) && !setting.Text.empty())
            out.push_back({DifferenceKind::Setting, 0, setting.Name, "", setting.Text, ""});
    if (da.Model != db.Model) out.push_back({DifferenceKind::Identity, 0, "Model", da.Model, db.Model, ""});
    if (da.Band != db.Band) out.push_back({DifferenceKind::Identity, 0, "Band", da.Band, db.Band, ""});
    // Localized locations are added last, once every difference is known.
    for (Difference& d : out)
        d.Shown = ShownWhere(s, d, d.Kind == DifferenceKind::Setting ? textIn(captions, d.Field) : "");
    return out;
}

std::string DifferencesText(const std::vector<Difference>& differences) {
    std::string out;
    for (const auto& d : differences) {
        // "(none)" is only for the absent side of a whole-channel difference; every other value is
        // quoted, so an empty one shows as "", e.g. Channel 3: (none) -> "<summary>".
        const std::string a =
            d.Kind == DifferenceKind::Channel && d.Field.empty() && d.A.empty() ? "(none)" : Quoted(d.A);
        const std::string b =
            d.Kind == DifferenceKind::Channel && d.Field.empty() && d.B.empty() ? "(none)" : Quoted(d.B);
        out += d.Where() + ": " + a + " -> " + b + "\n";
    }
    return out;
}

} // namespace pz
