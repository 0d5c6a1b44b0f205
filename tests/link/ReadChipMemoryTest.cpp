/*
 * Checks the engine that reads a chip's flash or EEPROM into the view buffer, block by block. A
 * test inserts a chip with known contents, runs a read, and then looks at four things together:
 * the result and its address, the exact conversation on the line, the part of the buffer that was
 * filled, and the part that must still hold the marker byte. The cases cover complete reads,
 * cancelling, damaged or missing blocks and reads that cannot start. A recurring rule is that a
 * run whose start command was acknowledged finishes with the end command, even after a failure,
 * while one whose start was not acknowledged sends none.
 */
#include "link/ReadChipMemory.h"
#include "DeviceModel.h"
#include "Faults.h"
#include "RecordingProgress.h"
#include "SimPort.h"
#include "link/Protocol.h"
#include "platform/LineText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int AT89C51 = 0, AT89C2051 = 4, AT90S1200 = 6, AT90S2313 = 7;
constexpr std::size_t ViewBufferSize = 32769;
constexpr uint8_t Untouched = 0x5A;

// Neighbouring blocks get different contents, so a block stored in the wrong place is noticed:
// with seed 1 the first block starts with 01 and the second with 32 * 7 + 1 = 225, or E1. The
// values repeat after 256 bytes.
std::vector<uint8_t> pattern(std::size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + seed);
    return bytes;
}

std::string hexText(const uint8_t* bytes, std::size_t count) {
    std::string out;
    // Room for a space, two digits and the terminating zero.
    char hex[4];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(hex, sizeof hex, i ? " %02X" : "%02X", bytes[i]);
        out += hex;
    }
    return out;
}

// A chip in a simulated programmer, a view buffer that starts out full of a marker byte,
// and the state the read command would hand over.
class ReadEngineTest : public ::testing::Test {
protected:
    void insert(int chip, DeviceFaults faults = {}) {
        DeviceConfig config;
        config.chip = chip;
        // Different seeds keep the two memories apart: flash starts with 1 and EEPROM with 100, so
        // reading the wrong one fails the comparison.
        config.flash = pattern(ChipTable[chip].FlashSize, 1);
        config.eeprom = pattern(ChipTable[chip].EepromSize, 100);
        config.faults = faults;
        device = std::make_unique<DeviceModel>(config);
        port = std::make_unique<SimPort>(*device);
        state.CurrentChip = chip;
    }

    ReadResult read(MemoryKind kind) {
        return ReadChipMemory(port.get(), state, buffer, kind, progress);
    }

    std::string line() const { return port->record().text(); }
    // Compares the half-open range [from, to) at the same offsets in the chip and the buffer. It
    // says nothing about the bytes outside, so tests pair it with untouched().
    bool holdsDevice(const std::vector<uint8_t>& memory, std::size_t from, std::size_t to) const {
        return std::equal(memory.begin() + from, memory.begin() + to, buffer.begin() + from);
    }
    bool untouched(std::size_t from, std::size_t to) const {
        return std::all_of(buffer.begin() + from, buffer.begin() + to,
                           [](uint8_t b) { return b == Untouched; });
    }

    std::unique_ptr<DeviceModel> device;
    // Refers to the device above, so it is declared after it and destroyed first.
    std::unique_ptr<SimPort> port;
    ProgramState state;
    RecordingProgress progress;
    std::vector<uint8_t> buffer = std::vector<uint8_t>(ViewBufferSize, Untouched);
};

TEST_F(ReadEngineTest, ReadsA64ByteEepromInTwoBlocks) {
    insert(AT90S1200);

    const ReadResult result = read(mkEeprom);

    EXPECT_EQ(result.outcome, ReadResult::Done);
    // On success the address is the number of bytes read, one past the last.
    EXPECT_EQ(result.address, 64);
    const auto& eeprom = device->eeprom();
    // Every block has its own request 03 and arrives as 33 bytes: the header 04 and 32 data bytes.
    EXPECT_EQ(line(), "W 0D, R1 8D, W 03, R33 04 " + hexText(&eeprom[0], 32) + ", W 03, R33 04 " +
                          hexText(&eeprom[32], 32) + ", W 05");
    EXPECT_TRUE(holdsDevice(eeprom, 0, 64));
    EXPECT_TRUE(untouched(64, ViewBufferSize));
    EXPECT_EQ(progress.events,
              (std::vector<std::string>{"show Выполняется чтение EEPROM 0..63", "at 0", "pump",
                                        "at 32", "at 64", "hide"}));
}

// Notes each gauge move and keep-alive with the number of calls that had crossed the line by
// then, so a test sees where in the conversation the window was redrawn.
class LineOrderProgress : public TransferProgress {
public:
    // Keeps a reference, so the port that owns the record must outlive this object.
    explicit LineOrderProgress(const LineRecord& line) : m_line(line) {}
    void show(const std::string&, int, int) override {}
    void pumpEvents() override {}
    void hide() override {}
    void setPosition(int at) override { mark("at " + std::to_string(at)); }
    void keepAlive() override { mark("alive"); }

    // The line's calls with the marks in between, e.g. "W 03, [at 32], R33 ...".
    std::string merged() const {
        std::string out;
        auto add = [&out](const std::string& part) { out += (out.empty() ? "" : ", ") + part; };
        const auto& calls = m_line.calls();
        std::size_t next = 0;
        // Runs one step past the last call so that marks made after it are still written out.
        for (std::size_t i = 0; i <= calls.size(); ++i) {
            // A mark stored with count n was made when n calls had crossed, so it belongs before
            // the call with index n. The mark "at 32" has count 5, after the second 03, and so
            // appears before the second R33.
            for (; next < m_marks.size() && m_marks[next].first == i; ++next)
                add("[" + m_marks[next].second + "]");
            if (i < calls.size())
                add(PortCallText(calls[i].kind == PortCall::Write ? PortCallKind::Write
                                                                  : PortCallKind::Read,
                                 calls[i].requested, calls[i].bytes));
        }
        return out;
    }

private:
    void mark(std::string what) { m_marks.emplace_back(m_line.calls().size(), std::move(what)); }

    const LineRecord& m_line;
    std::vector<std::pair<std::size_t, std::string>> m_marks;
};

// The window is redrawn while the next block is on its way, never between a block's arrival
// and the request for the next.
TEST_F(ReadEngineTest, AsksForTheNextBlockBeforeMovingTheGauge) {
    insert(AT90S1200);
    LineOrderProgress order(port->record());
    ASSERT_TRUE(ReadChipMemory(port.get(), state, buffer, mkEeprom, order).ok());

    const auto& eeprom = device->eeprom();
    // After the last block there is nothing left to request, so the gauge moves to 64 before the
    // end command is sent.
    EXPECT_EQ(order.merged(), "[at 0], W 0D, R1 8D, W 03, R33 04 " + hexText(&eeprom[0], 32) +
                                  ", W 03, [at 32], [alive], R33 04 " + hexText(&eeprom[32], 32) +
                                  ", [at 64], [alive], W 05");
}

// The user asks to stop at some point of a four-block EEPROM read.
struct ReadCancelCase {
    const char* name;
    // A value of -1 turns cancelling off.
    int cancelAfter; // RecordingProgress::cancelAfter
    // One more than cancelAfter once blocks are flowing, because the next block has already been
    // requested when the user is heard. Cancelling at 0 comes before the first request, so no
    // block follows.
    int blocks;      // blocks that cross the line
    // A stop that arrives while the last block is under way still gives Done, since the memory is
    // then complete.
    ReadResult::Outcome outcome;
};

void PrintTo(const ReadCancelCase& c, std::ostream* os) {
    *os << c.name;
}

// The parameter interface is added to the existing fixture, so these cases can use its insert()
// and read().
class ReadCancelTest : public ReadEngineTest,
                       public ::testing::WithParamInterface<ReadCancelCase> {};

TEST_P(ReadCancelTest, TakesTheBlockOnItsWayAndEndsTheRun) {
    const ReadCancelCase& c = GetParam();
    insert(AT90S2313);
    progress.cancelAfter = c.cancelAfter;

    const ReadResult result = read(mkEeprom);

    const auto& eeprom = device->eeprom();
    // Built from the block count: with 0 blocks the start is followed directly by the end command
    // 05, with 2 blocks two requests and their data stand in between.
    std::string expected = "W 0D, R1 8D";
    for (int block = 0; block < c.blocks; ++block)
        expected += ", W 03, R33 04 " + hexText(&eeprom[static_cast<std::size_t>(block) * 32], 32);
    expected += ", W 05";
    EXPECT_EQ(line(), expected);
    // Two blocks give 64: the address, the filled part of the buffer and the untouched rest must
    // all meet at this point.
    const int reached = c.blocks * 32;
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.ok(), c.outcome == ReadResult::Done);
    EXPECT_EQ(result.address, reached);
    EXPECT_TRUE(holdsDevice(eeprom, 0, static_cast<std::size_t>(reached)));
    EXPECT_TRUE(untouched(static_cast<std::size_t>(reached), ViewBufferSize));
    EXPECT_FALSE(progress.visible);

    // The device was left between commands: the next read starts cleanly.
    port->record().clear();
    progress.cancelAfter = -1;
    EXPECT_TRUE(read(mkEeprom).ok());
    // The first 16 characters cover the start, its echo and the beginning of the next write. A
    // block left over from the cancelled run would show up in place of the echo 8D.
    EXPECT_EQ(line().substr(0, 16), "W 0D, R1 8D, W 0");
    EXPECT_TRUE(holdsDevice(eeprom, 0, 128));
}

const ReadCancelCase readCancelCases[] = {
    {"WhileTheWindowFirstDraws", 0, 0, ReadResult::Cancelled},
    {"AfterTheFirstBlock", 1, 2, ReadResult::Cancelled},
    {"AfterAMiddleBlock", 2, 3, ReadResult::Cancelled},
    {"WhileTheLastBlockIsOnItsWay", 3, 4, ReadResult::Done},
};

INSTANTIATE_TEST_SUITE_P(ReadEngine, ReadCancelTest, ::testing::ValuesIn(readCancelCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ReadEngineTest, ReadsAWholeFlashBlockByBlock) {
    insert(AT89C51);
    EXPECT_TRUE(read(mkFlash).ok());
    EXPECT_TRUE(holdsDevice(device->flash(), 0, 4096));
    EXPECT_TRUE(untouched(4096, ViewBufferSize));
    // 4096 bytes are 128 blocks of 32, each with its own request, plus the start and the end.
    EXPECT_EQ(port->record().writeCalls(), 1 + 128 + 1);
    EXPECT_EQ(progress.events.front(), "show Выполняется чтение FLASH 0..4095");
    EXPECT_EQ(progress.position, 4096);
    // One keep-alive per block, the last one included.
    EXPECT_EQ(progress.keepAlives, 128);
}

TEST_F(ReadEngineTest, BadBlockHeaderKeepsTheEarlierBlocks) {
    // Blocks count from 0, so two good blocks come first and the third has cmdNext in place of its
    // header.
    insert(AT90S2313, Faults::badBlock(2, cmdNext));
    const ReadResult result = read(mkEeprom);

    EXPECT_EQ(result.outcome, ReadResult::Failed);
    // A failed run reports the start of the block that failed, which is also the number of good
    // bytes in the buffer.
    EXPECT_EQ(result.address, 64);
    EXPECT_TRUE(holdsDevice(device->eeprom(), 0, 64));
    EXPECT_TRUE(untouched(64, ViewBufferSize));
    EXPECT_EQ(port->record().calls().back(), (PortCall{PortCall::Write, 1, {cmdEnd}}));
    EXPECT_FALSE(progress.visible);
}

TEST_F(ReadEngineTest, ShortFifthBlockFailsAt128) {
    // Four whole blocks come first, so the failure is at 4 * 32 = 128.
    insert(AT89C2051, Faults::shortBlock(4, 20));
    const ReadResult result = read(mkFlash);

    EXPECT_EQ(result.outcome, ReadResult::Failed);
    EXPECT_EQ(result.address, 128);
    EXPECT_TRUE(holdsDevice(device->flash(), 0, 128));
    // The bytes of the short block that did arrive are not copied; a block is taken whole or not
    // at all.
    EXPECT_TRUE(untouched(128, ViewBufferSize));
    const auto& calls = port->record().calls();
    ASSERT_GE(calls.size(), 2u);
    // The last call is the end command, so the short read is the one before it.
    EXPECT_EQ(calls[calls.size() - 2].bytes.size(), 20u);
    EXPECT_EQ(calls.back(), (PortCall{PortCall::Write, 1, {cmdEnd}}));
}

TEST_F(ReadEngineTest, DeviceGoingSilentMidwayIsAFailedBlockNotNoAnswer) {
    // The start is byte 1 and the first block request byte 2; the request for the second block is
    // byte 3 and goes unanswered.
    insert(AT89C2051, Faults::silentFrom(3)); // answers the start and the first block
    const ReadResult result = read(mkFlash);
    EXPECT_EQ(result.outcome, ReadResult::Failed);
    EXPECT_EQ(result.address, 32);
    // The last 17 characters hold the final request, its empty read and the end command. Once the
    // start has been answered, silence counts as a failed block at its address.
    EXPECT_EQ(line().substr(line().size() - 17), "W 03, R33 -, W 05");
}

TEST_F(ReadEngineTest, UnansweredStartIsNoAnswerAndSendsNoEnd) {
    insert(AT89C2051, Faults::silentFrom(1));
    const ReadResult result = read(mkFlash);
    EXPECT_EQ(result.outcome, ReadResult::NoAnswer);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(line(), "W 02, R1 -");
    EXPECT_TRUE(untouched(0, ViewBufferSize));
    // The window was already open when the start went unanswered, so it has to be closed on this
    // path too.
    EXPECT_EQ(progress.events.back(), "hide");
}

TEST_F(ReadEngineTest, StartEchoedWithout0x80FailsThenANormalReadSucceeds) {
    // The echo comes back as 0D instead of 8D. The fault is tied to the first byte the device
    // receives, so the second read on the same device runs undisturbed.
    insert(AT90S2313, Faults::wrongAnswer(1, 0, cmdReadEeprom));
    EXPECT_EQ(read(mkEeprom).outcome, ReadResult::Failed);
    EXPECT_EQ(line(), "W 0D, R1 0D");
    EXPECT_TRUE(untouched(0, ViewBufferSize));
    EXPECT_FALSE(progress.visible);

    port->record().clear();
    const ReadResult again = read(mkEeprom);
    EXPECT_TRUE(again.ok());
    EXPECT_EQ(again.address, 128);
    EXPECT_TRUE(holdsDevice(device->eeprom(), 0, 128));
    EXPECT_EQ(port->record().writeCalls(), 1 + 4 + 1);
}

TEST_F(ReadEngineTest, MemoryOfSize0IsNotReadAtAll) {
    insert(AT89C2051);
    const ReadResult result = read(mkEeprom);

    // The size is checked before anything else happens: no byte is sent and no progress window
    // appears. The message names the chip.
    EXPECT_EQ(result.outcome, ReadResult::NotStarted);
    EXPECT_NE(result.message.find("AT89C2051"), std::string::npos) << result.message;
    EXPECT_TRUE(port->record().calls().empty());
    EXPECT_TRUE(progress.events.empty());
    EXPECT_TRUE(untouched(0, ViewBufferSize));
}

TEST_F(ReadEngineTest, WithoutAPortTheReadFailsWithoutClaimingSilence) {
    // Inserted only to set the current chip in the state; the read is given a null port instead of
    // the one created here.
    insert(AT89C2051);
    EXPECT_EQ(ReadChipMemory(nullptr, state, buffer, mkFlash, progress).outcome,
              ReadResult::Failed);
    EXPECT_FALSE(progress.visible);
}

} // namespace
