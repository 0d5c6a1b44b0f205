/*
 * Drives the protocol transactions and both bulk engines with a device that replies at random, and
 * checks what must hold whatever comes back. Each round clears the call record, draws a chip, its
 * settings and one of eight operations, runs it, and then inspects the recorded calls, the
 * reported address and the buffer. The device, port and buffer live through all rounds, so bytes
 * left over from one operation can disturb the next. The draws and the noise come from one seeded
 * generator, so adding or moving a draw changes everything after it.
 */
#include "SimPort.h"
#include "chip/ChipTable.h"
#include "link/Protocol.h"
#include "link/ReadChipMemory.h"
#include "link/WriteChipMemory.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

constexpr std::size_t ViewBufferSize = 32769;
constexpr uint8_t Sentinel = 0xA5;

// A device that answers every byte with noise: random lengths, random values drawn half
// the time from the protocol's own codes so that runs get some way in, sometimes late.
class NoiseDevice : public ByteDevice {
public:
    explicit NoiseDevice(uint32_t seed) : m_random(seed) {}

    void receive(uint8_t) override {
        // In 30 of 41 cases the answer has 0 to 4 bytes, the size of the short replies; otherwise
        // it may reach 40, more than the 33 bytes of a whole block.
        const int count = pick(0, 40) < 30 ? pick(0, 4) : pick(0, 40);
        // One answer in ten goes to the late queue as a whole.
        auto& queue = pick(0, 9) == 0 ? m_late : m_ready;
        for (int i = 0; i < count; ++i)
            queue.push_back(byte());
    }
    // The exchange leaves the queue empty, so no byte is handed over twice.
    std::vector<uint8_t> takeReady() override { return std::exchange(m_ready, {}); }
    std::vector<uint8_t> takeLate() override { return std::exchange(m_late, {}); }
    bool hungUp() const override { return false; }

    // Both bounds are inclusive, which is why an index into a table is drawn up to its size minus
    // one.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

private:
    uint8_t byte() {
        static constexpr uint8_t likely[] = {0x03, 0x04, 0x05, 0x0B, 0x81, 0x82, 0x85, 0x86,
                                             0x87, 0x88, 0x89, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F};
        if (pick(0, 1) == 0)
            return likely[pick(0, sizeof likely - 1)];
        return static_cast<uint8_t>(pick(0, 255));
    }

    // Seeded once and never reseeded, so a failing round can be reached again by running the same
    // sequence from the start.
    std::mt19937 m_random;
    std::vector<uint8_t> m_ready, m_late;
};

// Writes carry one byte. Reads ask for 1 byte (an echo or acknowledge), 2 (an echo and a value), 4
// (an echo and three signature bytes) or 33 (a header and 32 data bytes).
bool onlyProtocolSizedCalls(const LineRecord& record) {
    for (const auto& call : record.calls()) {
        if (call.kind == PortCall::Write && call.requested != 1)
            return false;
        if (call.kind == PortCall::Read && call.requested != 1 && call.requested != 2 &&
            call.requested != 4 && call.requested != 33)
            return false;
        // A read may return less than it asked for, but never more.
        if (call.bytes.size() > static_cast<std::size_t>(call.requested))
            return false;
    }
    return true;
}

bool someReadCameBackEmpty(const LineRecord& record) {
    for (const auto& call : record.calls())
        if (call.kind == PortCall::Read && call.bytes.empty())
            return true;
    return false;
}

// Whatever the device sends, every operation ends, keeps to its framing, stays inside the
// memory and claims "no answer" only after an empty read.
TEST(NoiseTest, RandomAnswersFailCleanly) {
    NoiseDevice device(20240611);
    SimPort port(device);
    ProgramState state;
    NullProgress progress;
    std::vector<uint8_t> buffer(ViewBufferSize, Sentinel);

    for (int round = 0; round < 3000; ++round) {
        port.record().clear();
        state.CurrentChip = device.pick(0, ChipCount - 1);
        state.ProgVoltage = device.pick(0, 1) ? 12 : 5;
        state.LockMask = static_cast<uint8_t>(device.pick(0, 7));
        const auto kind = device.pick(0, 1) ? mkFlash : mkEeprom;
        // This can be 0, as for the EEPROM of a chip that has none.
        const int size = MemorySize(state.CurrentChip, kind);
        IdBuffer id{};
        uint8_t value = 0;
        bool noAnswer = false;
        // Stays 0 for the transactions and for bulk runs that did not fail, so the range check
        // below holds for them without a special case.
        int failAddress = 0; // where a bulk run says it failed

        switch (device.pick(0, 7)) {
        case 0:
            noAnswer = ReadSignature(&port, id).noAnswer();
            break;
        case 1:
            noAnswer = ReadLockFuse(&port, value).noAnswer();
            break;
        case 2:
            noAnswer = SetChipType(&port, state.CurrentChip).noAnswer();
            break;
        case 3:
            noAnswer = EraseChip(&port, state.ProgVoltage).noAnswer();
            break;
        case 4:
            noAnswer = WriteLockBits(&port, state.ProgVoltage, state.LockMask, device.pick(0, 1))
                           .noAnswer();
            break;
        case 5:
            noAnswer = WriteFuse(&port, state.FuseByte).noAnswer();
            break;
        case 6: {
            const ReadResult read = ReadChipMemory(&port, state, buffer, kind, progress);
            noAnswer = read.outcome == ReadResult::NoAnswer;
            if (read.outcome == ReadResult::Failed)
                failAddress = read.address;
            break;
        }
        case 7: {
            // Counted from the buffer as it is before the run; earlier rounds may have read noise
            // into it, so the count varies.
            const int count = ProgrammedCount(buffer, size);
            const WriteResult written = WriteChipMemory(&port, state, buffer, kind, progress);
            noAnswer = written.outcome == WriteResult::NoAnswer;
            if (written.outcome == WriteResult::Failed)
                failAddress = written.address;
            // The count gives an upper limit only, since a run that fails early sends less. With a
            // count of 3, at most 2 + 6 + 1 = 9 bytes may leave.
            std::vector<uint8_t> sent = port.record().sent();
            // Start and voltage, per byte cmdData and the byte, then cmdEnd.
            ASSERT_LE(sent.size(), static_cast<std::size_t>(2 + 2 * count + 1)) << round;
            break;
        }
        }

        ASSERT_TRUE(onlyProtocolSizedCalls(port.record())) << round << ": " << port.record().text();
        // The rule goes one way: an empty read may also end in an ordinary failure, but silence
        // must not be claimed without one.
        if (noAnswer) {
            ASSERT_TRUE(someReadCameBackEmpty(port.record())) << round;
        }
        ASSERT_GE(failAddress, 0);
        // For a memory of size 0 the limit becomes 0 instead of -1, which the untouched
        // failAddress satisfies.
        ASSERT_LE(failAddress, std::max(size - 1, 0)) << round;
        // The sentinel must survive every round from offset 20480 on, so a read that ran past its
        // memory into this tail would show up here, even rounds later.
        ASSERT_TRUE(std::all_of(buffer.begin() + 20480, buffer.end(),
                                [](uint8_t b) { return b == Sentinel; }));
    }
}

} // namespace
