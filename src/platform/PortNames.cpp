#include "PortNames.h"

#include <cstdlib>

std::string PortDevicePath(const std::string& portName, const PortsSectionLookup& portsSection) {
    int index = -1;
    for (std::size_t i = 0; i < ComPortNames.size(); ++i) {
        if (portName == ComPortNames[i])
            index = static_cast<int>(i);
    }
    if (index < 0)
        return portName;

    if (const char* env = std::getenv(("TARNIX_" + portName).c_str()); env && *env)
        return env;
    if (portsSection) {
        if (std::optional<std::string> value = portsSection(portName); value && !value->empty())
            return *value;
    }
#ifdef _WIN32
    return "\\\\.\\" + portName;
#else
    return "/dev/ttyS" + std::to_string(index);
#endif
}
