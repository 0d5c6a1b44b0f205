#pragma once

#include "chip/MemoryKind.h"
#include "chip/ProgramState.h"
#include "platform/SerialPort.h"
#include "platform/TransferProgress.h"

#include <cstdint>
#include <span>
#include <string>

struct ReadResult {
    enum Outcome {
        Done,       // every block arrived intact
        NoAnswer,   // the start command got nothing back at all: no programmer there
        Failed,     // start answered wrongly, or a block failed (at address)
        NotStarted, // nothing to read (size 0): nothing was sent and no window shown
        Cancelled,  // the user stopped it between blocks; the buffer holds [0, address)
    };
    Outcome outcome = Failed;
    std::string message; // NotStarted only: why, in words the read command can show
    // Done: the size; Failed: the block that failed (0 when the start did); Cancelled: the
    // first address not read; otherwise 0.
    int address = 0;

    bool ok() const { return outcome == Done; }
};

// Copies the whole Flash or EEPROM of the current chip (state.CurrentChip) into
// buffer[0 .. size-1], 32 bytes per request, showing progress. NoAnswer only when the start
// command got no answer at all. A failed block leaves it and every later address as they
// were, while the blocks before it stay read; cmdEnd is sent whenever the start was accepted.
// The next block is asked for before the gauge moves, so the device works while the window
// is redrawn. A cancel request (progress.cancelRequested()) is honoured between blocks: the
// block already asked for is taken in, then cmdEnd goes out as after a failed block, and the
// result's address says where the read stopped.
// A memory of size 0 is NotStarted, and the calling command must stop there.
ReadResult ReadChipMemory(SerialPort* port, const ProgramState& state, std::span<uint8_t> buffer,
                          MemoryKind kind, TransferProgress& progress);
