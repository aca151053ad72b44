// Every text the user sees comes from the language file of the current
// language, looked up by a numeric id.
#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "session/IniFile.h"

namespace pz {

inline constexpr int kLanguageEnglish = 1;
inline constexpr int kLanguageChinese = 2;

const char* SectionForTextId(int id);

// The text with %1..%9 replaced by the values in one pass: a value that
// itself holds "%2" stays as it is. A language may leave a value out.
std::string FillText(const std::string& text, const std::vector<std::string>& values);
// A caption as a window shows it before its box, without the colon after
// it ("Receive Frequency:", "接收频率：").
std::string WithoutColon(std::string caption);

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
