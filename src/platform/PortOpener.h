#pragma once

#include "platform/SerialPort.h"

#include <memory>
#include <string>

struct PortOpenResult {
    std::unique_ptr<SerialPort> port; // null when the open failed
    std::string devicePath;           // what the name mapped to, e.g. "/dev/ttyS0"
    std::string error;                // the system's reason when the open failed
};

// Opens ports by the names the user sees, "COM1" to "COM4": exclusively, for reading and
// writing. The real opener maps the names to devices; tests map them to the simulator.
class PortOpener {
public:
    virtual ~PortOpener() = default;
    virtual PortOpenResult open(const std::string& portName) = 0;
};
