#pragma once

#include <string>
#include <vector>

// A serial device present on the machine.
struct SerialDevice {
    std::string path;     // what to open, e.g. "/dev/serial/by-id/usb-FTDI_..." or "/dev/ttyS0"
    std::string name;     // the last part of the path, for a menu
    std::string terminal; // the terminal it is, e.g. "ttyUSB0"; a by-id link names its target
    std::string device;   // the device node the path leads to, links followed: "/dev/ttyUSB0"

    bool operator==(const SerialDevice&) const = default;
};

// The serial devices present, in the order a port menu shows them, each device once however
// many names lead to it (the first name below wins):
//  1. the links in /dev/serial/by-id, sorted by name; their names stay the same whichever
//     socket an adapter is plugged into, so they are the ones worth remembering. A link
//     whose terminal is gone is left out;
//  2. ttyUSB<n>, then ttyACM<n>, each in numeric order;
//  3. ttyS<n> behind which the kernel found a UART. The serial driver keeps ttyS ports
//     without hardware (commonly four whatever the machine has) and reports their UART
//     type in /sys/class/tty/ttyS<n>/type as 0, "unknown"; only a type other than 0 counts.
// `root` is where the system's root folder is; tests pass a folder laid out like /dev and
// /sys. Each path is `root` joined with "dev/...".
// On Windows the list is the COM ports the system registers (COM5 and above: COM1 to COM4
// are the program's own names anyway), in numeric order, and `root` is not used.
std::vector<SerialDevice> ListSerialDevices(const std::string& root = "/");

// Where ListSerialDevices looks when the program lists the machine's devices: the folder in
// the environment variable TARNIX_DEVICE_ROOT when it is set, so tests and scripts can show
// the program a machine of their own (pseudo-terminals behind fake names), else "/".
std::string SerialDeviceRoot();

// What the system tells about the hardware behind a listed device; empty where it says
// nothing (a pseudo-terminal, an on-board port without a driver link, Windows).
struct SerialDeviceDetails {
    std::string usbId;  // "0403:6001", vendor:product of the USB device it is part of
    std::string serial; // the USB device's serial number
    std::string driver; // "ftdi_sio", "cdc_acm", "serial8250", ...
    std::string name;   // "FTDI FT232R USB UART": the USB device's maker and product, as it says
};

// Reads /sys/class/tty/<terminal>/device under `root`: its driver link, and the USB device
// above it (the first folder up the device path holding idVendor and idProduct).
SerialDeviceDetails DescribeSerialDevice(const SerialDevice& device, const std::string& root = "/");

// The devices of `present` other than the one `inUse` (a path or a name of it) leads to: where
// else the programmer may hang when it does not answer on the port in use.
std::vector<SerialDevice> OtherSerialDevices(const std::vector<SerialDevice>& present,
                                             const std::string& inUse);

// How a user tells the device: `label`, the name to choose it by, then in parentheses the
// terminal it is and the USB device's name, where they add something: "usb-FTDI_FT232R_USB_
// UART_A1-if00-port0 (ttyUSB0, FTDI FT232R USB UART)", "ttyS0".
std::string SerialDeviceLabel(const std::string& label, const SerialDevice& device,
                              const SerialDeviceDetails& details);

// True when the two names lead to the same device: equal, or both resolving, links
// followed, to one file. "/dev/ttyUSB0" and its by-id link are the same device.
bool SameSerialDevice(const std::string& a, const std::string& b);
