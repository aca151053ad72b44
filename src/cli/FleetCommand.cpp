/*
 * Implements the fleet command, which writes one code-plug to radio after radio on one or more
 * ports. It parses the ports and the per-radio settings, opens FILE once, and prepares a
 * fleet::Fleet. It then gives every port to a FleetRunner, which runs until the stop condition
 * turns true. Rows and problems arrive through callbacks while the run is going and are flushed at
 * once. The end prints a one-line summary and picks the exit code either from the caught signal or
 * from the fleet's counts.
 */
#include "cli/FleetCommand.h"

#include <cstdio>
#include <filesystem>
#include <set>

#include "cli/CliSupport.h"
#include "cli/OneLine.h"
#include "codec/TextHelpers.h"
#include "fleet/FleetRunner.h"
#include "link/StopSignals.h"
#include "session/Session.h"

namespace pz {

namespace {

struct FleetArgs {
    std::string File;
    std::vector<std::string> Ports;
    fleet::FleetSettings Settings;
};

// The digits-only test rejects a sign, spaces or a trailing letter that ParseInt16 might accept.
// "< 1" rejects 0, so the accepted range is the one the message names.
int CountOf(const std::string& text) {
    const auto n = ParseInt16(text);
    if (!n || text.find_first_not_of("0123456789") != std::string::npos || *n < 1)
        throw CliError{"--count needs a number of radios from 1 to 32767", 2};
    return *n;
}

// Two names of one device (a by-id link and its tty) are one port.
std::string DeviceKey(const std::string& device) {
    // When the path cannot be resolved, the name as given becomes the key.
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(device, ec);
    return ec ? device : canonical.string();
}

FleetArgs ParseFleetArgs(const Session& s, const std::vector<std::string>& args) {
    FleetArgs f;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto next = [&] { return OptionValue(args, i); };
        if (a == "--port") {
            std::string port;
            try {
                // Port errors are rethrown as usage errors (code 2) with their text.
                port = PortDevice(s, next());
            } catch (const CliError& e) {
                throw CliError{e.Text, 2};
            }
            // Duplicates are found by canonical key, but the list keeps the name as given. A by-id
            // link and the tty it resolves to are therefore refused as the same port.
            if (!seen.insert(DeviceKey(port)).second) throw CliError{"the port " + port + " is given twice", 2};
            f.Ports.push_back(port);
        } else if (a == "--count") {
            f.Settings.Count = CountOf(next());
        } else if (a == "--password") {
            f.Settings.Password = next();
            f.Settings.PasswordGiven = true;
        } else if (a == "--ptt-id") {
            f.Settings.PttStart = next();
            // Only an empty start is refused here, and --id-code below is handled the same way.
            // The value itself is not checked at this point.
            if (f.Settings.PttStart.empty()) throw CliError{"--ptt-id needs a start number", 2};
        } else if (a == "--id-code") {
            f.Settings.IdStart = next();
            if (f.Settings.IdStart.empty()) throw CliError{"--id-code needs a start number", 2};
        } else if (a == "--no-verify") {
            f.Settings.Verify = false;
        } else if (a == "--log") {
            f.Settings.LogPath = next();
        } else if (!a.empty() && a[0] != '-' && f.File.empty()) {
            f.File = a;
        } else {
            throw CliError{"unknown option " + a, 2};
        }
    }
    if (f.File.empty()) throw CliError{"fleet needs a code-plug FILE", 2};
    if (f.Ports.empty()) throw CliError{"fleet needs at least one --port DEVICE", 2};
    return f;
}

// The fields are separated by two spaces: port, serial or "(no serial)", outcome, the identity
// when one was given, and seconds to one decimal. The reason goes last in parentheses, flattened
// by OneLine.
std::string RowLine(const fleet::LogRow& r) {
    std::string line =
        r.Port + "  " + (r.Serial.empty() ? "(no serial)" : r.Serial) + "  " + fleet::ResultName(r.Outcome);
    if (!r.Given.PttId.empty()) line += "  PTT ID " + r.Given.PttId;
    if (!r.Given.IdCode.empty()) line += "  ID code " + r.Given.IdCode;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "  %.1f s", r.Seconds);
    line += seconds;
    if (!r.Reason.empty()) line += "  (" + OneLine(r.Reason) + ")";
    return line;
}

} // namespace

int CmdFleet(Session& s, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    FleetArgs f = ParseFleetArgs(s, args);
    try {
        OpenDocument(s, f.File);
    } catch (const CliError& e) {
        throw CliError{e.Text, 2, false}; // a file refused, not a mistake of the command line
    }
    fleet::Fleet fleet(s, f.Settings);
    std::string error;
    if (!fleet.Prepare(error)) {
        // The log's own refusals begin with its name; the rest are the options'.
        const bool log = !f.Settings.LogPath.empty() && error.rfind(f.Settings.LogPath + ":", 0) == 0;
        throw CliError{error, 2, !log};
    }
    // The callbacks capture the streams by reference, and flushing shows each line while the
    // runner is still working.
    fleet.OnRow = [&out](const fleet::LogRow& r) { out << RowLine(r) << "\n" << std::flush; };
    fleet.OnProblem = [&err](const std::string& text) { err << "pzcps-cli: " << text << "\n" << std::flush; };
    fleet::FleetRunner runner(fleet);
    for (const auto& p : f.Ports)
        runner.AddPort(p);
    int caught = 0;
    {
        // Ctrl+C, SIGTERM, SIGHUP and a closed pipe end the fleet as Stop
        // does: every running transfer ends with END.
        StopSignals signals;
        runner.Run([] { return StopSignals::Caught() != 0; }, StopSignals::WakeFd());
        caught = StopSignals::Caught();
    }
    using fleet::Result;
    char summary[200];
    const bool verify = f.Settings.Verify;
    // The "aborted" part appears only when some radio was aborted. The temporary string's c_str
    // stays valid until snprintf returns, since the temporary lives to the end of the full
    // expression. Text beyond 200 characters is cut off.
    std::snprintf(
        summary, sizeof summary, "fleet: %d %s, %d failed, %d refused%s, %.0f radios per hour",
        fleet.Count(verify ? Result::Verified : Result::Written), verify ? "verified" : "written",
        fleet.Count(Result::Failed), fleet.Count(Result::Refused),
        fleet.Count(Result::Aborted) ? (", " + std::to_string(fleet.Count(Result::Aborted)) + " aborted").c_str() : "",
        fleet.RadiosPerHour());
    out << summary << "\n";
    // A caught signal decides the exit code before any count does.
    if (caught != 0) {
        err << "pzcps-cli: " << StopSignals::Describe(caught) << "\n";
        return StopSignals::ExitCode(caught);
    }
    // Failed or refused radios, or any reported problem, give exit 1. Aborted radios alone do not.
    const bool trouble = fleet.Count(Result::Failed) + fleet.Count(Result::Refused) > 0 || !fleet.Problems().empty();
    return trouble ? 1 : 0;
}

} // namespace pz
