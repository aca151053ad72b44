/*
 * Maps numeric text ids to language-file sections and reads a language file into an id-to-text
 * table on the first lookup after UseFile. It also provides text helpers for filling %1..%9
 * placeholders and for trimming colons from captions.
 */
#include "session/Language.h"

#include "codec/TextHelpers.h"

namespace pz {

const char* SectionForTextId(int id) {
    struct Range {
        int Below;
        const char* Section;
    };
    static const Range ranges[] = {
        {9000, "OTHER"},  {10000, "Msg"},         {11000, "Menu"},        {12000, "ToolBar"}, {13000, "Main"},
        {14000, "Model"}, {15000, "ChannelInfo"}, {16000, "ChannelEdit"}, {17000, "Option"},  {18000, "Radio"},
        {19000, "DTMF"},  {20000, "TestFre"},     {21000, "EMG"},         {22000, "Local"},   {23000, "Port"},
        {24000, "Lang"},  {25000, "About"},       {26000, "CHEdit"},      {27000, "CHBatch"},
    };
    // The first range whose bound exceeds the id wins: 12500 gives "Main", and anything from 27000
    // up gives "Others".
    for (const auto& r : ranges)
        if (id < r.Below) return r.Section;
    return "Others";
}

std::string FillText(const std::string& text, const std::vector<std::string>& values) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        // Only %1 to %9 are placeholders: "%0" and a trailing "%" are copied as they are. A
        // missing value drops the placeholder, so "Ch %1 of %2" with {"5"} gives "Ch 5 of ".
        if (text[i] == '%' && next >= '1' && next <= '9') {
            const auto n = static_cast<std::size_t>(next - '1');
            if (n < values.size()) out += values[n];
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string WithoutColon(std::string caption) {
    static const std::string kWideColon = "\xEF\xBC\x9A";
    // Colons, blanks and wide colons are removed in any mix from the end: "Name : " gives "Name".
    for (;;) {
        if (!caption.empty() && (caption.back() == ':' || caption.back() == ' '))
            caption.pop_back();
        else if (caption.size() >= kWideColon.size() &&
                 caption.compare(caption.size() - kWideColon.size(), kWideColon.size(), kWideColon) == 0)
            caption.resize(caption.size() - kWideColon.size());
        else
            return caption;
    }
}

const char* LanguageFileFor(int languageId) {
    if (languageId == kLanguageEnglish) return "english.ini";
    if (languageId == kLanguageChinese) return "chinese.ini";
    return nullptr;
}

void LanguageTexts::UseFile(const std::filesystem::path& path) {
    // An unchanged path that is already loaded keeps its table. Any other call marks the table
    // stale, so the next lookup reads the file again.
    if (path == path_ && loaded_) return;
    path_ = path;
    loaded_ = false;
}

// The file is read once into a table; only keys that are the plain decimal
// form of an id, in the section that id belongs to, count.
void LanguageTexts::Load() const {
    texts_.clear();
    IniFile::Load(path_).ForEachKey([&](const std::string& section, const std::string& key, const std::string& value) {
        // At most nine digits keeps stoi within int range. A leading zero, as in "007", is not the
        // plain form of an id.
        if (key.empty() || key.size() > 9 || key.find_first_not_of("0123456789") != std::string::npos ||
            (key.size() > 1 && key[0] == '0'))
            return;
        int id = std::stoi(key);
        // A key outside the section that its id belongs to is ignored, and for a repeated id the
        // first entry kept wins.
        if (EqualsNoCase(section, SectionForTextId(id))) texts_.emplace(id, value);
    });
    loaded_ = true;
}

std::string LanguageTexts::GetLangText(int id) const {
    if (!loaded_) Load();
    auto it = texts_.find(id);
    std::string text = it == texts_.end() ? std::string() : it->second;
    // The lookup buffer holds 254 characters; never cut inside a UTF-8 sequence.
    if (text.size() > 254) {
        std::size_t cut = 254;
        // If byte 254 is a UTF-8 continuation byte, the cut moves back to its lead byte so that
        // the whole character is dropped.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.resize(cut);
    }
    std::size_t lead = text.find_first_not_of(' ');
    return lead == std::string::npos ? std::string() : text.substr(lead);
}

} // namespace pz
