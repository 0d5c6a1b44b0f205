/*
 * Passes each call to the wrapped port first and logs it afterwards, because the log entry needs
 * the result.
 */
#include "platform/TracingPort.h"

#include <utility>

namespace {

// Turns a result of -1 or 0 into an empty span; cast directly, -1 would become a huge length. A
// read that asked for 16 bytes and got 3 yields a span of 3, while the requested count is logged
// beside it.
std::span<const uint8_t> moved(const uint8_t* data, int result) {
    return {data, result > 0 ? static_cast<std::size_t>(result) : 0};
}

} // namespace

TracingPort::TracingPort(std::unique_ptr<SerialPort> port, ByteLog& log)
    : m_port(std::move(port)), m_log(log) {}

bool TracingPort::configure() {
    const bool ok = m_port->configure();
    m_log.note(ok ? "configure" : "configure: the port refused a setting");
    return ok;
}

int TracingPort::read(uint8_t* data, int count) {
    const int result = m_port->read(data, count);
    m_log.call(PortCallKind::Read, count, moved(data, result));
    if (result < 0)
        m_log.note("the read failed");
    return result;
}

int TracingPort::write(const uint8_t* data, int count) {
    const int result = m_port->write(data, count);
    m_log.call(PortCallKind::Write, count, moved(data, result));
    if (result < 0)
        m_log.note("the write failed");
    return result;
}

bool TracingPort::discardInput() {
    const bool ok = m_port->discardInput();
    m_log.note(ok ? "discard input" : "discard input: the port refused");
    return ok;
}
