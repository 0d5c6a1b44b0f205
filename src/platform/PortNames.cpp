#include "platform/PortNames.h"

#include <cstdlib>

std::string PortDevicePath(const std::string& portName, const PortsSectionLookup& portsSection) {
    int index = -1;
    for (std::size_t i = 0; i < ComPortNames.size(); ++i) {
        if (portName == ComPortNames[i])
            index = static_cast<int>(i);
    }
    if (index < 0) {
#ifdef _WIN32
        // COM5 and above, as the system lists them: COM10 and up open only under the
        // device namespace, so every COM name goes there.
        if (portName.size() > 3 && portName.compare(0, 3, "COM") == 0 &&
            portName.find_first_not_of("0123456789", 3) == std::string::npos)
            return "\\\\.\\" + portName;
#endif
        return portName;
    }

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
