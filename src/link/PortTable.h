// Port numbers 1..16 for a system without COM numbers: mysetup.ini names a
// device for a number (section "ports", key "COMn"); numbers without an
// entry go, in order, to the devices the system lists that no entry names,
// USB cables first.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace pz {

class IniFile;

inline constexpr int kPortCount = 16;

struct SystemPort {
    std::string Device; // full device path
    bool Usb = false;
};

struct PortTable {
    std::array<std::string, kPortCount> Devices; // index n - 1; empty: no port n
    std::array<bool, kPortCount> Present{};

    // Entries from the settings file, then the system's ports; an entry whose
    // device does not exist is kept but not present.
    static PortTable Build(const IniFile& setup, const std::vector<SystemPort>& system,
                           bool (*exists)(const std::string&));
    std::string DeviceFor(int number) const;
};

} // namespace pz
