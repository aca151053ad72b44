// The embedded message: four lines of up to 16 characters.
#pragma once

#include <array>
#include <string>

namespace pz {

class Session;

inline constexpr int kEmbMsgLines = 4;
inline constexpr int kEmbMsgLength = 16;

// The lines as shown, each non-empty line rewritten in its stored form
// (check --fix; the window itself shows the lines without storing).
std::array<std::string, kEmbMsgLines> OpenEmbMsg(Session& s);
// Stores a line: shorter than 16 characters it is followed by NUL and
// blanks; 16 characters are stored as they are.
void StoreEmbLine(Session& s, int line, const std::string& text);
// A character a line box takes: printable ASCII.
bool AcceptEmbChar(char c);

} // namespace pz
