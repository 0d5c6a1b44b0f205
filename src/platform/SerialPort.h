#pragma once

#include <cstdint>

// An open serial port with the programmer's line settings. Closing is the destructor.
class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Applies 19200 baud 8N1 and the time-outs; the other line settings stay as the port has
    // them. Returns false when the port refused a setting (callers may ignore it).
    virtual bool configure() = 0;

    // Waits until `count` bytes have arrived or the read time-out (1000 ms from the call) has
    // passed, and returns how many arrived: 0, fewer than asked, or all. -1 when the port
    // failed (hang-up, I/O error).
    virtual int read(uint8_t* data, int count) = 0;

    // Sends the bytes, bounded by the write time-out (100 ms per byte + 100 ms). Returns how
    // many were sent, or -1 when the port failed.
    virtual int write(const uint8_t* data, int count) = 0;

    // Drops every byte that has arrived and not been read: a late answer to an exchange that
    // is over must not be taken for the answer to the next one. Returns false when the port
    // refused (callers may ignore it).
    virtual bool discardInput() = 0;

    SerialPort() = default;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;
};
