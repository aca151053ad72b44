/*
 * Drops carriage returns and turns each line feed into a space.
 */
#include "cli/OneLine.h"

namespace pz {

std::string OneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\r') continue;
        out += c == '\n' ? ' ' : c;
    }
    return out;
}

} // namespace pz
