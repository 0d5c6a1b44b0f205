#include "platform/Win32SerialPort.h"

#include "platform/SystemReason.h"

#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

Win32SerialPort::OpenResult Win32SerialPort::open(const std::string& path) {
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {nullptr, PortReasonWin32(GetLastError())};
    std::unique_ptr<Win32SerialPort> port(new Win32SerialPort(handle));
    // Bounded reads even on a port nobody configures (the fall-back re-open): the driver's
    // own defaults may block for ever.
    port->applyTimeouts();
    return {std::move(port), {}};
}

Win32SerialPort::Win32SerialPort(void* handle) : m_handle(handle) {}

Win32SerialPort::~Win32SerialPort() {
    CloseHandle(m_handle);
}

bool Win32SerialPort::applyTimeouts() {
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = 0;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = 1000;
    timeouts.WriteTotalTimeoutMultiplier = 100;
    timeouts.WriteTotalTimeoutConstant = 100;
    return SetCommTimeouts(m_handle, &timeouts) != 0;
}

bool Win32SerialPort::configure() {
    bool ok = SetupComm(m_handle, 255, 255) != 0;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (GetCommState(m_handle, &dcb)) {
        dcb.BaudRate = CBR_19200;
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        // Binary protocol: software flow control and null stripping would eat data bytes.
        // The programmer has no flow control lines either: a driver or another program that
        // left CTS or DSR flow control on would hold every byte back, and the link would
        // stall with no message. The rest of the block stays as the driver has it.
        dcb.fBinary = TRUE;
        dcb.fParity = FALSE;
        dcb.fOutxCtsFlow = FALSE;
        dcb.fOutxDsrFlow = FALSE;
        dcb.fOutX = FALSE;
        dcb.fInX = FALSE;
        dcb.fNull = FALSE;
        dcb.fErrorChar = FALSE;
        ok = SetCommState(m_handle, &dcb) != 0 && ok;
    } else {
        ok = false;
    }
    return applyTimeouts() && ok;
}

bool Win32SerialPort::discardInput() {
    return PurgeComm(m_handle, PURGE_RXCLEAR) != 0;
}

int Win32SerialPort::read(uint8_t* data, int count) {
    if (count <= 0)
        return 0;
    DWORD got = 0;
    if (!ReadFile(m_handle, data, static_cast<DWORD>(count), &got, nullptr))
        return -1;
    return static_cast<int>(got);
}

int Win32SerialPort::write(const uint8_t* data, int count) {
    if (count <= 0)
        return 0;
    DWORD sent = 0;
    if (!WriteFile(m_handle, data, static_cast<DWORD>(count), &sent, nullptr))
        return -1;
    return static_cast<int>(sent);
}

#endif
