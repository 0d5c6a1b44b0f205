#include "PortProbe.h"

#include "PortNames.h"

PortProbeResult ProbePorts(PortOpener& opener) {
    PortProbeResult result;
    for (size_t n = 0; n < ComPortNames.size(); ++n) {
        const std::string name(ComPortNames[n]);
        PortOpenResult opened = opener.open(name);
        if (opened.port) {
            opened.port.reset(); // closed at once: the main window opens its port itself
            result.mask = static_cast<uint8_t>(result.mask | (1u << n));
            if (result.firstPort.empty())
                result.firstPort = name;
        } else {
            result.failures.push_back({name, opened.devicePath, opened.error});
        }
    }
    return result;
}

void ApplyProbe(const PortProbeResult& result, ProgramState& state) {
    state.PortMask = result.mask;
    state.PortName = result.firstPort;
}

std::string DescribeFailures(const std::vector<PortProbeFailure>& failures) {
    std::string text;
    for (const PortProbeFailure& failure : failures) {
        if (!text.empty())
            text += '\n';
        text += failure.portName;
        if (!failure.devicePath.empty())
            text += ": " + failure.devicePath;
        if (!failure.error.empty())
            text += ": " + failure.error;
    }
    return text;
}
