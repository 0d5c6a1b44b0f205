#include "Protocol.h"

#include "PortIo.h"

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

// A step whose silence means the device is not there at all.
bool step(SerialPort* port, ProgramState& state, uint8_t* data, int count, uint8_t first) {
    const Answer answer = await(port, data, count, first);
    if (answer == Answer::Zero)
        state.NoResponse = true;
    return answer == Answer::Full;
}

// A step after the device has already answered once: silence is an ordinary failure.
bool laterStep(SerialPort* port, uint8_t* data, int count, uint8_t first) {
    return await(port, data, count, first) == Answer::Full;
}
} // namespace

bool ReadSignature(SerialPort* port, ProgramState& state, IdBuffer& id) {
    state.NoResponse = false;
    uint8_t answer[4] = {};
    if (send(port, cmdReadAdapter) < 0 || !step(port, state, answer, 2, echoOf(cmdReadAdapter)))
        return false;
    id[0] = answer[1];
    if (send(port, cmdReadSignature) < 0 || !step(port, state, answer, 4, echoOf(cmdReadSignature)))
        return false;
    id[1] = answer[1];
    id[2] = answer[2];
    id[3] = answer[3];
    return true;
}

bool ReadLockFuse(SerialPort* port, ProgramState& state, uint8_t& value) {
    state.NoResponse = false;
    uint8_t answer[2] = {};
    if (send(port, cmdReadLockFuse) < 0 || !step(port, state, answer, 2, echoOf(cmdReadLockFuse)))
        return false;
    value = answer[1];
    return true;
}

bool SetChipType(SerialPort* port, ProgramState& state, int chipIndex) {
    state.NoResponse = false;
    if (chipIndex < 0 || chipIndex >= ChipCount)
        return false;
    const uint8_t type = ChipTypeByte(chipIndex);
    uint8_t answer = 0;
    return send(port, cmdSetChipType) >= 0 &&
           step(port, state, &answer, 1, echoOf(cmdSetChipType)) && send(port, type) >= 0 &&
           step(port, state, &answer, 1, echoOf(type));
}

bool EraseChip(SerialPort* port, ProgramState& state) {
    state.NoResponse = false;
    uint8_t answer = 0;
    // The erase command is the one whose write count is checked: an erase that never left
    // the PC must not be waited for.
    return send(port, cmdErase) == 1 && step(port, state, &answer, 1, echoOf(cmdErase)) &&
           send(port, state.ProgVoltage) >= 0 &&
           laterStep(port, &answer, 1, echoOf(state.ProgVoltage)) &&
           laterStep(port, &answer, 1, cmdEnd);
}

bool WriteLockBits(SerialPort* port, ProgramState& state, bool inverted) {
    state.NoResponse = false;
    if (state.LockMask == 0)
        return true;
    uint8_t answer = 0;
    if (send(port, cmdWriteLock) < 0 || !step(port, state, &answer, 1, echoOf(cmdWriteLock)) ||
        send(port, state.ProgVoltage) < 0 ||
        !laterStep(port, &answer, 1, echoOf(state.ProgVoltage)))
        return false;
    // Nothing answers the lock byte, so the write count is all there is to go on: a byte
    // that did not leave the port is a failure, not a success.
    return send(port, LockByte(state.LockMask, inverted)) == 1;
}

bool WriteFuse(SerialPort* port, ProgramState& state) {
    state.NoResponse = false;
    uint8_t answer = 0;
    return send(port, cmdWriteFuse) >= 0 && step(port, state, &answer, 1, echoOf(cmdWriteFuse)) &&
           send(port, state.FuseByte) >= 0 && step(port, state, &answer, 1, cmdAck);
}

uint8_t LockByte(uint8_t lockMask, bool inverted) {
    if (inverted)
        return static_cast<uint8_t>(~((lockMask & 0x03) << 1));
    return static_cast<uint8_t>(lockMask & 0x07);
}
