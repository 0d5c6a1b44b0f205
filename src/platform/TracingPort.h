#pragma once

#include "platform/ByteLog.h"
#include "platform/SerialPort.h"

#include <memory>

// A port that hands every call to another port unchanged and writes it to a byte log: the
// record of what crossed the line when real hardware misbehaves. A call that failed is
// followed by a note saying so; configure() and discardInput() leave a note too. The log must
// outlive the port.
class TracingPort : public SerialPort {
public:
    TracingPort(std::unique_ptr<SerialPort> port, ByteLog& log);

    bool configure() override;
    int read(uint8_t* data, int count) override;
    int write(const uint8_t* data, int count) override;
    bool discardInput() override;

    // The port underneath.
    SerialPort& port() { return *m_port; }

private:
    std::unique_ptr<SerialPort> m_port;
    ByteLog& m_log;
};
