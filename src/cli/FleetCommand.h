// pzcps-cli fleet: one code-plug into radio after radio on one or several
// cables, each radio with its own identity, checked and logged.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace pz {

class Session;

int CmdFleet(Session& s, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace pz
