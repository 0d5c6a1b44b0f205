#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The names the user sees, stores in the configuration and gets in messages.
inline constexpr std::array<std::string_view, 4> ComPortNames{"COM1", "COM2", "COM3", "COM4"};

// Looks up a key of the INI file's [Ports] section; nullopt when the key is absent.
using PortsSectionLookup = std::function<std::optional<std::string>(const std::string& key)>;

// Device path for a port name. "COM1" to "COM4" map, in this order of precedence, to the
// environment variable TARNIX_COM1 to TARNIX_COM4, the [Ports] key COM1 to COM4, and
// /dev/ttyS0 to /dev/ttyS3 (\\.\COM1 to \\.\COM4 on Windows). Empty values count as unset.
// Any other name is taken as a device path as it is; on Windows COM5 and above become
// \\.\COM5 and so on.
std::string PortDevicePath(const std::string& portName,
                           const PortsSectionLookup& portsSection = {});
