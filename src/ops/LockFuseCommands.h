#pragma once

#include "ProgramState.h"

class CommandHost;

// The lock bit boxes changed: LockMask follows them.
void UpdateLockMask(CommandHost& host);

// The fuse bit boxes changed: FuseByte follows them.
void UpdateFuseByte(CommandHost& host);

// Programs the fuse bits (AT90S) and the lock bits chosen.
void ProgramBitsCommand(CommandHost& host);

// Reads the lock and fuse bits of an AT90S into the boxes, LockMask and FuseByte,
// identifying the chip first when the host says so.
void ReadBitsCommand(CommandHost& host);

// The same read as a step of another command (identify), which has already dropped what
// waited on the line before its first exchange.
void ReadBits(CommandHost& host);

// The AT90S chips are the ones with EEPROM; only they have fuse bits.
bool CurrentIsAt90s(const ProgramState& state);
