#include "SystemPortOpener.h"

#ifdef _WIN32
#include "Win32SerialPort.h"
#else
#include "PosixSerialPort.h"

#include <cerrno>
#include <cstring>
#endif

#include <system_error>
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
    // strerror may share one buffer between threads; jobs on several ports open at once.
    result.error = std::generic_category().message(opened.error);
    if (opened.error == EACCES)
        result.error += " (the user needs to be in the group that owns the device, usually"
                        " \"dialout\": sudo usermod -aG dialout $USER, then log in again)";
#endif
    return result;
}
