#pragma once

#include <string>

// The system's reason for a failed file or port call, in the program's language. Every code the
// file and port calls can meet has its own words; any other gives "Системная ошибка N: " and
// the system's own text. Safe to call from several threads at once.

// An errno value, for files and folders.
std::string SystemReason(int code);

// An errno value from opening a serial device: access denied tells how to join the group that
// owns the ports, a device held by another program says the port is busy, and a device that
// is not a terminal says it is no serial port.
std::string PortReason(int code);

#ifdef _WIN32
// A GetLastError code, for files and folders.
std::string SystemReasonWin32(unsigned long code);
// A GetLastError code from opening a COM port; Windows answers "access denied" to a port that
// another program holds.
std::string PortReasonWin32(unsigned long code);
#endif
