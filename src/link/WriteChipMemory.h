#pragma once

#include "MemoryKind.h"
#include "ProgramState.h"
#include "SerialPort.h"
#include "TransferProgress.h"

#include <cstdint>
#include <span>

// Number of bytes to program out of the first `size` bytes of `buffer`: the run of 0xFF at
// the top is left out, but address 0 is never examined, so a size of at least 1 always
// programs at least one byte. Size 0 gives 0.
int ProgrammedCount(std::span<const uint8_t> buffer, int size);

// Programs buffer[0 .. count-1] into the current chip's Flash (at state.ProgVoltage) or
// EEPROM, one byte per handshake with the device, showing progress. Clears NoResponse and
// sets FailAddress to 0 first; NoResponse is set only when the start command got no answer
// at all. On failure FailAddress holds the address being programmed and no cmdEnd is sent.
// Does not erase and does not verify.
bool WriteChipMemory(SerialPort* port, ProgramState& state, std::span<const uint8_t> buffer,
                     MemoryKind kind, TransferProgress& progress);
