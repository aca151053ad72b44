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

} // namespace pz
