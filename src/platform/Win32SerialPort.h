#pragma once

#ifdef _WIN32

#include "platform/SerialPort.h"

#include <memory>
#include <string>

// A COM port through the Win32 communications calls; the time-outs are the driver's own.
class Win32SerialPort : public SerialPort {
public:
    struct OpenResult {
        std::unique_ptr<Win32SerialPort> port; // null when the open failed
        std::string error;                     // the system's message
    };

    // Opens the device exclusively (share mode 0) as an existing device, e.g. "\\.\COM1".
    static OpenResult open(const std::string& path);

    ~Win32SerialPort() override;

    bool configure() override;
    int read(uint8_t* data, int count) override;
    int write(const uint8_t* data, int count) override;
    bool discardInput() override;

private:
    explicit Win32SerialPort(void* handle);
    bool applyTimeouts();

    void* m_handle; // HANDLE, kept as void* so callers need not include <windows.h>
};

#endif
