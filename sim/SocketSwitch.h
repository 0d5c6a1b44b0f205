#pragma once

#include "ByteDevice.h"
#include "DeviceModel.h"

#include <mutex>
#include <vector>

// Hands socket changes from another thread (tarnix-sim's signal thread) to a device model that
// the line's thread drives. A change is made just before the device acts on the next byte
// from the PC: the PC cannot tell the difference, and the model is only ever touched by the
// line's thread.
class SocketSwitch final : public ByteDevice {
public:
    explicit SocketSwitch(DeviceModel& device) : m_device(device) {}

    // From any thread. Changes requested before the same byte are made in order.
    void request(SocketChange change);

    void receive(uint8_t byte) override;
    std::vector<uint8_t> takeReady() override { return m_device.takeReady(); }
    std::vector<uint8_t> takeLate() override { return m_device.takeLate(); }
    bool hungUp() const override { return m_device.hungUp(); }

private:
    DeviceModel& m_device;
    std::mutex m_mutex;
    std::vector<SocketChange> m_pending;
};
