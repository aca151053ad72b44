// A small INI reader and writer with the semantics of Windows private
// profiles: section and key names match without regard to case, blanks
// around a value are dropped, a value in matching quotes loses the quotes,
// a missing key gives the caller's default. Writing keeps every other line
// of the file as it was. Files are UTF-8.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pz {

class IniFile {
  public:
    IniFile() = default;
    // Reads the file; a missing or unreadable file gives an empty document.
    static IniFile Load(const std::filesystem::path& path);
    static IniFile Parse(std::string_view text);

    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    // Every key in file order, as the reader sees it (first one wins on a
    // repeated key).
    template <class F> void ForEachKey(F&& f) const;
    std::string Get(std::string_view section, std::string_view key, std::string_view def) const {
        auto v = Get(section, key);
        return v ? *v : std::string(def);
    }
    void Set(std::string_view section, std::string_view key, std::string_view value);

    std::string Text() const;
    // Writes the whole file; false when it cannot be written.
    bool Save(const std::filesystem::path& path) const;

  private:
    static bool ParseSection(const std::string& line, std::string& section);
    static bool ParseKey(const std::string& line, std::string& key, std::string& value);
    std::vector<std::string> lines_;
};

template <class F> void IniFile::ForEachKey(F&& f) const {
    std::string section, key, value;
    for (const auto& line : lines_) {
        if (ParseSection(line, section)) continue;
        if (ParseKey(line, key, value)) f(section, key, value);
    }
}

// One-shot helpers in the manner of the private-profile calls.
std::string ReadProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                              std::string_view def = "");
bool WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value);

} // namespace pz
