// The command-line tool's help: one table of commands, their synopsis and
// their options, printed by --help and turned into the man page.
#pragma once

#include <string>

namespace pz {

// Every command in a few lines each.
std::string OverallHelp();
// One command in full; empty for an unknown command.
std::string CommandHelp(const std::string& command);
// The whole help as a man page (roff).
std::string ManPage();

} // namespace pz
