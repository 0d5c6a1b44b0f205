#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One call the PC made on a simulated port.
struct PortCall {
    enum Kind { Write, Read };
    Kind kind;
    int requested;              // bytes handed to write, or asked for by read
    std::vector<uint8_t> bytes; // bytes that actually moved

    bool operator==(const PortCall&) const = default;
};

// Everything that crossed a simulated port, call by call, in the order the PC saw it.
// Device bytes are recorded when the PC's read returns them, so a transcript reads like
// the conversation on the line.
class LineRecord {
public:
    void add(PortCall call);
    void clear() { m_calls.clear(); }

    const std::vector<PortCall>& calls() const { return m_calls; }
    int readCalls() const;
    int writeCalls() const;

    // Bytes the PC sent, and bytes it received, in order.
    std::vector<uint8_t> sent() const;
    std::vector<uint8_t> received() const;

    // Compact text of the calls for test assertions and failure messages, e.g.
    // "W 09, R2 89 01, W 01, R4 81 1E 51 FF". A read that returned nothing is "R1 -";
    // a failed call records no bytes and reads the same way.
    std::string text() const;

private:
    std::vector<PortCall> m_calls;
};
