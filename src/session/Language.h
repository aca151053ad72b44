// Every text the user sees comes from the language file of the current
// language, looked up by a numeric id.
#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

#include "session/IniFile.h"

namespace pz {

inline constexpr int kLanguageEnglish = 1;
inline constexpr int kLanguageChinese = 2;

const char* SectionForTextId(int id);
const char* LanguageFileFor(int languageId); // "english.ini", "chinese.ini" or nullptr

class LanguageTexts {
  public:
    // The file is read on first use and again whenever the path changes.
    void UseFile(const std::filesystem::path& path);
    const std::filesystem::path& File() const { return path_; }
    // Never fails: a missing file, section or key gives the empty text.
    std::string GetLangText(int id) const;

  private:
    std::filesystem::path path_;
    void Load() const;
    mutable bool loaded_ = false;
    mutable std::unordered_map<int, std::string> texts_; // id -> text, from its own section
};

} // namespace pz
