#pragma once

#include "ChipTable.h"
#include "ProgramState.h"
#include "SerialPort.h"

#include <cstdint>

// The programmer's byte protocol. The PC always speaks first; the device echoes each
// command byte c as c XOR 0x80 and then sends the data the command returns. Bulk runs use
// cmdNext/cmdData/cmdEnd/cmdAck, which are never echoed.
inline constexpr uint8_t cmdReadSignature = 1;
inline constexpr uint8_t cmdReadFlash = 2;
inline constexpr uint8_t cmdNext = 3;
inline constexpr uint8_t cmdData = 4;
inline constexpr uint8_t cmdEnd = 5;
inline constexpr uint8_t cmdErase = 6;
inline constexpr uint8_t cmdWriteFlash = 7;
inline constexpr uint8_t cmdWriteLock = 8;
inline constexpr uint8_t cmdReadAdapter = 9;
inline constexpr uint8_t cmdSetChipType = 10;
inline constexpr uint8_t cmdAck = 11;
inline constexpr uint8_t cmdWriteEeprom = 12;
inline constexpr uint8_t cmdReadEeprom = 13;
inline constexpr uint8_t cmdReadLockFuse = 14;
inline constexpr uint8_t cmdWriteFuse = 15;

// The short transactions. Each takes the open port (null when no port is open: the
// transaction then fails at its first write) and the program state, and returns true on
// success. None shows anything; the caller decides what to tell the user.
//
// Every transaction clears state.NoResponse first and sets it only when the device sent
// nothing at all at a step where silence means "no programmer there". A false result with
// NoResponse clear means the device answered wrongly, too briefly, or the port refused.
// Each byte goes out in its own write call and each answer comes in one read call for
// exactly the bytes expected. The transactions never discard pending input, so within one
// command a late byte is what the next read returns; each command drops what is pending once,
// before its first exchange (PortLink::discardInput).

// Adapter byte into id[0], then the three signature bytes into id[1..3]. When the second
// step fails, id[0] already holds the adapter byte and id[1..3] are unchanged.
bool ReadSignature(SerialPort* port, ProgramState& state, IdBuffer& id);

// The lock/fuse byte (bit 7 LB1, bit 6 LB2, bit 5 SPIEN, bit 0 RCEN; 0 = programmed);
// stored in `value` only on success.
bool ReadLockFuse(SerialPort* port, ProgramState& state, uint8_t& value);

// Tells the device the family of the chip in ChipTable row `chipIndex`. A row outside the
// table fails without sending anything.
bool SetChipType(SerialPort* port, ProgramState& state, int chipIndex);

// Chip erase at state.ProgVoltage; true when the device reports the erase done within the
// read time-out after the voltage echo.
bool EraseChip(SerialPort* port, ProgramState& state);

// Programs state.LockMask at state.ProgVoltage; `inverted` selects the AT90S encoding.
// With LockMask 0 nothing is sent and the result is true. The lock byte gets no answer, so
// success means the port took it.
bool WriteLockBits(SerialPort* port, ProgramState& state, bool inverted);

// Programs state.FuseByte; true when the device acknowledges it.
bool WriteFuse(SerialPort* port, ProgramState& state);

// The byte WriteLockBits sends for a lock mask: plain for the AT89C chips (the mask itself),
// inverted for the AT90S chips (bit 1 LB1, bit 2 LB2, 0 = program, all other bits 1).
uint8_t LockByte(uint8_t lockMask, bool inverted);
