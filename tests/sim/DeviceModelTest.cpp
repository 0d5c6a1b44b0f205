/*
 * Plays the PC to a simulated programmer and compares its answers, its memories and the state it
 * records. Bytes go in one at a time through receive(), and the answers pile up until takeReady()
 * hands them over and empties the queue; answers held back by a fault come from takeLate(). A read
 * or programming run stays open from one exchange to the next, so the order of bytes within a test
 * matters. The tests first cover normal behaviour, then set DeviceFaults fields and show which
 * answers change.
 */
#include "DeviceModel.h"
#include "chip/ChipTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Rows of ChipTable, whose order these numbers must follow, since DeviceConfig names its chip by
// row.
constexpr int AT89C51 = 0, AT89C2051 = 4, AT90S1200 = 6, AT90S2313 = 7;

// Hands the device the PC's bytes and returns everything it has to say.
Bytes exchange(DeviceModel& device, const Bytes& fromPc) {
    for (uint8_t byte : fromPc)
        device.receive(byte);
    return device.takeReady();
}

// The adapter and lock/fuse values here are the ones the expected answers carry: 89 01 to the
// command 0x09 and 8E A0 to 0x0E.
DeviceModel makeDevice(int chip, DeviceFaults faults = {}) {
    DeviceConfig config;
    config.chip = chip;
    config.adapter = 0x01;
    config.lockFuse = 0xA0;
    config.faults = faults;
    return DeviceModel(config);
}

// Builds the expected answer to one block request: the header 0x04 and 32 bytes of memory, 33 in
// all, with 0xFF for addresses past the end.
Bytes block(const Bytes& memory, std::size_t from) {
    Bytes out{0x04};
    for (std::size_t i = from; i < from + 32; ++i)
        out.push_back(i < memory.size() ? memory[i] : 0xFF);
    return out;
}

// One conversation with a new device. A command or voltage byte comes back with 0x80 added, so 06
// 0C is answered 86 8C, followed by 05 for the erase. The answer lists everything the device says,
// so a byte that gets no reply shows as nothing added.
struct AnswerCase {
    const char* name;
    int chip;
    Bytes fromPc;
    Bytes answer;
};

// GoogleTest finds this by its name and argument type, and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class DeviceAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(DeviceAnswers, AsTheProtocolSays) {
    const AnswerCase& c = GetParam();
    DeviceModel device = makeDevice(c.chip);
    EXPECT_EQ(exchange(device, c.fromPc), c.answer);
}

// clang-format off
const AnswerCase answerCases[] = {
    {"Adapter", AT89C2051, {0x09}, {0x89, 0x01}},
    {"Signature", AT89C2051, {0x01}, {0x81, 0x1E, 0x21, 0x00}},
    {"LockFuse", AT90S2313, {0x0E}, {0x8E, 0xA0}},
    {"ChipType", AT90S2313, {0x0A, 0x02}, {0x8A, 0x82}},
    {"EraseAt12V", AT89C2051, {0x06, 0x0C}, {0x86, 0x8C, 0x05}},
    {"LockByteUnanswered", AT89C2051, {0x08, 0x0C, 0x07}, {0x88, 0x8C}},
    {"Fuse", AT90S2313, {0x0F, 0xDF}, {0x8F, 0x0B}},
    {"FlashProgrammingStart", AT89C2051, {0x07, 0x0C}, {0x87, 0x8C, 0x03}},
    {"EepromProgrammingStart", AT90S2313, {0x0C}, {0x8C, 0x03}},
    {"ByteAcknowledgedThenReady", AT90S2313, {0x0C, 0x04, 0x55}, {0x8C, 0x03, 0x0B, 0x03}},
    {"EndOfProgrammingUnanswered", AT90S2313, {0x0C, 0x05}, {0x8C, 0x03}},
    {"ReadStartOnly", AT89C2051, {0x02}, {0x82}},
    {"EndOfReadUnanswered", AT90S2313, {0x0D, 0x05}, {0x8D}},
    {"UnknownBytesIgnored", AT89C2051, {0x00, 0x03, 0x04, 0x05, 0x0B, 0x10, 0x80, 0xFF}, {}},
    // A run the PC gave up on at its start does not keep the device from the next command.
    {"AbandonedReadThenCommand", AT89C2051, {0x02, 0x09}, {0x82, 0x89, 0x01}},
    {"AbandonedProgrammingThenCommand", AT90S2313, {0x0C, 0x0E}, {0x8C, 0x03, 0x8E, 0xA0}},
};
// clang-format on

std::string answerName(const ::testing::TestParamInfo<AnswerCase>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(DeviceModel, DeviceAnswers, ::testing::ValuesIn(answerCases), answerName);

TEST(DeviceModelTest, SignatureComesFromTheCatalogueUnlessOverridden) {
    // Runs over the table itself, so a chip added later is covered too.
    for (int row = 0; row < ChipCount; ++row) {
        DeviceModel device = makeDevice(row);
        const auto& sig = ChipTable[row].Signature;
        EXPECT_EQ(exchange(device, {0x01}), (Bytes{0x81, sig[0], sig[1], sig[2]})) << row;
    }
    DeviceConfig config;
    config.chip = AT89C51;
    config.signature = std::array<uint8_t, 3>{0x1E, 0x51, 0x05};
    DeviceModel device(config);
    EXPECT_EQ(exchange(device, {0x01}), (Bytes{0x81, 0x1E, 0x51, 0x05}));
}

TEST(DeviceModelTest, ImagesTakeTheChipsSizes) {
    DeviceConfig config;
    config.chip = AT90S1200;
    config.flash = Bytes(5000, 0x00);
    config.eeprom = {0x12, 0x34};
    DeviceModel device(config);
    // The 5000 bytes given are cut to the chip's 1024, while the two EEPROM bytes below are filled
    // up to 64 with 0xFF.
    EXPECT_EQ(device.flash(), Bytes(1024, 0x00));
    ASSERT_EQ(device.eeprom().size(), 64u);
    EXPECT_EQ(device.eeprom()[1], 0x34);
    EXPECT_EQ(device.eeprom()[2], 0xFF);
}

TEST(DeviceModelTest, BlockReadWalksTheMemoryAndRestartsWithEachRun) {
    DeviceConfig config;
    config.chip = AT90S2313;
    // Each byte equals its own address, so a block taken from the wrong place cannot match.
    for (int i = 0; i < 128; ++i)
        config.eeprom.push_back(static_cast<uint8_t>(i));
    DeviceModel device(config);
    const Bytes& eeprom = device.eeprom();
    EXPECT_EQ(exchange(device, {0x0D}), (Bytes{0x8D}));
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(exchange(device, {0x03}), block(eeprom, 32 * k)) << k;
    EXPECT_EQ(exchange(device, {0x03}), block(eeprom, 128)) << "past the end reads blank";
    Bytes restart{0x8D};
    const Bytes first = block(eeprom, 0);
    restart.insert(restart.end(), first.begin(), first.end());
    // 0x05 ends the run without an answer, 0x0D opens a new one with its echo 8D, and the block
    // that follows is the first again, not the one after the last read.
    EXPECT_EQ(exchange(device, {0x05, 0x0D, 0x03}), restart);
}

TEST(DeviceModelTest, ProgrammingCanOnlyClearBitsUntilErased) {
    DeviceConfig config;
    config.chip = AT89C2051;
    config.flash = {0x0F, 0xF0};
    DeviceModel device(config);
    // Each data byte is combined with the cell by AND: 0x0F and 0xF0 give 0x00, then 0xF0 and 0x3C
    // give 0x30.
    exchange(device, {0x07, 0x0C, 0x04, 0xF0, 0x04, 0x3C, 0x05});
    EXPECT_EQ(device.flash()[0], 0x00);
    EXPECT_EQ(device.flash()[1], 0x30);
    EXPECT_EQ(device.lastVoltage(), 12);

    EXPECT_EQ(exchange(device, {0x06, 0x05}), (Bytes{0x86, 0x85, 0x05}));
    EXPECT_EQ(device.flash(), Bytes(2048, 0xFF));
    EXPECT_EQ(device.eraseCount(), 1);
    // The same byte as before the erase now goes in whole, because the cell holds 0xFF.
    exchange(device, {0x07, 0x0C, 0x04, 0xF0, 0x05});
    EXPECT_EQ(device.flash()[0], 0xF0);
}

TEST(DeviceModelTest, ProgrammingPastTheEndOfMemoryIsAcknowledgedAndDropped) {
    DeviceModel device = makeDevice(AT89C2051); // no EEPROM at all
    // With no EEPROM, address 0 is already past the end. The acknowledgement 0B and the ready 03
    // still come, so the PC sees an ordinary run.
    EXPECT_EQ(exchange(device, {0x0C, 0x04, 0x00, 0x05}), (Bytes{0x8C, 0x03, 0x0B, 0x03}));
    EXPECT_TRUE(device.eeprom().empty());
}

TEST(DeviceModelTest, LockBitsOfEitherEncodingShowInTheLockFuseByteUntilErase) {
    DeviceConfig config;
    config.chip = AT90S2313;
    DeviceModel avr(config);
    // This family programs a lock bit by sending it as 0. 0xFD clears bit 1, which shows as bit 7
    // cleared: 0xFF becomes 0x7F. 0xFB below clears bit 2 and leaves bit 1 set, yet the result is
    // 0x3F, since bit 6 is cleared and bit 7 stays so.
    exchange(avr, {0x08, 0x0C, 0xFD}); // LB1 only
    EXPECT_EQ(avr.lockFuse(), 0x7F);
    EXPECT_EQ(avr.lastLockByte(), 0xFD);
    exchange(avr, {0x08, 0x0C, 0xFB}); // LB2 as well: lock bits only ever get programmed
    EXPECT_EQ(avr.lockFuse(), 0x3F);
    exchange(avr, {0x06, 0x0C});
    EXPECT_EQ(avr.lockFuse(), 0xFF);

    config.chip = AT89C51;
    DeviceModel mcs51(config);
    // Here a set bit programs the lock, and bit 1 is LB2, so bit 6 is cleared: 0xFF becomes 0xBF.
    exchange(mcs51, {0x08, 0x05, 0x02}); // LB2 in the plain encoding
    EXPECT_EQ(mcs51.lockFuse(), 0xBF);
}

TEST(DeviceModelTest, FuseByteSetsSpienAndRcenBothWays) {
    DeviceModel device = makeDevice(AT90S2313); // lock/fuse 0xA0
    // Bits 5 and 0 are copied from the fuse byte and the others stay. 0xFF sets bit 0, so 0xA0
    // becomes 0xA1. 0xDE has both bits clear, so 0xA1 becomes 0x80. Unlike lock bits, these can go
    // back to 1 without an erase.
    exchange(device, {0x0F, 0xFF});
    EXPECT_EQ(device.lockFuse(), 0xA1);
    exchange(device, {0x0F, 0xDE});
    EXPECT_EQ(device.lockFuse(), 0x80);
    EXPECT_EQ(device.lastFuseByte(), 0xDE);
}

TEST(DeviceModelTest, CopyTakenMidRunProgramsItsOwnChip) {
    DeviceModel original = makeDevice(AT90S2313);
    exchange(original, {0x0C, 0x04});
    // Copied while the device waits for its data byte. A copy that still pointed into the
    // original's EEPROM would program that one instead of its own.
    DeviceModel copy = original;
    exchange(copy, {0x00});
    EXPECT_EQ(copy.eeprom()[0], 0x00);
    EXPECT_EQ(original.eeprom()[0], 0xFF);
}

// A PC that went away in the middle of a transfer (a killed program) leaves the device inside
// it: the first command of the next session ends the run and gets no answer; the next works.
TEST(DeviceModelTest, RunUnderWayLosesTheNextCommand) {
    DeviceModel reading = makeDevice(AT89C2051);
    Bytes block{0x82, 0x04};
    block.insert(block.end(), 32, 0xFF);
    EXPECT_EQ(exchange(reading, {0x02, 0x03}), block);
    // Once a block has been sent, the run takes this byte as its end. With no block asked for yet,
    // as in AbandonedReadThenCommand, the same byte would be obeyed at once.
    EXPECT_EQ(exchange(reading, {0x09}), Bytes{});
    EXPECT_EQ(exchange(reading, {0x09}), (Bytes{0x89, 0x01}));

    DeviceModel programming = makeDevice(AT90S2313);
    EXPECT_EQ(exchange(programming, {0x0C, 0x04, 0x55}), (Bytes{0x8C, 0x03, 0x0B, 0x03}));
    EXPECT_EQ(exchange(programming, {0x09}), Bytes{});
    EXPECT_EQ(exchange(programming, {0x09}), (Bytes{0x89, 0x01}));

    // Waiting for a data byte, the device programs the command as one.
    DeviceModel data = makeDevice(AT90S2313);
    exchange(data, {0x0C, 0x04});
    EXPECT_EQ(exchange(data, {0x09}), (Bytes{0x0B, 0x03}));
    EXPECT_EQ(data.eeprom()[0], 0x09);
    // The stray byte completed the write at address 0, so the run is still open; 0x05 closes it
    // and the next command is answered.
    EXPECT_EQ(exchange(data, {0x05, 0x09}), (Bytes{0x89, 0x01}));
}

TEST(DeviceModelTest, RemembersTheChipTypeSent) {
    DeviceModel device = makeDevice(AT89C2051);
    // Empty until the first chip type arrives, which tells "none sent" from any value the PC may
    // send.
    EXPECT_FALSE(device.lastChipType());
    exchange(device, {0x0A, 0x01});
    EXPECT_EQ(device.lastChipType(), 1);
}

// --- faults ---

TEST(DeviceFaultsTest, SilentDeviceNeitherAnswersNorActs) {
    DeviceFaults faults;
    faults.silentFrom = 3;
    DeviceModel device = makeDevice(AT89C2051, faults);
    EXPECT_EQ(exchange(device, {0x06, 0x0C, 0x09}), (Bytes{0x86, 0x8C, 0x05}));
    // The third byte and those after it are counted but have no effect, so the second erase never
    // happens: the erase count stays at 1 while the received count reaches 3 + 2 = 5.
    EXPECT_EQ(exchange(device, {0x06, 0x0C}), Bytes{});
    EXPECT_EQ(device.eraseCount(), 1);
    EXPECT_EQ(device.receivedCount(), 5u);
}

TEST(DeviceFaultsTest, HangUpDropsEverything) {
    DeviceFaults faults;
    faults.hangUpAfter = 2;
    DeviceModel device = makeDevice(AT89C2051, faults);
    device.receive(0x09);
    EXPECT_FALSE(device.hungUp());
    device.receive(0x01);
    EXPECT_TRUE(device.hungUp());
    // The answer to the first byte was never collected, and it is lost too when the second byte
    // makes the device hang up.
    EXPECT_EQ(device.takeReady(), Bytes{});
    device.receive(0x09);
    EXPECT_EQ(device.takeReady(), Bytes{});
}

TEST(DeviceFaultsTest, LateAnswerIsHeldBack) {
    DeviceFaults faults;
    faults.lateAnswer = 2;
    DeviceModel device = makeDevice(AT89C2051, faults);
    EXPECT_EQ(exchange(device, {0x0A}), (Bytes{0x8A}));
    // After 0x0A this 0x01 is the chip type and not the signature command, so its whole answer is
    // the echo 81, which the fault moves to takeLate().
    EXPECT_EQ(exchange(device, {0x01}), Bytes{});
    EXPECT_EQ(device.takeLate(), (Bytes{0x81}));
    EXPECT_EQ(device.takeLate(), Bytes{});
}

TEST(DeviceFaultsTest, WrongEchoHitsEveryTimeTheCommandComes) {
    DeviceFaults faults;
    faults.wrongEcho = DeviceFaults::WrongEcho{0x09, 0x09};
    DeviceModel device = makeDevice(AT89C2051, faults);
    // Only the echo is replaced, so the adapter byte 01 still follows it, and the other command,
    // 0x0E, answers as usual.
    EXPECT_EQ(exchange(device, {0x09, 0x09, 0x0E}), (Bytes{0x09, 0x01, 0x09, 0x01, 0x8E, 0xA0}));
}

TEST(DeviceFaultsTest, WrongAndShortAnswersHitOneReceivedByte) {
    DeviceFaults faults;
    faults.wrongAnswer = DeviceFaults::WrongAnswer{2, 1, 0x06};
    faults.shortAnswer = DeviceFaults::ShortAnswer{3, 1};
    DeviceModel device = makeDevice(AT89C2051, faults);
    // Byte 2 is the 0x0C, normally answered 8C 05; offset 1 in that answer is the 05, which turns
    // into 06. The numbering runs on across exchanges, so the next 0x09 is byte 3 and loses all
    // but its echo, while byte 4 gets its full answer.
    EXPECT_EQ(exchange(device, {0x06, 0x0C}), (Bytes{0x86, 0x8C, 0x06}));
    EXPECT_EQ(exchange(device, {0x09}), (Bytes{0x89}));
    EXPECT_EQ(exchange(device, {0x09}), (Bytes{0x89, 0x01}));
}

TEST(DeviceFaultsTest, ShortAndBadBlocksHitTheirBlockInEveryRun) {
    DeviceFaults faults;
    faults.shortBlock = DeviceFaults::ShortBlock{1, 20};
    faults.badBlock = DeviceFaults::BadBlock{0, 0x03};
    DeviceModel device = makeDevice(AT89C2051, faults);
    // The second run shows that these faults go by the block's number within a run, not by how
    // many bytes were received, so they strike again.
    for (int run = 0; run < 2; ++run) {
        exchange(device, {0x02});
        const Bytes first = exchange(device, {0x03});
        ASSERT_EQ(first.size(), 33u);
        EXPECT_EQ(first[0], 0x03);
        EXPECT_EQ(exchange(device, {0x03}).size(), 20u);
        EXPECT_EQ(exchange(device, {0x03}).size(), 33u);
        // Closes the run; otherwise the 0x02 of the next pass would be taken as its end and not as
        // a command.
        exchange(device, {0x05});
    }
}

TEST(DeviceFaultsTest, WrongReadyAndAcknowledgeAtTheirAddresses) {
    DeviceFaults faults;
    faults.wrongAck = DeviceFaults::WrongAck{0, 0x0A};
    faults.wrongReady = DeviceFaults::WrongReady{2, 0x07}; // the closing ready after two bytes
    DeviceModel device = makeDevice(AT90S2313, faults);
    // A ready carries the address about to be programmed, so the 03 after the start belongs to
    // address 0 and the one after the first byte to address 1. The ready for address 2 comes after
    // the second byte and turns into 07. The acknowledgement goes by the byte just written, so
    // address 0 turns 0B into 0A.
    EXPECT_EQ(exchange(device, {0x0C, 0x04, 0x11, 0x04, 0x22}),
              (Bytes{0x8C, 0x03, 0x0A, 0x03, 0x0B, 0x07}));
    EXPECT_EQ(device.eeprom()[0], 0x11) << "a wrongly acknowledged byte is still programmed";
}

} // namespace
