#pragma once

#include "DeviceModel.h"
#include "PtyServer.h"

#include <optional>
#include <string>
#include <vector>

// What tarnix-sim's command line asks for.
struct SimOptions {
    DeviceConfig device;
    PtyServerOptions server;
    bool help = false;
    bool version = false; // --version: the program's name and version, nothing else
};

struct SimOptionsResult {
    std::optional<SimOptions> options; // empty when the command line is wrong
    std::string error;
};

// Parses the arguments after the program name. The images named by --flash and --eeprom
// are read here, so a missing file is an error before anything is served.
SimOptionsResult ParseSimOptions(const std::vector<std::string>& args);

// Adds one --fault description (the forms SimUsage lists) to `faults`. False with `error`
// set when the description is not understood.
bool ParseFault(const std::string& description, DeviceFaults& faults, std::string& error);

// The --help text, in Russian like the rest of the program's messages.
std::string SimUsage();
