// Helpers for printing the core's messages on a terminal.
#pragma once

#include <string>

namespace pz {

// Message texts may hold line breaks; a terminal error is one line.
std::string OneLine(const std::string& text);

} // namespace pz
