// pzcps-cli: a headless tool over the pzcps core, for scripting and for
// checking code-plug files without a window.
#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "cli/Commands.h"

namespace {
std::filesystem::path ExecutableDir(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(argv0, ec);
    return self.parent_path();
}
} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return pz::RunCli(args, ExecutableDir(argv[0]), std::cout, std::cerr);
}
