// Runs pzcps-cli in-process on an installation tree and keeps what it printed.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Commands.h"

namespace pz::test {

struct CliRunner {
    explicit CliRunner(std::filesystem::path dir) : appDir(std::move(dir)) {}
    std::filesystem::path appDir;
    std::string out, err;
    int Run(const std::vector<std::string>& args) {
        std::ostringstream o, e;
        int rc = RunCli(args, appDir, o, e);
        out = o.str();
        err = e.str();
        return rc;
    }
};

} // namespace pz::test
