#pragma once

#include "chip/ChipTable.h"
#include "cli/JobOutput.h"
#include "ops/ExitCode.h"
#include "platform/PortOpener.h"
#include "platform/SerialDevices.h"

#include <optional>
#include <string>
#include <vector>

// One serial device as `tarnix-cli ports` found it.
struct PortSurvey {
    SerialDevice device;
    SerialDeviceDetails details;
    bool opens = false;
    std::string reason; // why it cannot be opened
    // With the probe, on a device that opens: the answer to the identification command.
    bool probed = false;
    bool programmer = false; // the programmer answered
    IdBuffer id{};           // its adapter byte and the chip's signature
};

// Tries each device: opens and closes it at once; with `probe`, asks each one that opens
// for the programmer's identification (adapter byte and signature: nothing that changes the
// chip), within the port's read time-out of a second per answer. `root` is where the sysfs
// details are read (as ListSerialDevices took the devices).
std::vector<PortSurvey> SurveyPorts(PortOpener& opener, const std::vector<SerialDevice>& devices,
                                    const std::string& root, bool probe);

// The line `tarnix-cli ports` prints for a device. Its first field is the name to pass to -P
// (scripts and shell completion take it as the first word of the line); then the device it
// leads to, the USB id, serial number and driver where known, and whether it opens.
std::string PortSurveyLine(const PortSurvey& survey);

// `tarnix-cli ports [--probe]`: one line per device on the results, a note on the messages
// when there is none.
ExitCode ListPorts(PortOpener& opener, const std::vector<SerialDevice>& devices,
                   const std::string& root, bool probe, JobOutput& output);

// `-P auto`: the one device where the programmer answers. With none or several the
// messages say so and list the devices, and the result is empty.
std::optional<std::string> FindProgrammerPort(PortOpener& opener,
                                              const std::vector<SerialDevice>& devices,
                                              const std::string& root, JobOutput& output);

// Lines for the message of a default port that cannot be opened: the devices present and
// how to name one with -P.
std::vector<std::string> DevicesPresentHint(const std::vector<SerialDevice>& devices);
