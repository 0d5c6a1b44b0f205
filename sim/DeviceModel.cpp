/*
 * Plays the programmer's end of the serial protocol as a state machine. Each received byte is
 * counted and handed to act(), which takes it as a command when idle or as the next part of the
 * transaction under way. The answer is built in m_answer, where faults keyed by command, block or
 * address already apply; faults keyed by byte number then alter it, and it is split between the
 * ready and late queues, which the caller empties. Reads and programming share one address, memory
 * choice and under-way flag, so only one bulk run exists at a time.
 */
#include "DeviceModel.h"

#include "chip/ChipTable.h"

#include <algorithm>

namespace {
// The device's side of the command codes. The simulator keeps its own copy so that it does
// not depend on the program's protocol code it is there to check.
constexpr uint8_t ReadSignatureCode = 1;
constexpr uint8_t ReadFlashCode = 2;
constexpr uint8_t NextCode = 3;
constexpr uint8_t DataCode = 4;
constexpr uint8_t EndCode = 5;
constexpr uint8_t EraseCode = 6;
constexpr uint8_t WriteFlashCode = 7;
constexpr uint8_t WriteLockCode = 8;
constexpr uint8_t ReadAdapterCode = 9;
constexpr uint8_t SetChipTypeCode = 10;
constexpr uint8_t AckCode = 11;
constexpr uint8_t WriteEepromCode = 12;
constexpr uint8_t ReadEepromCode = 13;
constexpr uint8_t ReadLockFuseCode = 14;
constexpr uint8_t WriteFuseCode = 15;

constexpr std::size_t BlockData = 32;

constexpr uint8_t Lb1Bit = 0x80; // in the lock/fuse byte, 0 = programmed
constexpr uint8_t Lb2Bit = 0x40;
constexpr uint8_t FuseBits = 0x21; // SPIEN and RCEN

std::vector<uint8_t> sized(std::vector<uint8_t> image, int32_t size) {
    image.resize(static_cast<std::size_t>(size), 0xFF);
    return image;
}

// An unknown row falls back to 4, the default in DeviceConfig, so every later ChipTable[m_chip]
// stays in range.
int validRow(int row) {
    return row >= 0 && row < ChipCount ? row : 4;
}
} // namespace

// Members are initialised in declaration order, so m_chip has to stay declared first: the sizes
// and the signature are looked up with it. The byte for a fresh chip sets both lock bits and keeps
// the rest, e.g. 0x3E gives 0xFE.
DeviceModel::DeviceModel(DeviceConfig config)
    : m_chip(validRow(config.chip)),
      m_flash(sized(std::move(config.flash), ChipTable[m_chip].FlashSize)),
      m_eeprom(sized(std::move(config.eeprom), ChipTable[m_chip].EepromSize)),
      m_signature(config.signature.value_or(ChipTable[m_chip].Signature)),
      m_adapter(config.adapter), m_lockFuse(config.lockFuse),
      m_newLockFuse(static_cast<uint8_t>(config.lockFuse | Lb1Bit | Lb2Bit)),
      m_faults(config.faults) {}

// Taking the chip out leaves the vectors as they are and only sets the flag that hides them.
// Neither change touches m_state, so a bulk run in progress goes on with the new socket contents.
void DeviceModel::changeSocket(SocketChange change) {
    if (change == SocketChange::TakeOut) {
        m_socketEmpty = true;
        return;
    }
    m_socketEmpty = false;
    std::fill(m_flash.begin(), m_flash.end(), 0xFF);
    std::fill(m_eeprom.begin(), m_eeprom.end(), 0xFF);
    m_lockFuse = m_newLockFuse;
}

void DeviceModel::receive(uint8_t byte) {
    if (m_hungUp)
        return;
    ++m_received;
    if (m_faults.hangUpAfter && m_received >= *m_faults.hangUpAfter) {
        m_hungUp = true;
        // Answers not yet collected are lost with the line. A device that merely goes silent
        // leaves them in the queues.
        m_ready.clear();
        m_late.clear();
        return;
    }
    if (m_faults.silentFrom && m_received >= *m_faults.silentFrom)
        return;

    m_answer.clear();
    act(byte, m_answer);

    // Replacement comes before shortening, so a replaced byte can still be cut off. Both do
    // nothing when the answer is too short for them.
    if (const auto& wrong = m_faults.wrongAnswer;
        wrong && wrong->byteNumber == m_received && wrong->offset < m_answer.size())
        m_answer[wrong->offset] = wrong->value;
    if (const auto& shortened = m_faults.shortAnswer;
        shortened && shortened->byteNumber == m_received && shortened->length < m_answer.size())
        m_answer.resize(shortened->length);

    // With no late fault the split stays at the end and the whole answer is ready. For a two-byte
    // erase answer and lateFrom 1, the echo is ready and the completion late; a lateFrom beyond
    // the answer is capped to its size.
    auto split = m_answer.end();
    if (m_faults.lateAnswer == m_received)
        split = m_answer.begin() +
                static_cast<std::ptrdiff_t>(std::min(m_faults.lateFrom, m_answer.size()));
    m_ready.insert(m_ready.end(), m_answer.begin(), split);
    m_late.insert(m_late.end(), split, m_answer.end());
}

std::vector<uint8_t> DeviceModel::takeReady() {
    std::vector<uint8_t> out;
    // Swapping with an empty vector clears the queue, so each byte is handed out once.
    out.swap(m_ready);
    return out;
}

std::vector<uint8_t> DeviceModel::takeLate() {
    std::vector<uint8_t> out;
    out.swap(m_late);
    return out;
}

void DeviceModel::act(uint8_t byte, std::vector<uint8_t>& answer) {
    switch (m_state) {
    case State::Idle:
        command(byte, answer);
        return;
    case State::ChipType:
        m_lastChipType = byte;
        answer.push_back(byte ^ 0x80);
        m_state = State::Idle;
        return;
    case State::EraseVoltage:
        m_lastVoltage = byte;
        // Voltage echoes are computed here and not through echo(), so the wrongEcho fault leaves
        // them alone. For 12 the answer is 0x8C, then 0x05.
        answer.push_back(byte ^ 0x80);
        erase();
        answer.push_back(EndCode);
        m_state = State::Idle;
        return;
    case State::LockVoltage:
        m_lastVoltage = byte;
        answer.push_back(byte ^ 0x80);
        m_state = State::LockByte;
        return;
    case State::LockByte:
        writeLockByte(byte); // the lock byte gets no answer
        m_state = State::Idle;
        return;
    case State::FuseByte:
        // Set before the socket check so that both ways out leave the device idle.
        m_state = State::Idle;
        if (m_socketEmpty) {
            m_lastFuseByte = byte;
            return; // nothing to program: no acknowledge
        }
        writeFuseByte(byte);
        answer.push_back(AckCode);
        return;
    case State::FlashVoltage:
        m_lastVoltage = byte;
        answer.push_back(byte ^ 0x80);
        // The first ready code goes out in the same answer as the voltage echo.
        startProgramming(false, answer);
        return;
    case State::Reading:
        if (byte == NextCode) {
            sendBlock(answer);
            return;
        }
        endRun(byte, answer);
        return;
    case State::ProgramReady:
        if (byte == DataCode) {
            m_state = State::ProgramData;
            // The run counts as taken up from the data code on, before the data byte itself
            // arrives.
            m_runUnderWay = true;
            return;
        }
        endRun(byte, answer);
        return;
    case State::ProgramData: {
        if (m_socketEmpty) {
            // No chip to confirm the byte: neither the acknowledge nor the next ready code
            // comes, and the run is over.
            m_state = State::Idle;
            return;
        }
        const auto address = static_cast<std::size_t>(m_address);
        // A Flash cell holding 0xF0 and programmed with 0x3C ends as 0x30, an EEPROM cell as 0x3C.
        // Past the end of the memory nothing is stored, but the byte is still acknowledged.
        std::vector<uint8_t>& memory = runMemory();
        // Flash programming can only clear bits; an EEPROM cell's self-timed write erases it
        // first, which is why EEPROM data goes in without a chip erase.
        if (address < memory.size() && m_runOnEeprom)
            memory[address] = cellTakes(byte);
        else if (address < memory.size())
            memory[address] &= cellTakes(byte);
        const auto& wrong = m_faults.wrongAck;
        // The acknowledge is for the address before the increment, the ready code for the one
        // after it. Data for address 0 is thus answered by acknowledge 0 and ready 1, and after
        // the last byte the ready code closes the run.
        answer.push_back(wrong && wrong->address == m_address ? wrong->value : AckCode);
        ++m_address;
        m_state = State::ProgramReady;
        sendReady(answer);
        return;
    }
    }
}

void DeviceModel::command(uint8_t byte, std::vector<uint8_t>& answer) {
    switch (byte) {
    case ReadAdapterCode:
        answer.push_back(echo(byte));
        answer.push_back(m_adapter);
        return;
    case ReadSignatureCode:
        answer.push_back(echo(byte));
        if (m_socketEmpty)
            answer.insert(answer.end(), 3, 0xFF); // the data lines float high
        else
            answer.insert(answer.end(), m_signature.begin(), m_signature.end());
        return;
    case ReadLockFuseCode:
        answer.push_back(echo(byte));
        answer.push_back(m_socketEmpty ? uint8_t{0xFF} : m_lockFuse);
        return;
    case ReadFlashCode:
        answer.push_back(echo(byte));
        // Only the echo is sent at the start; data follows when the PC asks for a block.
        startRead(false);
        return;
    case ReadEepromCode:
        answer.push_back(echo(byte));
        startRead(true);
        return;
    case EraseCode:
        answer.push_back(echo(byte));
        m_state = State::EraseVoltage;
        return;
    case WriteFlashCode:
        answer.push_back(echo(byte));
        m_state = State::FlashVoltage;
        return;
    case WriteEepromCode:
        answer.push_back(echo(byte));
        // EEPROM programming takes no voltage byte, so the first ready code directly follows the
        // echo: 0x8C, 0x03.
        startProgramming(true, answer);
        return;
    case WriteLockCode:
        answer.push_back(echo(byte));
        m_state = State::LockVoltage;
        return;
    case WriteFuseCode:
        answer.push_back(echo(byte));
        m_state = State::FuseByte;
        return;
    case SetChipTypeCode:
        answer.push_back(echo(byte));
        m_state = State::ChipType;
        return;
    default:
        return; // not a command the device knows: ignored
    }
}

// Reads m_address, so it must be called before the address moves on. A bad cell without andWith
// takes 0xFF, which leaves a Flash cell unchanged when ANDed in but sets an EEPROM cell to 0xFF.
uint8_t DeviceModel::cellTakes(uint8_t byte) const {
    const auto& bad = m_faults.badCell;
    if (!bad || bad->eeprom != m_runOnEeprom || bad->address != m_address)
        return byte;
    return bad->andWith ? static_cast<uint8_t>(byte & *bad->andWith) : uint8_t{0xFF};
}

void DeviceModel::endRun(uint8_t byte, std::vector<uint8_t>& answer) {
    // Idle is set first because command() may choose a new state. An erase code before the first
    // block is echoed and moves to EraseVoltage; after that block it only ends the run.
    m_state = State::Idle;
    // Once the PC has taken a run up, the device listens only for the run's own bytes: any
    // other ends the run as cmdEnd does and is lost. Before that it still takes a command.
    if (!m_runUnderWay && byte != EndCode)
        command(byte, answer);
}

void DeviceModel::startRead(bool eeprom) {
    m_runOnEeprom = eeprom;
    m_address = 0;
    m_block = 0;
    m_runUnderWay = false;
    m_state = State::Reading;
}

void DeviceModel::sendBlock(std::vector<uint8_t>& answer) {
    m_runUnderWay = true;
    // Shortening counts from here, so bytes already in the answer survive. The cap of 33 keeps
    // resize from lengthening the block.
    const std::size_t start = answer.size();
    const auto& bad = m_faults.badBlock;
    answer.push_back(bad && bad->block == m_block ? bad->header : DataCode);
    const std::vector<uint8_t>& memory = runMemory();
    const auto size = memory.size();
    for (std::size_t i = 0; i < BlockData; ++i) {
        // Addresses past the end read 0xFF, so a block may be asked for beyond the memory without
        // harm.
        const std::size_t address = static_cast<std::size_t>(m_address) + i;
        answer.push_back(address < size && !m_socketEmpty ? memory[address] : 0xFF);
    }
    if (const auto& shortened = m_faults.shortBlock; shortened && shortened->block == m_block)
        answer.resize(start + std::min(shortened->length, BlockData + 1));
    // Advances by a full block even when fewer bytes were sent, so block k still starts at address
    // 32k.
    m_address += static_cast<int>(BlockData);
    ++m_block;
}

void DeviceModel::startProgramming(bool eeprom, std::vector<uint8_t>& answer) {
    m_runOnEeprom = eeprom;
    m_address = 0;
    m_runUnderWay = false;
    m_state = State::ProgramReady;
    sendReady(answer);
}

void DeviceModel::sendReady(std::vector<uint8_t>& answer) {
    const auto& wrong = m_faults.wrongReady;
    answer.push_back(wrong && wrong->address == m_address ? wrong->value : NextCode);
}

void DeviceModel::writeLockByte(uint8_t lockByte) {
    // Recorded even with an empty socket, so the byte sent can be checked though nothing is
    // programmed.
    m_lastLockByte = lockByte;
    if (m_socketEmpty)
        return;
    bool lb1 = false;
    bool lb2 = false;
    // The two families use opposite polarity. On a chip with EEPROM, 0xFD programs LB1 alone and
    // turns a lock/fuse byte of 0xFF into 0x7F.
    if (ChipTable[m_chip].HasEeprom) {
        // AT90S: bit 1 carries LB1 and bit 2 LB2, 0 = program.
        lb1 = (lockByte & 0x02) == 0;
        lb2 = (lockByte & 0x04) == 0;
    } else {
        // AT89C: bit 0 LB1, bit 1 LB2, bit 2 LB3, 1 = program. LB3 has no place in the
        // byte read back.
        lb1 = (lockByte & 0x01) != 0;
        lb2 = (lockByte & 0x02) != 0;
    }
    // Lock bits can only be programmed; only an erase clears them again.
    if (lb1)
        m_lockFuse &= static_cast<uint8_t>(~Lb1Bit);
    if (lb2)
        m_lockFuse &= static_cast<uint8_t>(~Lb2Bit);
}

void DeviceModel::writeFuseByte(uint8_t fuseByte) {
    m_lastFuseByte = fuseByte;
    // Fuse bits can go either way, unlike lock bits, and the other bits are kept: 0xFF with fuse
    // byte 0x1E becomes 0xDE.
    m_lockFuse = static_cast<uint8_t>((m_lockFuse & ~FuseBits) | (fuseByte & FuseBits));
}

void DeviceModel::erase() {
    ++m_eraseCount;
    if (m_socketEmpty)
        return; // the programmer runs its erase cycle all the same
    std::fill(m_flash.begin(), m_flash.end(), 0xFF);
    std::fill(m_eeprom.begin(), m_eeprom.end(), 0xFF);
    // Only the lock bits return to 1; the fuse bits survive an erase.
    m_lockFuse |= Lb1Bit | Lb2Bit;
}

uint8_t DeviceModel::echo(uint8_t command) const {
    const auto& wrong = m_faults.wrongEcho;
    return wrong && wrong->command == command ? wrong->value : static_cast<uint8_t>(command ^ 0x80);
}
