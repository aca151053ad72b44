// Which installed program version accepts which code-plug format or radio
// version, read from Version.ini in the settings root.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pz {

class LanguageTexts;

inline constexpr const char* kProgramFormat = "V200";

struct VersionTable {
    std::vector<std::pair<std::string, std::string>> VersionPairs;

    // A missing file or count gives an empty table.
    static VersionTable Load(const std::filesystem::path& versionIni);

    bool VersionAccepted(std::string_view programTag, std::string_view otherTag) const;
    std::string ProgramVersionFor(std::string_view otherTag) const;
};

// "V200" is shown as "V2.00".
std::string VersionDisplayForm(std::string_view tag);

enum class VersionQuestionKind { Radio = 0, File = 1 };
std::string VersionQuestionText(const LanguageTexts& lang, std::string_view programTag, std::string_view otherTag,
                                int kind);

} // namespace pz
