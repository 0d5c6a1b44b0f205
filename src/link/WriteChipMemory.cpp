#include "link/WriteChipMemory.h"

#include "chip/ChipTable.h"
#include "link/LinkTexts.h"
#include "link/PortIo.h"
#include "link/Protocol.h"

using PortIo::receive;
using PortIo::send;

namespace {
// One awaited byte of the programming handshake.
bool expect(SerialPort* port, uint8_t wanted) {
    uint8_t byte = 0;
    return receive(port, &byte, 1) == 1 && byte == wanted;
}

// Start command, and the voltage for Flash. NoAnswer only when the start command got nothing
// back at all.
LinkStatus startRun(SerialPort* port, const ProgramState& state, MemoryKind kind) {
    const LinkStatus started = StartRun(port, kind == mkEeprom ? cmdWriteEeprom : cmdWriteFlash);
    if (!started || kind == mkEeprom)
        return started;
    send(port, state.ProgVoltage);
    return {expect(port, static_cast<uint8_t>(state.ProgVoltage + 0x80)) ? LinkStatus::Done
                                                                         : LinkStatus::WrongAnswer};
}
} // namespace

int ProgrammedCount(std::span<const uint8_t> buffer, int size) {
    if (size <= 0)
        return 0;
    int last = size - 1;
    while (last > 0 && buffer[static_cast<std::size_t>(last)] == 0xFF)
        --last;
    return last + 1;
}

WriteResult WriteChipMemory(SerialPort* port, const ProgramState& state,
                            std::span<const uint8_t> buffer, MemoryKind kind,
                            TransferProgress& progress) {
    const int chip = state.CurrentChip;
    if (chip < 0 || chip >= ChipCount)
        return {WriteResult::StartFailed, 0};
    const int size = MemorySize(chip, kind);
    if (static_cast<std::size_t>(size) > buffer.size())
        return {WriteResult::StartFailed, 0};
    const int count = ProgrammedCount(buffer, size);

    progress.show(kind == mkEeprom ? LinkTexts::ProgrammingEeprom : LinkTexts::ProgrammingFlash, 0,
                  count);
    progress.setByteCount(count);
    progress.setPosition(0);
    progress.pumpEvents();

    if (const LinkStatus started = startRun(port, state, kind); !started) {
        progress.hide();
        return {started.noAnswer() ? WriteResult::NoAnswer : WriteResult::StartFailed, 0};
    }

    for (int address = 0; address < count; ++address) {
        if (!expect(port, cmdNext)) {
            progress.hide();
            return {WriteResult::Failed, address};
        }
        // The device waits at its ready code for data or the end: the one clean place to stop.
        if (progress.cancelRequested()) {
            send(port, cmdEnd);
            progress.hide();
            return {WriteResult::Cancelled, address};
        }
        if (send(port, cmdData) != 1 ||
            send(port, buffer[static_cast<std::size_t>(address)]) != 1 || !expect(port, cmdAck)) {
            progress.hide();
            return {WriteResult::Failed, address};
        }
        progress.setPosition(address + 1);
        progress.keepAlive();
    }

    // The device announces it could take another byte; the run is over either way.
    uint8_t closing = 0;
    receive(port, &closing, 1);
    send(port, cmdEnd);
    progress.hide();
    return {WriteResult::Done, count};
}
