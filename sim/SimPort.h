#pragma once

#include "ByteDevice.h"
#include "LineRecord.h"
#include "platform/SerialPort.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A serial port wired straight to a simulated device, in the same process. It never sleeps:
// a read the device cannot satisfy returns at once with what there is, as if the read
// time-out had passed, and only then do the device's late bytes arrive, in time for the
// next read. Once the device hangs up, reads and writes fail.
class SimPort : public SerialPort {
public:
    // Records into its own LineRecord.
    explicit SimPort(ByteDevice& device);
    // Records into `record`, which must outlive the port (a port opener keeps one per name,
    // so the record survives a close and re-open).
    SimPort(ByteDevice& device, LineRecord& record);

    bool configure() override;
    int read(uint8_t* data, int count) override;
    int write(const uint8_t* data, int count) override;
    // Drops the receive queue and whatever the device still holds back: by the time anyone
    // discards, a late answer has long arrived. Not recorded in the line record, which keeps
    // what crossed the line; discardCalls() counts the calls.
    bool discardInput() override;
    int discardCalls() const { return m_discardCalls; }

    const LineRecord& record() const { return *m_record; }
    LineRecord& record() { return *m_record; }
    int configureCalls() const { return m_configureCalls; }

    // Recording is on by default; benchmarks switch it off to time the rest alone.
    void setRecording(bool on) { m_recording = on; }

    // Bytes that have arrived from the device and wait to be read.
    std::size_t pending();

private:
    void collect();

    ByteDevice& m_device;
    LineRecord m_ownRecord;
    LineRecord* m_record;
    std::vector<uint8_t> m_input; // the port's receive queue
    std::size_t m_head = 0;       // bytes of m_input already read
    int m_configureCalls = 0;
    int m_discardCalls = 0;
    bool m_recording = true;
};
