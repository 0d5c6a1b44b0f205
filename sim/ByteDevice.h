#pragma once

#include <cstdint>
#include <vector>

// The far end of the serial line as the simulator models it, one byte at a time.
// The in-process port and the pseudo-terminal server both drive a device through this.
class ByteDevice {
public:
    virtual ~ByteDevice() = default;

    // The PC sent one byte.
    virtual void receive(uint8_t byte) = 0;

    // Bytes the device sends now, in answer to what it has received so far.
    virtual std::vector<uint8_t> takeReady() = 0;

    // Bytes the device holds back until the PC's read has timed out (a late answer).
    virtual std::vector<uint8_t> takeLate() = 0;

    // True once the device has hung up the line; nothing more comes or goes.
    virtual bool hungUp() const = 0;
};
