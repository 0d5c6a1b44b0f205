// Feeds arbitrary device answers to every transaction and to both bulk engines.
// The device side is the fuzz input: each read call takes a length byte, then up to that
// many answer bytes. Reads never block, so a hang would show as a time-out of the fuzzer.

#include "chip/ChipTable.h"
#include "link/Protocol.h"
#include "link/ReadChipMemory.h"
#include "link/WriteChipMemory.h"
#include "platform/SerialPort.h"
#include "platform/TransferProgress.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

namespace {

class InputPort final : public SerialPort {
public:
    InputPort(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool configure() override { return true; }
    bool discardInput() override { return true; }

    int read(uint8_t* out, int count) override {
        if (m_pos >= m_size)
            return 0; // the device went quiet: the read times out
        const uint8_t control = m_data[m_pos++];
        if (control == 0xFF)
            return -1; // the port failed
        // Mostly full answers, sometimes short ones.
        int wanted = (control & 0x80) ? count : std::min<int>(control & 0x3F, count);
        wanted = std::min<int>(wanted, static_cast<int>(m_size - m_pos));
        std::memcpy(out, m_data + m_pos, static_cast<size_t>(wanted));
        m_pos += static_cast<size_t>(wanted);
        return wanted;
    }

    int write(const uint8_t*, int count) override {
        if (++m_writes > 200000)
            std::abort(); // an engine that keeps writing past any memory size
        return count;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    long m_writes = 0;
};

constexpr size_t BufferSize = 32769;
constexpr uint8_t Canary = 0xA5;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    ProgramState state;
    state.CurrentChip = data[0] % ChipCount;
    state.ProgVoltage = (data[0] & 0x80) ? 12 : 5;
    state.LockMask = data[1] & 7;
    state.FuseByte = data[1];
    const int step = data[1] >> 5;
    InputPort port(data + 2, size - 2);
    NullProgress progress;

    IdBuffer id{};
    uint8_t lockFuse = 0;
    switch (step) {
    case 0:
        ReadSignature(&port, id);
        MatchSignature(id);
        break;
    case 1:
        ReadLockFuse(&port, lockFuse);
        break;
    case 2:
        SetChipType(&port, state.CurrentChip);
        EraseChip(&port, state.ProgVoltage);
        break;
    case 3:
        WriteFuse(&port, state.FuseByte);
        WriteLockBits(&port, state.ProgVoltage, state.LockMask,
                      ChipTable[state.CurrentChip].HasEeprom != 0);
        break;
    case 4:
    case 5: {
        // The engine may write only the memory's own addresses.
        static std::array<uint8_t, BufferSize> buffer;
        buffer.fill(Canary);
        const MemoryKind kind = step == 4 ? mkFlash : mkEeprom;
        const ReadResult read = ReadChipMemory(&port, state, buffer, kind, progress);
        const int32_t memory = MemorySize(state.CurrentChip, kind);
        if (std::any_of(buffer.begin() + memory, buffer.end(),
                        [](uint8_t b) { return b != Canary; }))
            std::abort();
        if (read.address < 0 || read.address > memory)
            std::abort();
        break;
    }
    default: {
        static std::array<uint8_t, BufferSize> image;
        image.fill(static_cast<uint8_t>(size));
        const MemoryKind kind = step == 6 ? mkFlash : mkEeprom;
        const WriteResult written = WriteChipMemory(&port, state, image, kind, progress);
        if (written.address < 0 || written.address > MemorySize(state.CurrentChip, kind))
            std::abort();
        break;
    }
    }
    return 0;
}
