#pragma once

#include "PortOpener.h"
#include "ProgramState.h"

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
    std::string firstPort; // lowest-numbered port that opened; empty when none did
    std::vector<PortProbeFailure> failures;
};

// Opens and closes COM1 to COM4 once each, in that order; nothing stays open. Port n sets
// bit n - 1 of the mask.
PortProbeResult ProbePorts(PortOpener& opener);

// Stores the probe's outcome in PortMask and PortName.
void ApplyProbe(const PortProbeResult& result, ProgramState& state);

// One line per failed port, "COM1: /dev/ttyS0: Permission denied", for the no-port screen.
std::string DescribeFailures(const std::vector<PortProbeFailure>& failures);
