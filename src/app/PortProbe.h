#pragma once

#include "chip/ProgramState.h"
#include "platform/PortOpener.h"
#include "platform/SerialDevices.h"

#include <cstdint>
#include <string>
#include <vector>

// A port that did not open at start, with what it mapped to and why it failed.
struct PortProbeFailure {
    std::string portName;
    std::string devicePath;
    std::string error;
};

struct PortProbeResult {
    uint8_t mask = 0;
    std::string firstPort; // the port to start on; empty when none opened
    std::vector<PortProbeFailure> failures;
};

// Opens and closes the ports once each; nothing stays open:
//  1. COM1 to COM4, in that order. Port n sets bit n - 1 of the mask; the lowest that opens
//     is the port to start on.
//  2. The saved port when it is a device rather than a COM name (a device chosen from the
//     Port menu): when it opens, it is the port to start on, before any COM port.
//  3. With no port to start on yet, the devices present in their list's order, up to the
//     first that opens. A device already tried under another name is not tried again.
// `savedPort` is the configuration's port, empty or "x" for none.
PortProbeResult ProbePorts(PortOpener& opener, const std::string& savedPort = {},
                           const std::vector<SerialDevice>& devices = {});

// Stores the probe's outcome in PortMask and PortName.
void ApplyProbe(const PortProbeResult& result, ProgramState& state);

// One line per failed port, "COM1: /dev/ttyS0: Permission denied", for the no-port screen;
// a device tried by its path shows the path once.
std::string DescribeFailures(const std::vector<PortProbeFailure>& failures);
