/*
 * Appends port calls to one vector and works out the counts, byte streams and text from it on
 * demand, so no totals need keeping in step.
 */
#include "LineRecord.h"

#include "platform/LineText.h"

void LineRecord::add(PortCall call) {
    m_calls.push_back(std::move(call));
}

// The comparison adds 0 or 1, so a read recorded with no bytes still counts.
int LineRecord::readCalls() const {
    int count = 0;
    for (const auto& call : m_calls)
        count += call.kind == PortCall::Read;
    return count;
}

int LineRecord::writeCalls() const {
    int count = 0;
    for (const auto& call : m_calls)
        count += call.kind == PortCall::Write;
    return count;
}

std::vector<uint8_t> LineRecord::sent() const {
    std::vector<uint8_t> bytes;
    for (const auto& call : m_calls)
        if (call.kind == PortCall::Write)
            bytes.insert(bytes.end(), call.bytes.begin(), call.bytes.end());
    return bytes;
}

std::vector<uint8_t> LineRecord::received() const {
    std::vector<uint8_t> bytes;
    for (const auto& call : m_calls)
        if (call.kind == PortCall::Read)
            bytes.insert(bytes.end(), call.bytes.begin(), call.bytes.end());
    return bytes;
}

std::string LineRecord::text() const {
    std::string out;
    for (const auto& call : m_calls) {
        // A separator goes in only once there is text before it, so an empty record yields an
        // empty string.
        if (!out.empty())
            out += ", ";
        out += PortCallText(call.kind == PortCall::Write ? PortCallKind::Write : PortCallKind::Read,
                            call.requested, call.bytes);
    }
    return out;
}
