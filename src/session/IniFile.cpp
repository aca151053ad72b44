/*
 * Holds an INI file as its raw lines and parses each line again on every Get, Set or ForEachKey,
 * so comments, blank lines and ordering survive a rewrite. Load reads the bytes and Parse splits
 * them into lines; Text and Save join them again with CRLF. The profile helpers load the file anew
 * for each call, and writing reads, changes and saves it in turn.
 */
#include "session/IniFile.h"

#include <fstream>
#include <sstream>

#include "codec/TextHelpers.h"

namespace pz {

namespace {

std::string_view StripBom(std::string_view text) {
    // Skips the UTF-8 byte order mark.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        return text.substr(3);
    return text;
}

// The section name of a "[name]" line, or nullopt for any other line.
std::optional<std::string> SectionOf(const std::string& line) {
    std::string t = TrimBlanks(line);
    // "[ Main ] x" gives "Main"; a lone "[" or a line without ']' is not a section.
    if (t.size() >= 2 && t.front() == '[') {
        std::size_t close = t.find(']');
        if (close != std::string::npos) return TrimBlanks(std::string_view(t).substr(1, close - 1));
    }
    return std::nullopt;
}

// Splits "key = value" lines; comments and lines without "=" give nullopt.
bool KeyOf(const std::string& line, std::string& key, std::string& value) {
    std::string t = TrimBlanks(line);
    if (t.empty() || t[0] == ';') return false;
    std::size_t eq = t.find('=');
    if (eq == std::string::npos) return false;
    key = TrimBlanks(std::string_view(t).substr(0, eq));
    value = TrimBlanks(std::string_view(t).substr(eq + 1));
    // Only matching outer quotes are removed, and blanks inside stay: "\"Ann \"" gives "Ann ".
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return true;
}

} // namespace

bool IniFile::ParseSection(const std::string& line, std::string& section) {
    auto s = SectionOf(line);
    if (s) section = *s;
    return s.has_value();
}

bool IniFile::ParseKey(const std::string& line, std::string& key, std::string& value) {
    return KeyOf(line, key, value);
}

IniFile IniFile::Parse(std::string_view text) {
    IniFile ini;
    text = StripBom(text);
    std::size_t start = 0;
    // "a\r\nb" gives the lines "a" and "b". An empty piece after a final newline is not kept, so
    // "a\n" gives only "a" and Text writes it back as "a\r\n".
    while (start <= text.size()) {
        std::size_t nl = text.find('\n', start);
        std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (nl == std::string_view::npos) {
            if (!line.empty()) ini.lines_.emplace_back(line);
            break;
        }
        ini.lines_.emplace_back(line);
        start = nl + 1;
    }
    return ini;
}

IniFile IniFile::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str());
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
    bool inSection = false;
    std::string k, v;
    // Lines before the first section belong to no section. The first matching key in any section
    // of that name wins.
    for (const auto& line : lines_) {
        if (auto s = SectionOf(line)) {
            inSection = EqualsNoCase(*s, section);
            continue;
        }
        if (inSection && KeyOf(line, k, v) && EqualsNoCase(k, key)) return v;
    }
    return std::nullopt;
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    bool inSection = false;
    std::ptrdiff_t sectionEnd = -1;
    std::string k, v;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (auto s = SectionOf(lines_[i])) {
            // Only the first section with a matching name is searched and extended.
            if (inSection) break;
            inSection = EqualsNoCase(*s, section);
            if (inSection) sectionEnd = static_cast<std::ptrdiff_t>(i) + 1;
            continue;
        }
        if (!inSection) continue;
        if (KeyOf(lines_[i], k, v) && EqualsNoCase(k, key)) {
            // The key keeps the spelling found in the file, and blanks around "=" are dropped.
            lines_[i] = k + "=" + std::string(value);
            return;
        }
        // The insertion point follows the last non-blank line, so blank lines stay in front of the
        // next section.
        if (!TrimBlanks(lines_[i]).empty()) sectionEnd = static_cast<std::ptrdiff_t>(i) + 1;
    }
    std::string entry = std::string(key) + "=" + std::string(value);
    if (sectionEnd < 0) {
        lines_.push_back("[" + std::string(section) + "]");
        lines_.push_back(entry);
    } else {
        lines_.insert(lines_.begin() + sectionEnd, entry);
    }
}

std::string IniFile::Text() const {
    std::string out;
    for (const auto& line : lines_) {
        out += line;
        out += "\r\n";
    }
    return out;
}

bool IniFile::Save(const std::filesystem::path& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << Text();
    // A write error shows up in the stream state after the flush, so it is reported as false.
    return static_cast<bool>(out.flush());
}

std::string ReadProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                              std::string_view def) {
    return IniFile::Load(file).Get(section, key, def);
}

bool WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value) {
    IniFile ini = IniFile::Load(file);
    ini.Set(section, key, value);
    return ini.Save(file);
}

} // namespace pz
