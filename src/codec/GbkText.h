// Texts the radio keeps in its own code page (GBK, code page 936) and the
// UTF-8 text they are shown and exchanged as.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pz {

// GBK bytes to UTF-8; undecodable bytes become U+FFFD.
std::string GbkToUtf8(const std::string& bytes);
// UTF-8 text back to GBK bytes; nothing when the text is not UTF-8 or holds
// a character GBK does not have.
std::optional<std::string> Utf8ToGbk(std::string_view text);

// The stored bytes as UTF-8 for a box a person edits: ASCII as it is, each
// GBK character decoded, and every other byte as the private-use character
// U+F700 + byte, so that nothing stored is lost on the way.
std::string GbkShown(const std::string& bytes);
// The bytes of such a box's text: the exact inverse of GbkShown; characters
// a person adds are encoded in GBK. Nothing when a character has no GBK form.
std::optional<std::string> GbkStored(const std::string& utf8);

} // namespace pz
