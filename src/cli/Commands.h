// The commands of pzcps-cli over the same core as the desktop program.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace pz {

// Runs one command line (without the program name). Output goes to out,
// messages and errors to err. Returns the process exit code: 0 success,
// 1 failure, 2 a command line that could not be understood.
int RunCli(const std::vector<std::string>& args, const std::filesystem::path& appDir, std::ostream& out,
           std::ostream& err);

} // namespace pz
