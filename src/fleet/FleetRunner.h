// Runs a fleet on POSIX serial devices from one poll loop: every port's
// received bytes and time-outs go to its machine; a device that goes away
// is reported as lost. For the command line, the tests and the benchmark.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fleet/Fleet.h"
#include "link/PosixSerial.h"

namespace pz::fleet {

class FleetRunner {
  public:
    explicit FleetRunner(Fleet& fleet) : fleet_(fleet) {}
    void AddPort(const std::string& device);
    // Runs until the fleet is finished or stopRequested says so; then every
    // port is stopped (a transfer still running ends with END). A readable
    // wakeFd ends a wait early, so that a stop request is seen at once.
    void Run(const std::function<bool()>& stopRequested, int wakeFd = -1);

  private:
    struct Device {
        std::unique_ptr<PosixSerialPort> port;
        std::unique_ptr<DeadlineTimer> timer;
        FleetPort* machine = nullptr;
        bool hadData = false; // bytes came in this round
    };
    Fleet& fleet_;
    std::vector<Device> devices_;
};

} // namespace pz::fleet
