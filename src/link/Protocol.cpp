#include "link/Protocol.h"

#include "link/PortIo.h"

using PortIo::receive;
using PortIo::send;

namespace {
constexpr uint8_t echoOf(uint8_t byte) {
    return static_cast<uint8_t>(byte ^ 0x80);
}

// How one awaited answer turned out.
enum class Answer { Full, Zero, Wrong };

// Reads `count` bytes in one call and checks the first against `first`. Short reads, port
// failures and a wrong first byte are all "Wrong"; only a read that returned nothing is
// "Zero".
Answer await(SerialPort* port, uint8_t* data, int count, uint8_t first) {
    const int got = receive(port, data, count);
    if (got == 0)
        return Answer::Zero;
    if (got != count || data[0] != first)
        return Answer::Wrong;
    return Answer::Full;
}

constexpr LinkStatus done{LinkStatus::Done};
constexpr LinkStatus wrong{LinkStatus::WrongAnswer};

// A step whose silence means the device is not there at all.
LinkStatus step(SerialPort* port, uint8_t* data, int count, uint8_t first) {
    switch (await(port, data, count, first)) {
    case Answer::Full:
        return done;
    case Answer::Zero:
        return {LinkStatus::NoAnswer};
    case Answer::Wrong:
        break;
    }
    return wrong;
}

// A step after the device has already answered once: silence is an ordinary failure.
LinkStatus laterStep(SerialPort* port, uint8_t* data, int count, uint8_t first) {
    return await(port, data, count, first) == Answer::Full ? done : wrong;
}

// Sends one byte; a port that refused it (or none open) is a wrong answer, not silence.
bool sent(SerialPort* port, uint8_t byte) {
    return send(port, byte) >= 0;
}

// Sends a command and takes its echo, the first step of most exchanges.
LinkStatus echoed(SerialPort* port, uint8_t command) {
    uint8_t echo = 0;
    if (!sent(port, command))
        return wrong;
    return step(port, &echo, 1, echoOf(command));
}
} // namespace

LinkStatus ReadSignature(SerialPort* port, IdBuffer& id) {
    uint8_t answer[4] = {};
    if (!sent(port, cmdReadAdapter))
        return wrong;
    if (const LinkStatus status = step(port, answer, 2, echoOf(cmdReadAdapter)); !status)
        return status;
    id[0] = answer[1];
    if (!sent(port, cmdReadSignature))
        return wrong;
    if (const LinkStatus status = step(port, answer, 4, echoOf(cmdReadSignature)); !status)
        return status;
    id[1] = answer[1];
    id[2] = answer[2];
    id[3] = answer[3];
    return done;
}

LinkStatus ReadLockFuse(SerialPort* port, uint8_t& value) {
    uint8_t answer[2] = {};
    if (!sent(port, cmdReadLockFuse))
        return wrong;
    if (const LinkStatus status = step(port, answer, 2, echoOf(cmdReadLockFuse)); !status)
        return status;
    value = answer[1];
    return done;
}

LinkStatus SetChipType(SerialPort* port, int chipIndex) {
    if (chipIndex < 0 || chipIndex >= ChipCount)
        return wrong;
    const uint8_t type = ChipTypeByte(chipIndex);
    uint8_t answer = 0;
    if (const LinkStatus status = echoed(port, cmdSetChipType); !status)
        return status;
    if (!sent(port, type))
        return wrong;
    return step(port, &answer, 1, echoOf(type));
}

LinkStatus EraseChip(SerialPort* port, uint8_t voltage) {
    uint8_t answer = 0;
    // The erase command is the one whose write count is checked: an erase that never left
    // the PC must not be waited for.
    if (send(port, cmdErase) != 1)
        return wrong;
    if (const LinkStatus status = step(port, &answer, 1, echoOf(cmdErase)); !status)
        return status;
    if (!sent(port, voltage) || !laterStep(port, &answer, 1, echoOf(voltage)))
        return wrong;
    return laterStep(port, &answer, 1, cmdEnd);
}

LinkStatus WriteLockBits(SerialPort* port, uint8_t voltage, uint8_t lockMask, bool inverted) {
    if (lockMask == 0)
        return done;
    uint8_t answer = 0;
    if (const LinkStatus status = echoed(port, cmdWriteLock); !status)
        return status;
    if (!sent(port, voltage) || !laterStep(port, &answer, 1, echoOf(voltage)))
        return wrong;
    // Nothing answers the lock byte, so the write count is all there is to go on: a byte
    // that did not leave the port is a failure, not a success.
    return send(port, LockByte(lockMask, inverted)) == 1 ? done : wrong;
}

LinkStatus WriteFuse(SerialPort* port, uint8_t fuseByte) {
    uint8_t answer = 0;
    if (const LinkStatus status = echoed(port, cmdWriteFuse); !status)
        return status;
    if (!sent(port, fuseByte))
        return wrong;
    return step(port, &answer, 1, cmdAck);
}

LinkStatus StartRun(SerialPort* port, uint8_t command) {
    return echoed(port, command);
}

uint8_t LockByte(uint8_t lockMask, bool inverted) {
    if (inverted)
        return static_cast<uint8_t>(~((lockMask & 0x03) << 1));
    return static_cast<uint8_t>(lockMask & 0x07);
}
