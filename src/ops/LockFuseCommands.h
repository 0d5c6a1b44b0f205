#pragma once

#include "chip/ProgramState.h"
#include "ops/CommandOutcome.h"
#include "ops/LockFuseBits.h"

class CommandHost;

// The lock bit boxes changed: LockMask follows them.
void UpdateLockMask(CommandHost& host);

// The fuse bit boxes changed: FuseByte follows them.
void UpdateFuseByte(CommandHost& host);

// Programs the fuse bits (AT90S) and the lock bits chosen.
CommandOutcome ProgramBitsCommand(CommandHost& host);

// Which bits a run programs; the other kind stays as the chip holds it.
enum class BitsKind { Lock, Fuse };

// Programs the lock or the fuse bits of `chosen` without the user's boxes: the chip is
// identified first when the host says so, and on an AT90S the bits it holds are read, so
// programming one kind of bit leaves the other as it was. The host's boxes show what went
// out. NotApplicable for fuse bits of a chip that has none.
CommandOutcome ProgramBitsOverHeldCommand(CommandHost& host, BitsKind kind,
                                          const LockFuseBits& chosen);

// Reads the lock and fuse bits of an AT90S into the boxes, LockMask and FuseByte,
// identifying the chip first when the host says so.
CommandOutcome ReadBitsCommand(CommandHost& host);

// The same read as a step of another command (identify), which has already dropped what
// waited on the line before its first exchange.
CommandOutcome ReadBits(CommandHost& host);

// The AT90S chips are the ones with EEPROM; only they have fuse bits.
bool CurrentIsAt90s(const ProgramState& state);
