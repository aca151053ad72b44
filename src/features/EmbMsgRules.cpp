/*
 * Stores the four embedded-message lines as 16-character fields and, on opening, rewrites each
 * non-empty line in that stored form.
 */
#include "features/EmbMsgRules.h"

#include "codec/TextHelpers.h"
#include "session/Session.h"

namespace pz {

bool AcceptEmbChar(char c) {
    return c >= 32 && c <= 126;
}

void StoreEmbLine(Session& s, int line, const std::string& text) {
    if (line < 0 || line >= kEmbMsgLines) return;
    // The line is cut to 16 characters; a shorter line gets a NUL after it, so "HELLO" becomes
    // "HELLO\0".
    std::string t = text.substr(0, kEmbMsgLength);
    if (t.size() < kEmbMsgLength) t += '\0';
    SetField(s.doc.CodePlug.Features.EmbMsg.Line[line], t);
}

std::array<std::string, kEmbMsgLines> OpenEmbMsg(Session& s) {
    std::array<std::string, kEmbMsgLines> shown;
    for (int i = 0; i < kEmbMsgLines; ++i) {
        shown[i] = FieldValue(s.doc.CodePlug.Features.EmbMsg.Line[i]);
        if (!shown[i].empty()) StoreEmbLine(s, i, shown[i]);
    }
    return shown;
}

} // namespace pz
