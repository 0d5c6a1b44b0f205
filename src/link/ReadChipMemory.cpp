/*
 * Runs one bulk read as a conversation with the device: StartRun opens it, each cmdNext asks for
 * one block, and cmdEnd closes it. Checks that need no device come first, so a missing chip, an
 * absent memory or a short buffer returns before the window opens or a byte is sent.
 */
#include "link/ReadChipMemory.h"

#include "chip/ChipTable.h"
#include "i18n/Format.h"
#include "link/LinkTexts.h"
#include "link/PortIo.h"
#include "link/Protocol.h"

#include <algorithm>
#include <array>

using PortIo::receive;
using PortIo::send;

namespace {
constexpr int BlockSize = 32;

std::string nothingToRead(int chip, MemoryKind kind) {
    if (chip < 0 || chip >= ChipCount)
        return LinkTexts::NoChipSelected;
    return Format(kind == mkEeprom ? LinkTexts::NoEeprom : LinkTexts::NoFlash,
                  ChipTable[chip].Name);
}
} // namespace

ReadResult ReadChipMemory(SerialPort* port, const ProgramState& state, std::span<uint8_t> buffer,
                          MemoryKind kind, TransferProgress& progress) {
    const int chip = state.CurrentChip;
    // The range test guards the table lookup; a row outside the table counts as size 0 and takes
    // the same NotStarted exit.
    const int size = chip >= 0 && chip < ChipCount ? MemorySize(chip, kind) : 0;
    if (size <= 0)
        return {ReadResult::NotStarted, nothingToRead(chip, kind)};
    if (static_cast<std::size_t>(size) > buffer.size())
        return {ReadResult::NotStarted, LinkTexts::BufferTooSmall};

    progress.show(kind == mkEeprom ? LinkTexts::ReadingEeprom : LinkTexts::ReadingFlash, 0,
                  size - 1);
    progress.setByteCount(size);
    progress.setPosition(0);
    progress.pumpEvents();

    const LinkStatus started = StartRun(port, kind == mkEeprom ? cmdReadEeprom : cmdReadFlash);
    if (!started) {
        // The run never began, so there is no cmdEnd to send, and the address stays 0.
        progress.hide();
        return {started.noAnswer() ? ReadResult::NoAnswer : ReadResult::Failed, {}};
    }

    // Block by block; each block after the first is asked for as soon as the one before it
    // is in, and only then is the gauge moved.
    int stored = 0;
    int failAddress = 0;
    ReadResult::Outcome outcome = ReadResult::Done;
    if (progress.cancelRequested())
        outcome = ReadResult::Cancelled;
    else
        send(port, cmdNext);
    std::array<uint8_t, BlockSize + 1> block;
    while (outcome == ReadResult::Done && stored < size) {
        failAddress = stored;
        // A block is cmdData followed by 32 bytes, 33 in all; a short answer or another first byte
        // ends the run before anything is copied. If the third block fails, failAddress is 64 and
        // buffer[0..63] stays read.
        if (receive(port, block.data(), BlockSize + 1) != BlockSize + 1 || block[0] != cmdData) {
            outcome = ReadResult::Failed;
            break;
        }
        std::copy(block.begin() + 1, block.end(), buffer.begin() + stored);
        stored += BlockSize;
        // After the last block neither a cancel nor a request is considered, so a cancel that
        // comes that late still ends as Done.
        if (stored < size) {
            if (progress.cancelRequested()) {
                outcome = ReadResult::Cancelled;
            } else {
                send(port, cmdNext);
            }
        }
        progress.setPosition(stored);
        progress.keepAlive();
    }
    send(port, cmdEnd);
    progress.hide();
    ReadResult result{outcome, {}};
    result.address = outcome == ReadResult::Failed ? failAddress : stored;
    return result;
}
