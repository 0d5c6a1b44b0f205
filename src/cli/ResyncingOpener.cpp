/*
 * Wraps a port only when the open succeeded; a failed result passes through unchanged.
 */
#include "cli/ResyncingOpener.h"

#include "link/ResyncingPort.h"

PortOpenResult ResyncingOpener::open(const std::string& portName) {
    PortOpenResult result = m_opener.open(portName);
    if (result.port)
        result.port = std::make_unique<ResyncingPort>(std::move(result.port));
    return result;
}
