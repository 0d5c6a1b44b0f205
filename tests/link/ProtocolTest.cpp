/*
 * Checks the short transactions with the programmer byte by byte, including how they tell silence
 * from a wrong answer. Most cases are rows of one table: the test builds a simulated device with
 * the row's fault, runs the transaction through a simulated port, and compares the status and the
 * complete text of the calls on the line. The separate tests cover what the table cannot show: the
 * contents of output buffers, late bytes that spill into the next transaction, a missing port, the
 * encoding of the lock byte, and writes that do not leave.
 */
#include "link/Protocol.h"
#include "DeviceModel.h"
#include "Faults.h"
#include "SimPort.h"
#include "chip/ProgramState.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each transaction takes from the state what the commands would hand it.
using Transaction = std::function<LinkStatus(SerialPort*, ProgramState&)>;

// The wrappers give every transaction the same signature so that the table can hold them. The
// bytes read are dropped here; the tests further down check them.
LinkStatus readSignature(SerialPort* port, ProgramState&) {
    IdBuffer id{};
    return ReadSignature(port, id);
}
LinkStatus readLockFuse(SerialPort* port, ProgramState&) {
    uint8_t value = 0;
    return ReadLockFuse(port, value);
}
// The row is captured by value because the returned function outlives this call.
Transaction setChipType(int row) {
    return [row](SerialPort* port, ProgramState&) { return SetChipType(port, row); };
}
LinkStatus eraseChip(SerialPort* port, ProgramState& state) {
    return EraseChip(port, state.ProgVoltage);
}
Transaction writeLockBits(bool inverted) {
    return [inverted](SerialPort* port, ProgramState& state) {
        return WriteLockBits(port, state.ProgVoltage, state.LockMask, inverted);
    };
}
LinkStatus writeFuse(SerialPort* port, ProgramState& state) {
    return WriteFuse(port, state.FuseByte);
}

// One transaction against the simulated programmer, checked call by call on the line.
struct LineCase {
    const char* name;
    Transaction run;
    // The chip in the simulated device. The row sent by SetChipType is chosen separately, so a
    // case can ask for row 8, which is outside the table, with a valid chip inserted.
    int chip;
    DeviceFaults faults;
    uint8_t voltage;
    uint8_t lockMask;
    uint8_t fuseByte;
    // With both this and noResponse false, the transaction failed for another reason than silence,
    // such as a wrong echo.
    bool result;
    // An empty read does not always count as silence. An unanswered voltage byte in an erase or
    // lock write is a plain failure, while an unanswered fuse byte or signature command is
    // reported as no answer. A line that hung up is not silence either.
    bool noResponse;
    // Calls in order: W with the byte sent, R with the number of bytes asked for and then those
    // received, or - for none. "R2 89" is thus a read of two bytes that got one. An empty text
    // means that nothing crossed the line.
    const char* line;
};

// GoogleTest finds this overload by argument type and prints the name in failure reports instead
// of the raw bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class TransactionLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(TransactionLine, MatchesTheLine) {
    const LineCase& c = GetParam();
    DeviceConfig config;
    config.chip = c.chip;
    config.faults = c.faults;
    // The value the successful lock and fuse read must return after its echo, as in "R2 8E A0".
    config.lockFuse = 0xA0;
    DeviceModel device(config);
    SimPort port(device);
    ProgramState state;
    state.ProgVoltage = c.voltage;
    state.LockMask = c.lockMask;
    state.FuseByte = c.fuseByte;

    const LinkStatus status = c.run(&port, state);
    EXPECT_EQ(status.ok(), c.result);
    EXPECT_EQ(status.noAnswer(), c.noResponse);
    // Comparing the whole text also catches a surplus call, such as a byte sent after the
    // transaction should have given up.
    EXPECT_EQ(port.record().text(), c.line);
}

// Rows of the chip table, not the codes sent on the line: in the cases below row 5 goes out as 01,
// row 7 as 02 and row 0 as 00. The expected echo is the sent byte with 0x80 added, so 0A comes
// back as 8A. An erase needs a further byte, 05, after the voltage echo before it counts as done.
// The lock byte gets no reply at all, so those lines end with a write.
constexpr int AT89C51 = 0, AT89C2051 = 4, AT89C4051 = 5, AT90S2313 = 7;

// clang-format off
const LineCase lineCases[] = {
    // ReadSignature
    {"SignatureRead", readSignature, AT89C51, {}, 5, 0, 0xFF, true, false,
     "W 09, R2 89 01, W 01, R4 81 1E 51 FF"},
    {"SilentDeviceGetsOnlyTheFirstByte", readSignature, AT89C51, Faults::silentFrom(1), 5, 0, 0xFF,
     false, true, "W 09, R2 -"},
    {"SilentAfterTheAdapterByte", readSignature, AT89C51, Faults::silentFrom(2), 5, 0, 0xFF,
     false, true, "W 09, R2 89 01, W 01, R4 -"},
    {"AdapterEchoAloneIsAWrongAnswer", readSignature, AT89C51,
     Faults::shortAnswer(1, 1), 5, 0, 0xFF, false, false, "W 09, R2 89"},
    {"EchoWithout0x80", readSignature, AT89C51,
     Faults::wrongEcho(cmdReadAdapter, cmdReadAdapter), 5, 0, 0xFF,
     false, false, "W 09, R2 09 01"},
    {"ShortSignature", readSignature, AT89C51,
     Faults::shortAnswer(2, 3), 5, 0, 0xFF, false, false,
     "W 09, R2 89 01, W 01, R4 81 1E 51"},
    {"HungUpLineIsAWrongAnswer", readSignature, AT89C51, Faults::hangUpAfter(1), 5, 0, 0xFF,
     false, false, "W 09, R2 -"},
    // ReadLockFuse
    {"LockFuseRead", readLockFuse, AT90S2313, {}, 5, 0, 0xFF, true, false, "W 0E, R2 8E A0"},
    {"LockFuseSilent", readLockFuse, AT90S2313, Faults::silentFrom(1), 5, 0, 0xFF, false, true,
     "W 0E, R2 -"},
    {"LockFuseEchoOnly", readLockFuse, AT90S2313,
     Faults::shortAnswer(1, 1), 5, 0, 0xFF, false, false, "W 0E, R2 8E"},
    // SetChipType
    {"ChipTypeRow5", setChipType(AT89C4051), AT89C4051, {}, 5, 0, 0xFF, true, false,
     "W 0A, R1 8A, W 01, R1 81"},
    {"ChipTypeRow7", setChipType(AT90S2313), AT90S2313, {}, 5, 0, 0xFF, true, false,
     "W 0A, R1 8A, W 02, R1 82"},
    {"ChipTypeRow0", setChipType(AT89C51), AT89C51, {}, 5, 0, 0xFF, true, false,
     "W 0A, R1 8A, W 00, R1 80"},
    {"ChipTypeSilent", setChipType(AT89C4051), AT89C4051, Faults::silentFrom(1), 5, 0, 0xFF, false,
     true, "W 0A, R1 -"},
    {"ChipTypeByteUnanswered", setChipType(AT89C4051), AT89C4051, Faults::silentFrom(2), 5, 0, 0xFF,
     false, true, "W 0A, R1 8A, W 01, R1 -"},
    {"ChipTypeWrongEcho", setChipType(AT89C4051), AT89C4051,
     Faults::wrongAnswer(2, 0, 0x01), 5, 0, 0xFF, false, false,
     "W 0A, R1 8A, W 01, R1 01"},
    {"ChipTypeRowOutsideTheTable", setChipType(8), AT89C4051, {}, 5, 0, 0xFF, false, false, ""},
    // EraseChip
    {"EraseAt12V", eraseChip, AT89C2051, {}, 12, 0, 0xFF, true, false,
     "W 06, R1 86, W 0C, R1 8C, R1 05"},
    {"EraseAt5V", eraseChip, AT89C51, {}, 5, 0, 0xFF, true, false,
     "W 06, R1 86, W 05, R1 85, R1 05"},
    {"EraseSilent", eraseChip, AT89C2051, Faults::silentFrom(1), 12, 0, 0xFF, false, true,
     "W 06, R1 -"},
    {"EraseVoltageUnanswered", eraseChip, AT89C2051, Faults::silentFrom(2), 12, 0, 0xFF, false,
     false, "W 06, R1 86, W 0C, R1 -"},
    {"EraseWithoutCompletion", eraseChip, AT89C2051,
     Faults::shortAnswer(2, 1), 12, 0, 0xFF, false, false,
     "W 06, R1 86, W 0C, R1 8C, R1 -"},
    {"EraseWrongCompletion", eraseChip, AT89C2051,
     Faults::wrongAnswer(2, 1, 0x06), 12, 0, 0xFF, false, false,
     "W 06, R1 86, W 0C, R1 8C, R1 06"},
    {"EraseWrongVoltageEcho", eraseChip, AT89C2051,
     Faults::wrongAnswer(2, 0, 0x0C), 12, 0, 0xFF, false, false,
     "W 06, R1 86, W 0C, R1 0C"},
    // WriteLockBits
    {"LockMask0SendsNothing", writeLockBits(false), AT89C2051, {}, 12, 0, 0xFF, true, false, ""},
    {"LockInvertedLb1Lb2", writeLockBits(true), AT90S2313, {}, 12, 3, 0xFF, true, false,
     "W 08, R1 88, W 0C, R1 8C, W F9"},
    {"LockPlainAllThree", writeLockBits(false), AT89C2051, {}, 12, 7, 0xFF, true, false,
     "W 08, R1 88, W 0C, R1 8C, W 07"},
    {"LockSilent", writeLockBits(false), AT89C2051, Faults::silentFrom(1), 12, 1, 0xFF, false, true,
     "W 08, R1 -"},
    {"LockVoltageUnanswered", writeLockBits(false), AT89C2051, Faults::silentFrom(2), 12, 1, 0xFF,
     false, false, "W 08, R1 88, W 0C, R1 -"},
    {"LockWrongEcho", writeLockBits(false), AT89C2051,
     Faults::wrongEcho(cmdWriteLock, 0x08), 12, 1, 0xFF, false, false,
     "W 08, R1 08"},
    // WriteFuse
    {"FuseAcknowledged", writeFuse, AT90S2313, {}, 12, 0, 0xDF, true, false,
     "W 0F, R1 8F, W DF, R1 0B"},
    {"FuseEchoedInsteadOfAcknowledged", writeFuse, AT90S2313,
     Faults::wrongAnswer(2, 0, 0x8B), 12, 0, 0xDF, false, false,
     "W 0F, R1 8F, W DF, R1 8B"},
    {"FuseUnanswered", writeFuse, AT90S2313, Faults::silentFrom(2), 12, 0, 0xDF, false, true,
     "W 0F, R1 8F, W DF, R1 -"},
};
// clang-format on

std::string caseName(const ::testing::TestParamInfo<LineCase>& param) {
    // GoogleTest builds the test name from this, so each case name must be unique and consist of
    // letters, digits and underscores.
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Protocol, TransactionLine, ::testing::ValuesIn(lineCases), caseName);

TEST(ReadSignatureTest, FillsTheBufferOnSuccess) {
    DeviceConfig config;
    config.chip = AT89C51;
    config.adapter = 0x01;
    DeviceModel device(config);
    SimPort port(device);
    IdBuffer id{};
    ASSERT_TRUE(ReadSignature(&port, id));
    // The adapter byte comes first, followed by the three signature bytes; the echoes 89 and 81
    // are not stored.
    EXPECT_EQ(id, (IdBuffer{0x01, 0x1E, 0x51, 0xFF}));
}

TEST(ReadSignatureTest, KeepsTheAdapterByteWhenTheSignatureStepFails) {
    DeviceConfig config;
    config.adapter = 0x00;
    config.faults.silentFrom = 2;
    DeviceModel device(config);
    SimPort port(device);
    // Four different markers show which slots were written. The device answers the adapter command
    // and falls silent at the second byte, so only the first slot may change.
    IdBuffer id{0xAA, 0xBB, 0xCC, 0xDD};
    EXPECT_FALSE(ReadSignature(&port, id));
    EXPECT_EQ(id, (IdBuffer{0x00, 0xBB, 0xCC, 0xDD}));
}

TEST(ReadLockFuseTest, StoresTheByteOnlyOnSuccess) {
    DeviceConfig config;
    config.chip = AT90S2313;
    config.lockFuse = 0xA0;
    // The reply is 0E A0 instead of 8E A0. The value does arrive, but behind a wrong echo it must
    // not reach the caller.
    config.faults.wrongEcho = DeviceFaults::WrongEcho{cmdReadLockFuse, 0x0E};
    DeviceModel device(config);
    SimPort port(device);
    uint8_t value = 0x55;
    EXPECT_FALSE(ReadLockFuse(&port, value));
    EXPECT_EQ(value, 0x55);
}

// A byte that arrives after its read timed out stays queued and spoils the next transaction.
TEST(LateAnswerTest, ReachesTheNextTransaction) {
    DeviceConfig config;
    config.chip = AT90S2313;
    config.faults.lateAnswer = 2; // the acknowledge of the fuse byte
    DeviceModel device(config);
    SimPort port(device);
    const LinkStatus fuse = WriteFuse(&port, 0xDF);
    EXPECT_FALSE(fuse);
    EXPECT_TRUE(fuse.noAnswer());
    EXPECT_EQ(port.record().text(), "W 0F, R1 8F, W DF, R1 -");

    port.record().clear();
    uint8_t value = 0;
    const LinkStatus read = ReadLockFuse(&port, value);
    EXPECT_FALSE(read);
    EXPECT_FALSE(read.noAnswer());
    // The late acknowledge 0B takes the place of the echo, and the real echo 8E lands where the
    // value belongs. Bytes did arrive, so this is a wrong answer and not silence.
    EXPECT_EQ(port.record().text(), "W 0E, R2 0B 8E");
}

// The erase completion counts only when it comes within the read time-out; a late one is
// what the next transaction reads first.
TEST(LateAnswerTest, LateEraseCompletionIsNoCompletion) {
    DeviceConfig config;
    config.faults.lateAnswer = 2;
    // Only the answer from offset 1 on is late: the voltage echo 8C is in time and the completion
    // 05 is not.
    config.faults.lateFrom = 1;
    DeviceModel device(config);
    SimPort port(device);
    const LinkStatus erase = EraseChip(&port, 12);
    EXPECT_FALSE(erase);
    EXPECT_FALSE(erase.noAnswer());
    EXPECT_EQ(port.record().text(), "W 06, R1 86, W 0C, R1 8C, R1 -");

    port.record().clear();
    IdBuffer id{};
    EXPECT_FALSE(ReadSignature(&port, id));
    // The leftover 05 shifts the adapter reply by one place, so the read fails on its echo.
    EXPECT_EQ(port.record().text(), "W 09, R2 05 89");
}

// With no port open every transaction fails at its first write and does not claim silence.
TEST(NoPortTest, EveryTransactionFailsWithoutClaimingSilence) {
    const Transaction transactions[] = {readSignature, readLockFuse,         setChipType(4),
                                        eraseChip,     writeLockBits(false), writeFuse};
    for (const auto& run : transactions) {
        // A fresh state for each run keeps one transaction from influencing the next.
        ProgramState state;
        // With a mask of 0 the lock write sends nothing and reports success, so it would never
        // notice the missing port.
        state.LockMask = 1;
        const LinkStatus status = run(nullptr, state);
        EXPECT_FALSE(status);
        EXPECT_FALSE(status.noAnswer());
    }
}

struct LockByteCase {
    uint8_t mask;
    bool inverted;
    uint8_t byte;
};

TEST(LockByteTest, EncodesThePlainAndInvertedForms) {
    // The plain form is the mask itself. The inverted form starts from FF and clears bit 1 for LB1
    // and bit 2 for LB2, so mask 3 gives FF - 02 - 04 = F9. Mask 7 gives F9 as well, because its
    // third bit has no counterpart.
    const LockByteCase cases[] = {
        {0x01, false, 0x01}, {0x03, false, 0x03}, {0x07, false, 0x07}, {0x04, false, 0x04},
        {0x01, true, 0xFD},  {0x02, true, 0xFB},  {0x03, true, 0xF9},  {0x07, true, 0xF9},
        {0x04, true, 0xFF}, // LB3 does not exist on the AT90S chips
    };
    // The mask is converted to int for the message because a uint8_t would be printed as a
    // character.
    for (const auto& c : cases)
        EXPECT_EQ(LockByte(c.mask, c.inverted), c.byte)
            << "mask " << int(c.mask) << (c.inverted ? " inverted" : " plain");
}

// A port that takes nothing: the lock byte is then not sent, which must not count as success,
// and an erase command that never left must not be waited for.
class StuckWritePort : public SimPort {
public:
    using SimPort::SimPort;
    // Number of the first write that is refused, counted from 1. At the default of 0 every write
    // is refused, so a test sets it before using the port.
    int stuckFromWrite = 0;
    int write(const uint8_t* data, int count) override {
        // A refused write never reaches SimPort, so neither the device nor the record sees it, and
        // the caller learns of it only from the count of 0.
        return ++m_writes >= stuckFromWrite ? 0 : SimPort::write(data, count);
    }

private:
    int m_writes = 0;
};

TEST(WriteCountTest, LockByteThatDidNotLeaveIsAFailure) {
    DeviceModel device;
    StuckWritePort port(device);
    // The command and the voltage are writes one and two; the third is the lock byte. No reply
    // follows that byte, so the write count is the only sign that it was not sent.
    port.stuckFromWrite = 3;
    EXPECT_FALSE(WriteLockBits(&port, 5, 1, false));
    EXPECT_FALSE(device.lastLockByte().has_value());
}

TEST(WriteCountTest, EraseCommandThatDidNotLeaveIsNotAwaited) {
    DeviceModel device;
    StuckWritePort port(device);
    port.stuckFromWrite = 1;
    EXPECT_FALSE(EraseChip(&port, 5));
    // Any read here would only wait out the time-out for a reply to a command the device never
    // got.
    EXPECT_EQ(port.record().readCalls(), 0);
}

} // namespace
