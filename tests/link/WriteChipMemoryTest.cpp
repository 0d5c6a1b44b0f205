/*
 * Runs the write engine against a simulated device and checks the exact bytes on the line, the
 * result with its address, and the calls made to the progress window. Each test inserts a chip,
 * optionally with a fault, fills the buffer and starts a run. The port's record then shows how far
 * the run got and whether it closed with the end command. Failed runs stop without that command,
 * while cancelled ones still send it. Some tests start a second run on the same device to see what
 * state the first left behind.
 */
#include "link/WriteChipMemory.h"
#include "DeviceModel.h"
#include "Faults.h"
#include "RecordingProgress.h"
#include "SimPort.h"
#include "link/Protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <type_traits>
#include <vector>

namespace {

constexpr int AT89C51 = 0, AT89C2051 = 4, AT90S2313 = 7;
constexpr std::size_t ViewBufferSize = 32769;

class WriteEngineTest : public ::testing::Test {
protected:
    // Call this before write(): it creates the device and the port that refers to it, and sets the
    // same chip in state so that the engine's memory size agrees with the device.
    void insert(int chip, DeviceFaults faults = {}) {
        DeviceConfig config;
        config.chip = chip;
        config.faults = faults;
        device = std::make_unique<DeviceModel>(config);
        port = std::make_unique<SimPort>(*device);
        state.CurrentChip = chip;
    }

    WriteResult write(MemoryKind kind) {
        return WriteChipMemory(port.get(), state, buffer, kind, progress);
    }

    // Data bytes the device was handed, in order: each follows a cmdData write.
    std::vector<uint8_t> dataSent() const {
        // The inner ++i steps over the data byte, so a data byte that equals cmdData is not taken
        // for another command: W 04, W 04 yields the single byte 04.
        std::vector<uint8_t> data;
        const auto& calls = port->record().calls();
        for (std::size_t i = 0; i + 1 < calls.size(); ++i)
            if (calls[i].kind == PortCall::Write && calls[i].bytes == std::vector<uint8_t>{cmdData})
                data.push_back(calls[++i].bytes.at(0));
        return data;
    }
    // Looks only at the last call, so a run that sent the end command and then did anything more
    // would not pass.
    bool endSent() const {
        const auto& calls = port->record().calls();
        return !calls.empty() && calls.back() == PortCall{PortCall::Write, 1, {cmdEnd}};
    }
    std::string line() const { return port->record().text(); }

    std::unique_ptr<DeviceModel> device;
    std::unique_ptr<SimPort> port;
    ProgramState state;
    RecordingProgress progress;
    std::vector<uint8_t> buffer = std::vector<uint8_t>(ViewBufferSize, 0xFF);
};

// The device echoes the start and the voltage with the top bit set (07 gives 87, 0C gives 8C),
// then sends ready code 03. Each byte takes 04, the data, acknowledge 0B and a new 03, so the end
// command goes out only after the last ready code. The address of a finished run is the number of
// bytes programmed.
TEST_F(WriteEngineTest, TwoByteFlashRunAt12V) {
    insert(AT89C2051);
    state.ProgVoltage = 12;
    buffer[0] = 0x12;
    buffer[1] = 0x34;

    const WriteResult result = write(mkFlash);
    EXPECT_TRUE(result);
    EXPECT_EQ(result.address, 2);
    EXPECT_EQ(line(), "W 07, R1 87, W 0C, R1 8C, R1 03, W 04, W 12, R1 0B, R1 03, W 04, W 34, "
                      "R1 0B, R1 03, W 05");
    EXPECT_EQ(device->flash()[0], 0x12);
    EXPECT_EQ(device->flash()[1], 0x34);
    EXPECT_EQ(progress.events, (std::vector<std::string>{"show Программирование FLASH 0..2", "at 0",
                                                         "pump", "at 1", "at 2", "hide"}));
}

// The 0C here is the EEPROM start command, not the 12 V set in state: its echo 8C is followed
// directly by the ready code, with no voltage exchange between.
TEST_F(WriteEngineTest, TwoByteEepromRunHasNoVoltage) {
    insert(AT90S2313);
    state.ProgVoltage = 12;
    buffer[0] = 0x12;
    buffer[1] = 0x34;

    EXPECT_TRUE(write(mkEeprom));
    EXPECT_EQ(line(),
              "W 0C, R1 8C, R1 03, W 04, W 12, R1 0B, R1 03, W 04, W 34, R1 0B, R1 03, W 05");
    EXPECT_EQ(device->eeprom()[1], 0x34);
    EXPECT_EQ(progress.events.front(), "show Программирование EEPROM 0..2");
}

struct TrimCase {
    const char* name;
    std::vector<std::pair<int, uint8_t>> bytes; // what differs from 0xFF
    int count;
};

// GoogleTest finds this by overload and prints the case's name instead of dumping its fields.
void PrintTo(const TrimCase& c, std::ostream* os) {
    *os << c.name;
}

class TrimTest : public WriteEngineTest, public ::testing::WithParamInterface<TrimCase> {};

// The count is the last address holding something other than 0xFF, plus one, and the window's
// maximum and final position must both equal it.
TEST_P(TrimTest, ProgramsUpToTheLastByteOtherThanFF) {
    const TrimCase& c = GetParam();
    insert(AT89C51);
    for (const auto& [address, value] : c.bytes)
        buffer[static_cast<std::size_t>(address)] = value;

    EXPECT_TRUE(write(mkFlash));
    const std::vector<uint8_t> expected(buffer.begin(), buffer.begin() + c.count);
    EXPECT_EQ(dataSent(), expected);
    EXPECT_EQ(progress.maximum, c.count);
    EXPECT_EQ(progress.position, c.count);
    EXPECT_TRUE(endSent());
}

// An all-0xFF buffer still programs one byte, since address 0 is taken without a look. 0xFF bytes
// below the last significant one are sent too: with only address 1 set, the device gets FF and 00.
const TrimCase trimCases[] = {
    {"LastAt1000", {{5, 0x00}, {1000, 0x7E}}, 1001},
    {"AllFF", {}, 1},
    {"OnlyAddress0", {{0, 0x00}}, 1},
    {"LastAddress", {{4095, 0x00}}, 4096},
    {"FFBelowTheLastIsProgrammed", {{1, 0x00}}, 2},
};

std::string trimName(const ::testing::TestParamInfo<TrimCase>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(WriteEngine, TrimTest, ::testing::ValuesIn(trimCases), trimName);

// With byte 40 set, a size of 64 gives 41, but a size of 32 leaves that byte out of range and
// gives 1. Size 0 is the one case here that gives 0.
TEST(ProgrammedCountTest, CountsFromTheTopAndNeverExaminesAddress0) {
    const std::vector<uint8_t> blank(64, 0xFF);
    EXPECT_EQ(ProgrammedCount(blank, 0), 0);
    EXPECT_EQ(ProgrammedCount(blank, 1), 1);
    EXPECT_EQ(ProgrammedCount(blank, 64), 1);
    std::vector<uint8_t> bytes = blank;
    bytes[40] = 0x00;
    EXPECT_EQ(ProgrammedCount(bytes, 64), 41);
    EXPECT_EQ(ProgrammedCount(bytes, 32), 1) << "only the first `size` bytes count";
}

// The AT89C2051 has no EEPROM, so the count is 0 and the end command follows the first ready code
// with no data between.
TEST_F(WriteEngineTest, MemoryOfSize0StillRunsTheStartAndEnd) {
    insert(AT89C2051);
    EXPECT_TRUE(write(mkEeprom));
    EXPECT_EQ(line(), "W 0C, R1 8C, R1 03, W 05");
    EXPECT_EQ(progress.events.front(), "show Программирование EEPROM 0..0");
}

// Addresses 0 to 9 have been handed over when the tenth acknowledge comes back as 0A, hence ten
// data bytes but address 9. The last call is that read, so no end command followed.
TEST_F(WriteEngineTest, WrongAcknowledgeAtAddress9EndsTheRunWithoutEnd) {
    insert(AT89C2051, Faults::wrongAck(9, 0x0A));
    std::fill(buffer.begin(), buffer.begin() + 20, 0x00);

    const WriteResult result = write(mkFlash);
    EXPECT_EQ(result.outcome, WriteResult::Failed);
    EXPECT_EQ(result.address, 9);
    EXPECT_EQ(dataSent().size(), 10u);
    EXPECT_EQ(port->record().calls().back(), (PortCall{PortCall::Read, 1, {0x0A}}));
    EXPECT_FALSE(progress.visible);
}

// The ready code is awaited before a byte is sent, so a wrong one at address 3 leaves only bytes 0
// to 2 handed over. Compare the wrong acknowledge, which arrives after its byte.
TEST_F(WriteEngineTest, WrongReadyCodeFailsAtItsAddress) {
    insert(AT89C2051, Faults::wrongReady(3, cmdAck));
    std::fill(buffer.begin(), buffer.begin() + 20, 0x00);
    const WriteResult result = write(mkFlash);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.address, 3);
    EXPECT_EQ(dataSent().size(), 3u);
    EXPECT_FALSE(endSent());
}

// The sixth byte received is the data for address 1 (07, voltage, 04, byte 0, 04, byte 1), so its
// acknowledge is the first answer missing. As the device had answered earlier, the outcome is
// Failed, not NoAnswer.
TEST_F(WriteEngineTest, DeviceGoingSilentMidRunDoesNotClaimNoAnswer) {
    insert(AT89C2051, Faults::silentFrom(6)); // start, voltage, two bytes
    std::fill(buffer.begin(), buffer.begin() + 20, 0x00);
    const WriteResult result = write(mkFlash);
    EXPECT_EQ(result.outcome, WriteResult::Failed);
    EXPECT_EQ(result.address, 1);
    EXPECT_FALSE(endSent());
}

// The device returns a bare 05 where the echo 85 is due. It did answer, so this is StartFailed
// rather than NoAnswer, and the run ends before reading a ready code.
TEST_F(WriteEngineTest, WrongVoltageEchoFailsAtTheStart) {
    insert(AT89C51, Faults::wrongAnswer(2, 0, 0x05));
    state.ProgVoltage = 5;
    buffer[0] = 0x00;
    const WriteResult result = write(mkFlash);
    EXPECT_EQ(result.outcome, WriteResult::StartFailed);
    EXPECT_EQ(line(), "W 07, R1 87, W 05, R1 05");
    EXPECT_EQ(result.address, 0);
    EXPECT_FALSE(progress.visible);
}

// NoAnswer is kept for silence on the very first command; the caller can then tell a dead line
// from a wrong reply.
TEST_F(WriteEngineTest, UnansweredStartIsNoAnswer) {
    insert(AT90S2313, Faults::silentFrom(1));
    const WriteResult result = write(mkEeprom);
    EXPECT_EQ(result.outcome, WriteResult::NoAnswer);
    EXPECT_FALSE(result);
    EXPECT_EQ(line(), "W 0C, R1 -");
    EXPECT_EQ(result.address, 0);
}

TEST_F(WriteEngineTest, FailedRunThenTheNextStartsAfresh) {
    insert(AT89C2051, Faults::wrongReady(0, cmdAck));
    std::fill(buffer.begin(), buffer.begin() + 20, 0x00);
    const WriteResult failed = write(mkFlash);
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.address, 0);

    // The device was left at the start of its run without cmdEnd; the next start is taken.
    device->faults().wrongReady.reset();
    EXPECT_TRUE(write(mkFlash));
    // One hide for each run: the failed start must close its window too. The 20 data bytes all
    // belong to the second run, as the first failed before sending any.
    EXPECT_EQ(std::count(progress.events.begin(), progress.events.end(), "hide"), 2);
    EXPECT_EQ(dataSent().size(), 20u);
    EXPECT_TRUE(endSent());
}

// Pending input is never discarded: the ready code that followed a wrong acknowledge is the
// first thing the next run reads, and that run fails at its start.
TEST_F(WriteEngineTest, ReadyCodeAfterAWrongAcknowledgeReachesTheNextRun) {
    insert(AT89C2051, Faults::wrongAck(9, 0x0A));
    std::fill(buffer.begin(), buffer.begin() + 20, 0x00);
    EXPECT_FALSE(write(mkFlash));
    device->faults().wrongAck.reset();

    // Clearing the record leaves only the second run in line(). With the fault removed, the 03
    // read where the echo 87 is due can only be the leftover ready code.
    port->record().clear();
    const WriteResult next = write(mkFlash);
    EXPECT_EQ(next.outcome, WriteResult::StartFailed);
    EXPECT_EQ(line(), "W 07, R1 03");
    EXPECT_EQ(next.address, 0);
}

// `if (!WriteChipMemory(...))` must keep working, and nothing may take a result for a bool
// by accident.
static_assert(std::is_constructible_v<bool, WriteResult> &&
              !std::is_convertible_v<WriteResult, bool>);

// The user asks to stop at some point of a four-byte Flash run.
struct WriteCancelCase {
    const char* name;
    // Counts keepAlive() calls over the life of the progress object, not per run.
    int cancelAfter; // RecordingProgress::cancelAfter
    int programmed;  // bytes handed to the device
    WriteResult::Outcome outcome;
};

void PrintTo(const WriteCancelCase& c, std::ostream* os) {
    *os << c.name;
}

class WriteCancelTest : public WriteEngineTest,
                        public ::testing::WithParamInterface<WriteCancelCase> {};

// Builds the expected line from the number of bytes programmed. A cancel takes effect only after a
// ready code, so the byte in progress is completed and the end command is still sent.
TEST_P(WriteCancelTest, EndsTheRunAtAReadyCode) {
    const WriteCancelCase& c = GetParam();
    insert(AT89C2051);
    state.ProgVoltage = 12;
    const std::vector<uint8_t> data{0x11, 0x22, 0x33, 0x44};
    std::copy(data.begin(), data.end(), buffer.begin());
    progress.cancelAfter = c.cancelAfter;

    const WriteResult result = write(mkFlash);

    std::string expected = "W 07, R1 87, W 0C, R1 8C, R1 03";
    // Two hex digits and the terminating null.
    char hex[3];
    for (int i = 0; i < c.programmed; ++i) {
        std::snprintf(hex, sizeof hex, "%02X", data[static_cast<std::size_t>(i)]);
        expected += ", W 04, W " + std::string(hex) + ", R1 0B, R1 03";
    }
    expected += ", W 05";
    EXPECT_EQ(line(), expected);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(static_cast<bool>(result), c.outcome == WriteResult::Done);
    EXPECT_EQ(result.address, c.programmed);
    EXPECT_EQ(progress.position, c.programmed);
    EXPECT_FALSE(progress.visible);
    // Bytes past the stop must still be blank in the device, not merely absent from the record.
    for (std::size_t i = 0; i < data.size(); ++i)
        EXPECT_EQ(device->flash()[i], i < static_cast<std::size_t>(c.programmed) ? data[i] : 0xFF)
            << "address " << i;

    // The device was left between commands: the next run starts cleanly.
    progress.cancelAfter = -1;
    // Needs cancelAfter back at -1, because keepAlives is not reset and would cancel this run at
    // once. Writing the same data over the bytes already programmed changes none of their bits.
    EXPECT_TRUE(write(mkFlash));
    EXPECT_TRUE(std::equal(data.begin(), data.end(), device->flash().begin()));
}

// A request made after the fourth byte finds nothing left to stop, so that run counts as Done
// although the user asked to cancel.
const WriteCancelCase writeCancelCases[] = {
    {"WhileTheWindowFirstDraws", 0, 0, WriteResult::Cancelled},
    {"AfterTheFirstByte", 1, 1, WriteResult::Cancelled},
    {"AfterAMiddleByte", 2, 2, WriteResult::Cancelled},
    {"AfterTheLastByte", 4, 4, WriteResult::Done},
};

INSTANTIATE_TEST_SUITE_P(WriteEngine, WriteCancelTest, ::testing::ValuesIn(writeCancelCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(WriteEngineTest, FailureSaysWhere) {
    insert(AT89C2051, Faults::wrongAck(2, 0x0A));
    std::fill(buffer.begin(), buffer.begin() + 4, 0x00);
    const WriteResult result = write(mkFlash);
    EXPECT_EQ(result.outcome, WriteResult::Failed);
    EXPECT_EQ(result.address, 2);
}

// No command could be sent, so the outcome must not be NoAnswer, which would blame the device.
// insert() serves here only to set the chip in state.
TEST_F(WriteEngineTest, WithoutAPortTheRunFailsWithoutClaimingSilence) {
    insert(AT89C2051);
    EXPECT_EQ(WriteChipMemory(nullptr, state, buffer, mkFlash, progress).outcome,
              WriteResult::StartFailed);
    EXPECT_FALSE(progress.visible);
}

} // namespace
