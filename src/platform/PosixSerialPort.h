#pragma once

#include "platform/SerialPort.h"

#include <memory>
#include <string>

// A serial device through termios. The descriptor stays non-blocking; every read and write
// waits in poll() against a deadline on the monotonic clock, so a call never outlives its
// time-out and a hung-up line ends the call instead of spinning.
class PosixSerialPort : public SerialPort {
public:
    static constexpr int DefaultReadTimeoutMs = 1000;
    static constexpr int WritePerByteMs = 100;
    static constexpr int WriteExtraMs = 100;

    struct OpenResult {
        std::unique_ptr<PosixSerialPort> port; // null when the open failed
        int error = 0;                         // errno of the failed step
    };

    // Opens the device for reading and writing, exclusively: TIOCEXCL keeps other processes
    // out, flock() also keeps out root and other open descriptions. A port held by someone
    // else fails with EBUSY. `readTimeoutMs` exists for tests; the program uses the default.
    static OpenResult open(const std::string& path, int readTimeoutMs = DefaultReadTimeoutMs);

    ~PosixSerialPort() override;

    bool configure() override;
    int read(uint8_t* data, int count) override;
    int write(const uint8_t* data, int count) override;
    bool discardInput() override;

    int descriptor() const { return m_fd; }

    // True when the driver took low-latency mode at the open. USB adapters otherwise hold
    // each answer for their latency timer (often 16 ms), and a programming run waits for one
    // answer per byte. Ports without the setting (a pseudo-terminal) simply stay as they are.
    bool lowLatency() const { return m_lowLatency; }

private:
    PosixSerialPort(int fd, int readTimeoutMs);

    // Asks the driver for low latency; false where it has no such setting or refuses it.
    bool requestLowLatency();

    // Waits for `events` until the deadline (monotonic nanoseconds). Returns the revents,
    // 0 when the deadline passed, -1 on a poll() failure.
    int waitFor(short events, long long deadlineNs) const;

    int m_fd;
    int m_readTimeoutMs;
    bool m_lowLatency = false;
};
