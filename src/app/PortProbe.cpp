/*
 * Tries serial ports by opening and at once closing them through a PortOpener, to find which work
 * and which to start on. ProbePorts gathers mask, start port and failures in one result.
 * ApplyProbe then copies the first two into the program state, and DescribeFailures turns the
 * failures into text.
 */
#include "app/PortProbe.h"

#include "platform/PortNames.h"

#include <algorithm>

namespace {

bool isComName(const std::string& name) {
    return std::find(ComPortNames.begin(), ComPortNames.end(), name) != ComPortNames.end();
}

} // namespace

PortProbeResult ProbePorts(PortOpener& opener, const std::string& savedPort,
                           const std::vector<SerialDevice>& devices) {
    PortProbeResult result;
    std::vector<std::string> tried; // the names tried so far and the devices behind them
    // Opens and closes at once: the main window opens its port itself.
    auto tryPort = [&](const std::string& name) {
        PortOpenResult opened = opener.open(name);
        // Both the name and the device behind it are kept, so triedAlready can recognise a listed
        // device that was reached through a COM name.
        tried.push_back(name);
        if (!opened.devicePath.empty())
            tried.push_back(opened.devicePath);
        if (opened.port) {
            opened.port.reset();
            return true;
        }
        result.failures.push_back({name, opened.devicePath, opened.error});
        return false;
    };
    auto triedAlready = [&](const SerialDevice& device) {
        return std::any_of(tried.begin(), tried.end(), [&](const std::string& path) {
            return SameSerialDevice(path, device.path) ||
                   (!device.device.empty() && SameSerialDevice(path, device.device));
        });
    };

    for (size_t n = 0; n < ComPortNames.size(); ++n) {
        const std::string name(ComPortNames[n]);
        if (tryPort(name)) {
            // If only the second and third names open, the mask becomes 2 | 4 = 6 and firstPort
            // stays the second name.
            result.mask = static_cast<uint8_t>(result.mask | (1u << n));
            if (result.firstPort.empty())
                result.firstPort = name;
        }
    }

    const bool savedDevice = !savedPort.empty() && savedPort != "x" && !isComName(savedPort);
    // Replaces a COM port found above but leaves the mask alone; if the open fails, the COM choice
    // stands.
    if (savedDevice && tryPort(savedPort))
        result.firstPort = savedPort;

    for (const SerialDevice& device : devices) {
        // Tested before each open, so no listed device is touched once a start port is known.
        if (!result.firstPort.empty())
            break;
        if (triedAlready(device))
            continue;
        if (tryPort(device.path))
            result.firstPort = device.path;
    }
    return result;
}

void ApplyProbe(const PortProbeResult& result, ProgramState& state) {
    // Both fields are overwritten even when nothing opened, leaving mask 0 and an empty name.
    state.PortMask = result.mask;
    state.PortName = result.firstPort;
}

std::string DescribeFailures(const std::vector<PortProbeFailure>& failures) {
    std::string text;
    for (const PortProbeFailure& failure : failures) {
        if (!text.empty())
            text += '\n';
        text += failure.portName;
        if (!failure.devicePath.empty() && failure.devicePath != failure.portName)
            text += ": " + failure.devicePath;
        if (!failure.error.empty())
            text += ": " + failure.error;
    }
    return text;
}
