/*
 * Wraps a port that opened so its traffic reaches the log; a failed open leaves no port to wrap,
 * so its error is noted instead.
 */
#include "cli/TracingOpener.h"

#include "platform/TracingPort.h"

TracingOpener::TracingOpener(PortOpener& opener, ByteLog& log) : m_opener(opener), m_log(log) {}

PortOpenResult TracingOpener::open(const std::string& portName) {
    PortOpenResult result = m_opener.open(portName);
    if (result.port)
        result.port = std::make_unique<TracingPort>(std::move(result.port), m_log);
    else
        m_log.note("open " + portName + " failed: " + result.error);
    return result;
}
