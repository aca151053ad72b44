/*
 * Reads the table of accepted version pairs from an INI file and answers two lookups on it:
 * whether a program tag and another tag form a listed pair, and which program tag a given other
 * tag belongs to. The question text combines a language message with both tags in display form.
 */
#include "session/VersionTable.h"

#include "codec/MessageIds.h"
#include "codec/TextHelpers.h"
#include "session/IniFile.h"
#include "session/Language.h"

namespace pz {

VersionTable VersionTable::Load(const std::filesystem::path& versionIni) {
    VersionTable table;
    IniFile ini = IniFile::Load(versionIni);
    // The count must parse as an integer above zero; otherwise the table stays empty and both
    // lookups find nothing.
    auto count = ParseInt16(ini.Get("Version", "FirmVersionCount", ""));
    if (!count || *count <= 0) return table;
    for (int j = 0; j < *count; ++j) {
        std::string v = ini.Get("Firm", "Firm" + std::to_string(j), "");
        // A pair needs both halves; a short entry can never match a tag.
        if (v.size() < 8) continue;
        // The program half is the first four characters and the other half is the last four,
        // whatever lies between: "V200-V210" gives ("V200", "V210").
        table.VersionPairs.emplace_back(v.substr(0, 4), v.substr(v.size() - 4));
    }
    return table;
}

bool VersionTable::VersionAccepted(std::string_view programTag, std::string_view otherTag) const {
    for (const auto& [program, other] : VersionPairs)
        if (program == programTag && other == otherTag) return true;
    return false;
}

std::string VersionTable::ProgramVersionFor(std::string_view otherTag) const {
    for (const auto& [program, other] : VersionPairs)
        if (other == otherTag) return program;
    return {};
}

std::string VersionDisplayForm(std::string_view tag) {
    if (tag.size() < 2) return std::string(tag);
    std::string_view head = tag.substr(0, 2);
    // "V200" gives "V2.00"; a three-character "V20" has no last two to take, so it gives "V2.0".
    std::string_view tail = tag.size() >= 4 ? tag.substr(tag.size() - 2) : tag.substr(2);
    return std::string(head) + "." + std::string(tail);
}

std::string VersionQuestionText(const LanguageTexts& lang, std::string_view programTag, std::string_view otherTag,
                                int kind) {
    std::string partA;
    // A kind other than 0 or 1 leaves the caption out, and the line holds only the version.
    if (kind == 0)
        partA = lang.GetLangText(kCaptionRadioVersion) + " ";
    else if (kind == 1)
        partA = lang.GetLangText(kCaptionFileVersion) + " ";
    partA += VersionDisplayForm(otherTag);
    std::string partB = lang.GetLangText(kCaptionProgramVersion) + " " + VersionDisplayForm(programTag);
    return lang.GetLangText(kMsgStartOtherVersion) + "\r\n" + partA + "\r\n" + partB;
}

} // namespace pz
