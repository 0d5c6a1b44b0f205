/*
 * Moves bytes between the caller and a device held by reference, entirely within the caller's own
 * calls. Device output enters through collect(), waits in m_input and is used up by advancing
 * m_head.
 */
#include "SimPort.h"

#include <algorithm>

SimPort::SimPort(ByteDevice& device) : m_device(device), m_record(&m_ownRecord) {}

SimPort::SimPort(ByteDevice& device, LineRecord& record) : m_device(device), m_record(&record) {}

bool SimPort::configure() {
    ++m_configureCalls;
    return true;
}

// Read bytes are dropped once the queue is used up or more than 4096 have piled up, which spares
// an erase on each short read. With m_head at 5000 of 5010 bytes, the last 10 move to the front.
void SimPort::collect() {
    if (m_head == m_input.size()) {
        m_input.clear();
        m_head = 0;
    } else if (m_head > 4096) {
        m_input.erase(m_input.begin(), m_input.begin() + static_cast<std::ptrdiff_t>(m_head));
        m_head = 0;
    }
    std::vector<uint8_t> ready = m_device.takeReady();
    m_input.insert(m_input.end(), ready.begin(), ready.end());
}

std::size_t SimPort::pending() {
    collect();
    return m_input.size() - m_head;
}

int SimPort::read(uint8_t* data, int count) {
    if (m_device.hungUp() || count < 0) {
        if (m_recording)
            m_record->add({PortCall::Read, count, {}});
        return -1;
    }
    collect();
    const std::size_t available = m_input.size() - m_head;
    const std::size_t taken = std::min(available, static_cast<std::size_t>(count));
    const auto first = m_input.begin() + static_cast<std::ptrdiff_t>(m_head);
    const auto last = first + static_cast<std::ptrdiff_t>(taken);
    std::copy(first, last, data);
    if (m_recording)
        m_record->add({PortCall::Read, count, std::vector<uint8_t>(first, last)});
    m_head += taken;
    // Comes after the copy and the record because the insert may invalidate `first` and `last`.
    // Asked for 4 with 1 queued, this call returns 1.
    if (taken < static_cast<std::size_t>(count)) {
        // The read has timed out; whatever the device held back arrives now.
        std::vector<uint8_t> late = m_device.takeLate();
        m_input.insert(m_input.end(), late.begin(), late.end());
    }
    return static_cast<int>(taken);
}

int SimPort::write(const uint8_t* data, int count) {
    if (m_device.hungUp() || count < 0) {
        if (m_recording)
            m_record->add({PortCall::Write, count, {}});
        return -1;
    }
    int sent = 0;
    // If the device hangs up on the second of 5 bytes, the call returns 2 and the record shows 5
    // requested.
    while (sent < count && !m_device.hungUp())
        m_device.receive(data[sent++]);
    if (m_recording)
        m_record->add({PortCall::Write, count, std::vector<uint8_t>(data, data + sent)});
    return sent;
}

bool SimPort::discardInput() {
    ++m_discardCalls;
    if (m_device.hungUp())
        return false;
    // Without this, bytes the device already has ready would turn up in the next read.
    collect();
    m_input.clear();
    m_head = 0;
    m_device.takeLate();
    return true;
}
