#pragma once

#include "chip/MemoryKind.h"
#include "chip/ProgramState.h"
#include "link/LinkStatus.h"
#include "platform/SerialPort.h"
#include "platform/TransferProgress.h"

#include <cstdint>
#include <span>

// Number of bytes to program out of the first `size` bytes of `buffer`: the run of 0xFF at
// the top is left out, but address 0 is never examined, so a size of at least 1 always
// programs at least one byte. Size 0 gives 0.
int ProgrammedCount(std::span<const uint8_t> buffer, int size);

struct WriteResult {
    enum Outcome {
        Done,        // every byte acknowledged and the run ended with cmdEnd
        NoAnswer,    // the start command got nothing back at all: no programmer there
        StartFailed, // the start command or the voltage went wrong; no byte was sent
        Failed,      // a byte of the run went wrong; no cmdEnd was sent, so the device may
                     // still be inside the run, taking what comes next for data
        Cancelled,   // the user stopped it at a ready code; cmdEnd was sent
    };
    Outcome outcome = StartFailed;
    // Failed: the address being programmed; Cancelled: the first address not programmed;
    // Done: the number of bytes programmed; NoAnswer, StartFailed: 0.
    int address = 0;

    bool ok() const { return outcome == Done; }
    // So that `if (!WriteChipMemory(...))` reads as it did when the result was a bool.
    explicit operator bool() const { return ok(); }
};

// Programs buffer[0 .. count-1] into the current chip's Flash (at state.ProgVoltage) or
// EEPROM, one byte per handshake with the device, showing progress. NoAnswer only when the
// start command got no answer at all. On failure the result's address is the one being
// programmed and no cmdEnd is sent. A cancel request (progress.cancelRequested()) is honoured
// at the next ready code: instead of cmdData the run gets cmdEnd, as at its normal end, and
// the address is the first one not programmed. Does not erase and does not verify.
WriteResult WriteChipMemory(SerialPort* port, const ProgramState& state,
                            std::span<const uint8_t> buffer, MemoryKind kind,
                            TransferProgress& progress);
