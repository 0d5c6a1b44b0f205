#include "link/WatchedPort.h"

WatchedPort::WatchedPort(std::unique_ptr<SerialPort> port) : m_port(std::move(port)) {}

bool WatchedPort::configure() {
    return m_port->configure();
}

int WatchedPort::read(uint8_t* data, int count) {
    const int got = m_port->read(data, count);
    m_lost = m_lost || got < 0;
    return got;
}

int WatchedPort::write(const uint8_t* data, int count) {
    const int sent = m_port->write(data, count);
    m_lost = m_lost || sent < 0;
    return sent;
}

// A refused discard says nothing about the line: the next read or write tells.
bool WatchedPort::discardInput() {
    return m_port->discardInput();
}
