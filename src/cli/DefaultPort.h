#pragma once

#include <string>

// The port a run uses when no -P names one.
struct DefaultPort {
    std::string name;   // the port saved in Tarnix.ini, else "COM1"
    bool saved = false; // Tarnix.ini named it
};

// The port the window saved in the configuration at `iniPath` (key Port of [Options]): COM1 to
// COM4 or a device chosen in its Port menu. The window writes "x" when it had no port (its
// first start found none): that, like an empty or missing key, names none, and COM1 is used.
DefaultPort PortWhenNoneNamed(const std::string& iniPath);
