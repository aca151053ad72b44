/*
 * Builds the number-to-device table from the settings entries first, then gives the remaining
 * system ports to the numbers still free.
 */
#include "link/PortTable.h"

#include <algorithm>

#include "session/IniFile.h"

namespace pz {

PortTable PortTable::Build(const IniFile& setup, const std::vector<SystemPort>& system,
                           bool (*exists)(const std::string&)) {
    PortTable t;
    for (int n = 1; n <= kPortCount; ++n) {
        std::string device = setup.Get("ports", "COM" + std::to_string(n), "");
        if (device.empty()) continue;
        t.Devices[n - 1] = device;
        // With no exists callback, every configured entry counts as not present.
        t.Present[n - 1] = exists && exists(device);
    }
    std::vector<SystemPort> rest;
    for (const auto& p : system)
        if (std::find(t.Devices.begin(), t.Devices.end(), p.Device) == t.Devices.end()) rest.push_back(p);
    // A stable sort keeps the system's own order within each group, so [A tty, B usb, C usb]
    // becomes B, C, A.
    std::stable_sort(rest.begin(), rest.end(), [](const SystemPort& a, const SystemPort& b) { return a.Usb > b.Usb; });
    std::size_t next = 0;
    // Ports left over once every free number is taken get no number.
    for (int i = 0; i < kPortCount && next < rest.size(); ++i) {
        if (!t.Devices[i].empty()) continue;
        t.Devices[i] = rest[next++].Device;
        t.Present[i] = true;
    }
    return t;
}

std::string PortTable::DeviceFor(int number) const {
    if (number < 1 || number > kPortCount) return {};
    return Devices[number - 1];
}

} // namespace pz
