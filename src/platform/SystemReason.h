#pragma once

#include <string>

// The system's reason for a failed file or port call, in the program's Russian. Codes the
// program meets often get their own words; any other gives "Системная ошибка N".

// An errno value, for files and folders.
std::string SystemReason(int code);

// An errno value from opening a serial device: access denied tells how to join the group that
// owns the ports, and a device held by another program says the port is busy.
std::string PortReason(int code);

#ifdef _WIN32
// A GetLastError code, for files and folders.
std::string SystemReasonWin32(unsigned long code);
// A GetLastError code from opening a COM port; Windows answers "access denied" to a port that
// another program holds.
std::string PortReasonWin32(unsigned long code);
#endif
