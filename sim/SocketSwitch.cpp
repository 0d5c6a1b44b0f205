/*
 * Queues socket changes under a mutex; receive() swaps the queue out, then drives the model with
 * the lock already released.
 */
#include "SocketSwitch.h"

void SocketSwitch::request(SocketChange change) {
    std::lock_guard lock(m_mutex);
    m_pending.push_back(change);
}

void SocketSwitch::receive(uint8_t byte) {
    std::vector<SocketChange> changes;
    {
        std::lock_guard lock(m_mutex);
        changes.swap(m_pending);
    }
    for (SocketChange change : changes)
        m_device.changeSocket(change);
    m_device.receive(byte);
}
