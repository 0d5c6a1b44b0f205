#pragma once

#include "platform/SerialPort.h"

#include <cstdint>

// One-byte sends and counted reads on a port that may be missing (no port open).
namespace PortIo {

// The write call's own result: -1 when there is no port or the port refused.
inline int send(SerialPort* port, uint8_t byte) {
    return port ? port->write(&byte, 1) : -1;
}

// One read call for `count` bytes: how many arrived, or -1 when there is no port or the
// port refused.
inline int receive(SerialPort* port, uint8_t* data, int count) {
    return port ? port->read(data, count) : -1;
}

} // namespace PortIo
