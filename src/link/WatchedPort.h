#pragma once

#include "platform/SerialPort.h"

#include <memory>

// A port that hands every call to another port and remembers when one failed. A failed call
// means the line is gone (the device hung up, a USB adapter was pulled out): every later
// call fails at once, so the program can say so instead of reporting a silent programmer.
class WatchedPort : public SerialPort {
public:
    explicit WatchedPort(std::unique_ptr<SerialPort> port);

    bool configure() override;
    int read(uint8_t* data, int count) override;
    int write(const uint8_t* data, int count) override;
    bool discardInput() override;

    // True once a read or a write failed.
    bool lost() const { return m_lost; }

private:
    std::unique_ptr<SerialPort> m_port;
    bool m_lost = false;
};
