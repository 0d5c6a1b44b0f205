#pragma once

#include "chip/ChipTable.h"
#include "link/LinkStatus.h"
#include "platform/SerialPort.h"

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
// transaction then fails at its first write) and what it sends, and says how it went. None
// shows anything and none touches the program state; the caller decides what to tell the user.
//
// NoAnswer only when the device sent nothing at all at a step where silence means "no
// programmer there"; WrongAnswer when it answered wrongly, too briefly, went silent later, or
// the port refused.
// Each byte goes out in its own write call and each answer comes in one read call for
// exactly the bytes expected. The transactions never discard pending input, so within one
// command a late byte is what the next read returns; each command drops what is pending once,
// before its first exchange (PortLink::discardInput).

// Adapter byte into id[0], then the three signature bytes into id[1..3]. When the second
// step fails, id[0] already holds the adapter byte and id[1..3] are unchanged.
LinkStatus ReadSignature(SerialPort* port, IdBuffer& id);

// The lock/fuse byte (bit 7 LB1, bit 6 LB2, bit 5 SPIEN, bit 0 RCEN; 0 = programmed);
// stored in `value` only on success.
LinkStatus ReadLockFuse(SerialPort* port, uint8_t& value);

// Tells the device the family of the chip in ChipTable row `chipIndex`. A row outside the
// table fails without sending anything.
LinkStatus SetChipType(SerialPort* port, int chipIndex);

// Chip erase at `voltage` (5 or 12); done when the device reports the erase done within the
// read time-out after the voltage echo.
LinkStatus EraseChip(SerialPort* port, uint8_t voltage);

// Programs `lockMask` (bit 0 LB1, bit 1 LB2, bit 2 LB3) at `voltage`; `inverted` selects the
// AT90S encoding. With a mask of 0 nothing is sent and the result is done. The lock byte gets
// no answer, so success means the port took it.
LinkStatus WriteLockBits(SerialPort* port, uint8_t voltage, uint8_t lockMask, bool inverted);

// Programs the fuse byte; done when the device acknowledges it.
LinkStatus WriteFuse(SerialPort* port, uint8_t fuseByte);

// The start of a bulk run (cmdReadFlash, cmdReadEeprom, cmdWriteFlash, cmdWriteEeprom): the
// command and its echo, as the first step of every transaction.
LinkStatus StartRun(SerialPort* port, uint8_t command);

// The byte WriteLockBits sends for a lock mask: plain for the AT89C chips (the mask itself),
// inverted for the AT90S chips (bit 1 LB1, bit 2 LB2, 0 = program, all other bits 1).
uint8_t LockByte(uint8_t lockMask, bool inverted);
