#include "link/ResyncingPort.h"

#include "link/Protocol.h"

#include <array>

ResyncingPort::ResyncingPort(std::unique_ptr<SerialPort> port) : m_port(std::move(port)) {}

bool ResyncingPort::configure() {
    return m_port->configure();
}

bool ResyncingPort::discardInput() {
    return m_port->discardInput();
}

int ResyncingPort::write(const uint8_t* data, int count) {
    const int sent = m_port->write(data, count);
    if (m_stage == Stage::FirstCommand) {
        // Only a command byte has an echo to judge the device by.
        const bool command = sent == 1 && count == 1;
        m_stage = command ? Stage::FirstAnswer : Stage::Passing;
        m_command = command ? data[0] : 0;
    } else if (m_stage == Stage::FirstAnswer) {
        m_stage = Stage::Passing; // the caller went on without reading the answer
    }
    return sent;
}

int ResyncingPort::read(uint8_t* data, int count) {
    if (m_stage != Stage::FirstAnswer || count <= 0)
        return m_port->read(data, count);
    m_stage = Stage::Passing;
    const int got = m_port->read(data, count);
    const auto echo = static_cast<uint8_t>(m_command ^ 0x80);
    // A port that failed tells what it tells; an answer that starts with the echo is the
    // device's own.
    if (got < 0 || (got > 0 && data[0] == echo))
        return got;
    if (!resynchronise(got > 0))
        return got;
    return m_port->read(data, count);
}

bool ResyncingPort::resynchronise(bool somethingCame) {
    m_resynchronised = true;
    const uint8_t end = cmdEnd;
    if (m_port->write(&end, 1) != 1)
        return false;
    if (somethingCame) {
        // Not the echo: the rest of it (a block of a read that was going on) may still be on
        // its way. One read time-out lets it arrive before it is dropped.
        std::array<uint8_t, 64> rest{};
        if (m_port->read(rest.data(), static_cast<int>(rest.size())) < 0)
            return false;
    }
    m_port->discardInput();
    return m_port->write(&m_command, 1) == 1;
}
