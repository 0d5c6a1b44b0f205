/*
 * Opens a named port by resolving the name to a device path, then handing that path to the
 * platform's backend, and returns either the port or the text of the reason.
 */
#include "platform/SystemPortOpener.h"

#ifdef _WIN32
#include "platform/Win32SerialPort.h"
#else
#include "platform/PosixSerialPort.h"
#endif
#include "platform/SystemReason.h"

#include <utility>

SystemPortOpener::SystemPortOpener(PortsSectionLookup portsSection)
    : m_portsSection(std::move(portsSection)) {}

PortOpenResult SystemPortOpener::open(const std::string& portName) {
    PortOpenResult result;
    result.devicePath = PortDevicePath(portName, m_portsSection);
#ifdef _WIN32
    Win32SerialPort::OpenResult opened = Win32SerialPort::open(result.devicePath);
    result.port = std::move(opened.port);
    result.error = opened.error;
#else
    PosixSerialPort::OpenResult opened = PosixSerialPort::open(result.devicePath);
    if (opened.port) {
        result.port = std::move(opened.port);
        return result;
    }
    // This backend reports an errno value, so it is turned into text here.
    result.error = PortReason(opened.error);
#endif
    return result;
}
