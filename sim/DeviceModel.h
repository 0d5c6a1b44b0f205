#pragma once

#include "ByteDevice.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Misbehaviour to inject into the simulated programmer. Every field is off by default.
//
// Counting: "received byte n" is the n-th byte the device got from the PC since it was
// created, starting at 1. "The answer to received byte n" is everything the device queues
// in reaction to that byte (an echo, an echo plus data, a 33-byte block, an acknowledge
// followed by the next ready code, ...). Blocks are counted from 0 within each bulk read
// (block k carries addresses 32k to 32k + 31); programmed addresses from 0 within each
// programming run. Faults keyed by a received byte number fire once; faults keyed by a
// command, block or address fire every time that command, block or address comes round.
struct DeviceFaults {
    // From received byte n on the device is dead, as if switched off: it neither answers
    // nor acts on anything. n = 1 gives a device that never answers.
    std::optional<uint64_t> silentFrom;

    // The line hangs up right after received byte n arrives (that byte is not acted on);
    // from then on the port's reads and writes fail.
    std::optional<uint64_t> hangUpAfter;

    // The echo of this command code is `value` instead of code XOR 0x80.
    struct WrongEcho {
        uint8_t command;
        uint8_t value;
    };
    std::optional<WrongEcho> wrongEcho;

    // Byte `offset` (from 0) of the answer to received byte n is `value` instead.
    // E.g. {2, 0, 0x05} turns the voltage echo after cmdWriteFlash into 0x05, and
    // {2, 1, 0x06} the erase completion after the voltage echo into 0x06.
    struct WrongAnswer {
        uint64_t byteNumber;
        std::size_t offset;
        uint8_t value;
    };
    std::optional<WrongAnswer> wrongAnswer;

    // Only the first `length` bytes of the answer to received byte n are sent; the rest
    // never comes. E.g. {1, 1}: cmdReadAdapter gets its echo but no adapter byte.
    struct ShortAnswer {
        uint64_t byteNumber;
        std::size_t length;
    };
    std::optional<ShortAnswer> shortAnswer;

    // The answer to received byte n is held back and handed out by takeLate(): it arrives
    // only after the PC's read has timed out. With lateFrom k, only the answer's bytes from
    // offset k on are late, e.g. lateAnswer 2 with lateFrom 1 delays the erase completion
    // but not the voltage echo before it.
    std::optional<uint64_t> lateAnswer;
    std::size_t lateFrom = 0;

    // Block `block` of a bulk read delivers only `length` of its 33 bytes.
    struct ShortBlock {
        int block;
        std::size_t length;
    };
    std::optional<ShortBlock> shortBlock;

    // Block `block` of a bulk read starts with `header` instead of cmdData.
    struct BadBlock {
        int block;
        uint8_t header;
    };
    std::optional<BadBlock> badBlock;

    // During programming, the ready code announcing address `address` is `value`
    // instead of cmdNext. Address = count of bytes gives the closing ready code.
    struct WrongReady {
        int address;
        uint8_t value;
    };
    std::optional<WrongReady> wrongReady;

    // During programming, the acknowledge of address `address` is `value` instead of
    // cmdAck (the byte is still programmed).
    struct WrongAck {
        int address;
        uint8_t value;
    };
    std::optional<WrongAck> wrongAck;

    // A worn cell: programming it leaves 0xFF (no `andWith`) or stores the byte ANDed with
    // `andWith`; the acknowledge comes as usual, so only a read-back shows it.
    struct BadCell {
        bool eeprom = false;
        int address = 0;
        std::optional<uint8_t> andWith;
    };
    std::optional<BadCell> badCell;
};

// What the person at the bench does to the chip in the socket.
enum class SocketChange {
    TakeOut,    // the chip is taken out: the socket is empty
    PutInBlank, // a new blank chip of the same kind is put in
};

struct DeviceConfig {
    int chip = 4; // ChipTable row of the chip in the socket (AT89C2051)
    std::optional<std::array<uint8_t, 3>> signature; // overrides the row's signature
    uint8_t adapter = 1;                             // adapter byte: 1 = adapter installed
    // Lock/fuse byte: bit 7 LB1, bit 6 LB2, bit 5 SPIEN, bit 0 RCEN; 0 = programmed.
    uint8_t lockFuse = 0xFF;
    // Starting contents; padded with 0xFF or cut to the chip's sizes. Empty = blank chip.
    std::vector<uint8_t> flash;
    std::vector<uint8_t> eeprom;
    DeviceFaults faults;
};

// The programmer with one chip in its socket, as seen from the serial line. Answers the
// byte protocol: short transactions, the 33-byte block read, the per-byte programming
// handshake with its closing ready code, erase completion. Never sleeps; pacing, if any,
// is the business of whoever carries the bytes.
//
// Bytes the device does not expect in its current state are ignored. A bulk run lasts until
// its end, whoever is on the line. Until the PC takes it up (the first block asked for, the
// first byte to program sent) the device still listens for commands: a start the PC gave up
// on does not keep it from the next one. Once under way, any byte but the run's own ends the
// run as cmdEnd would and is lost. So a program killed in the middle of a transfer leaves the
// device inside it, and the first command of the next session gets no answer (or, when the
// device waited for a data byte, the acknowledge of programming it).
class DeviceModel : public ByteDevice {
public:
    explicit DeviceModel(DeviceConfig config = {});

    void receive(uint8_t byte) override;
    std::vector<uint8_t> takeReady() override;
    std::vector<uint8_t> takeLate() override;
    bool hungUp() const override { return m_hungUp; }

    int chip() const { return m_chip; }
    std::vector<uint8_t>& flash() { return m_flash; }
    std::vector<uint8_t>& eeprom() { return m_eeprom; }
    const std::vector<uint8_t>& flash() const { return m_flash; }
    const std::vector<uint8_t>& eeprom() const { return m_eeprom; }
    std::array<uint8_t, 3> signature() const { return m_signature; }
    uint8_t adapter() const { return m_adapter; }
    uint8_t lockFuse() const { return m_lockFuse; }

    DeviceFaults& faults() { return m_faults; }

    // Takes the chip out or puts a blank one in, at once. An empty socket reads FF FF FF as
    // its signature and 0xFF from every memory and the lock/fuse byte, and acknowledges no
    // programming (Flash, EEPROM, fuses): the programmer is still there, its chip is not. A
    // blank chip has the kind's signature, Flash and EEPROM 0xFF and its lock bits cleared.
    // Not for use from another thread while bytes flow (see SocketSwitch).
    void changeSocket(SocketChange change);
    bool socketEmpty() const { return m_socketEmpty; }

    // What the PC last told the device, for tests to check.
    std::optional<uint8_t> lastChipType() const { return m_lastChipType; }
    std::optional<uint8_t> lastVoltage() const { return m_lastVoltage; }
    std::optional<uint8_t> lastLockByte() const { return m_lastLockByte; }
    std::optional<uint8_t> lastFuseByte() const { return m_lastFuseByte; }
    int eraseCount() const { return m_eraseCount; }
    uint64_t receivedCount() const { return m_received; }

private:
    enum class State {
        Idle,
        ChipType,     // after cmdSetChipType: the type byte comes next
        EraseVoltage, // after cmdErase: the voltage comes next
        LockVoltage,  // after cmdWriteLock: the voltage, then the lock byte
        LockByte,
        FuseByte,     // after cmdWriteFuse: the fuse byte comes next
        FlashVoltage, // after cmdWriteFlash: the voltage, then programming
        Reading,      // bulk read: cmdNext asks for a block, cmdEnd ends
        ProgramReady, // programming: ready code sent, cmdData or cmdEnd expected
        ProgramData,  // programming: cmdData seen, the data byte comes next
    };

    void act(uint8_t byte, std::vector<uint8_t>& answer);
    void command(uint8_t byte, std::vector<uint8_t>& answer);
    // A byte that is not the run's own: the run is over; see the class comment.
    void endRun(uint8_t byte, std::vector<uint8_t>& answer);
    void startRead(bool eeprom);
    void sendBlock(std::vector<uint8_t>& answer);
    void startProgramming(bool eeprom, std::vector<uint8_t>& answer);
    std::vector<uint8_t>& runMemory() { return m_runOnEeprom ? m_eeprom : m_flash; }
    void sendReady(std::vector<uint8_t>& answer);
    // What the cell at the run's address takes of a programmed byte (see BadCell).
    uint8_t cellTakes(uint8_t byte) const;
    void writeLockByte(uint8_t lockByte);
    void writeFuseByte(uint8_t fuseByte);
    void erase();
    uint8_t echo(uint8_t command) const;

    int m_chip;
    std::vector<uint8_t> m_flash;
    std::vector<uint8_t> m_eeprom;
    std::array<uint8_t, 3> m_signature;
    uint8_t m_adapter;
    uint8_t m_lockFuse;
    uint8_t m_newLockFuse; // the lock/fuse byte of a chip put in: as configured, locks cleared
    bool m_socketEmpty = false;
    DeviceFaults m_faults;

    State m_state = State::Idle;
    bool m_runOnEeprom = false; // which memory the bulk run in progress works on
    int m_address = 0;          // next address of the bulk run
    int m_block = 0;            // next block of the bulk read
    bool m_runUnderWay = false; // the PC has asked for a block or sent a byte to program

    std::vector<uint8_t> m_ready;
    std::vector<uint8_t> m_answer; // answer being built for the byte just received
    std::vector<uint8_t> m_late;
    bool m_hungUp = false;
    uint64_t m_received = 0;

    std::optional<uint8_t> m_lastChipType;
    std::optional<uint8_t> m_lastVoltage;
    std::optional<uint8_t> m_lastLockByte;
    std::optional<uint8_t> m_lastFuseByte;
    int m_eraseCount = 0;
};
