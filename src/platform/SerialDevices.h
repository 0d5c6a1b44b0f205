#pragma once

#include <string>
#include <vector>

// A serial device present on the machine.
struct SerialDevice {
    std::string path;     // what to open, e.g. "/dev/serial/by-id/usb-FTDI_..." or "/dev/ttyS0"
    std::string name;     // the last part of the path, for a menu
    std::string terminal; // the terminal it is, e.g. "ttyUSB0"; a by-id link names its target

    bool operator==(const SerialDevice&) const = default;
};

// The serial devices present, in the order a port menu shows them:
//  1. the links in /dev/serial/by-id, sorted by name; their names stay the same whichever
//     socket an adapter is plugged into, so they are the ones worth remembering. A link
//     whose terminal is gone is left out, and a terminal a link names is not listed again;
//  2. ttyUSB<n>, then ttyACM<n>, each in numeric order;
//  3. ttyS<n> behind which the kernel found a UART. The serial driver keeps ttyS ports
//     without hardware (commonly four whatever the machine has) and reports their UART
//     type in /sys/class/tty/ttyS<n>/type as 0, "unknown"; only a type other than 0 counts.
// `root` is where the system's root folder is; tests pass a folder laid out like /dev and
// /sys. Each path is `root` joined with "dev/...". Linux only: elsewhere the list is empty.
std::vector<SerialDevice> ListSerialDevices(const std::string& root = "/");
