/*
 * Runs reads and a write against a simulated programmer and checks that the byte log on disk
 * matches the simulator's own record. Each call goes through the tracing port into the simulated
 * port it owns, and the tests compare the two resulting texts. A test must call insert() before it
 * runs an engine, because the port does not exist until then.
 */
#include "DeviceModel.h"
#include "Faults.h"
#include "SimPort.h"
#include "TempPath.h"
#include "TranscriptText.h"
#include "link/ReadChipMemory.h"
#include "link/WriteChipMemory.h"
#include "platform/TracingPort.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int AT90S2313 = 7;

// The engines through a tracing port on the in-process simulator: the log holds exactly
// the calls the simulated port saw.
class ByteLogReadTest : public ::testing::Test {
protected:
    void insert(DeviceFaults faults = {}) {
        DeviceConfig config;
        config.chip = AT90S2313;
        config.faults = faults;
        // The cast keeps the low byte, so cell 100 holds 300 - 256 = 44; no two of the 128 cells
        // are equal.
        for (int i = 0; i < 128; ++i)
            config.eeprom.push_back(static_cast<uint8_t>(i * 3));
        device = std::make_unique<DeviceModel>(config);
        auto owned = std::make_unique<SimPort>(*device);
        // Taken before ownership moves into the tracing port, so the pointer is valid only while
        // port lives.
        sim = owned.get();
        ASSERT_TRUE(log.open(path)) << log.error();
        port = std::make_unique<TracingPort>(std::move(owned), log);
        state.CurrentChip = AT90S2313;
    }
    void TearDown() override { std::remove(path.c_str()); }

    const std::string path = UniqueTempPath("tarnix_engine_byte_log");
    std::unique_ptr<DeviceModel> device;
    SimPort* sim = nullptr;
    ByteLog log;
    std::unique_ptr<TracingPort> port;
    ProgramState state;
    NullProgress progress;
    std::vector<uint8_t> buffer = std::vector<uint8_t>(32769, 0xFF);
};

TEST_F(ByteLogReadTest, ReadLogsTheCallsTheLineRecordHas) {
    insert();
    ASSERT_TRUE(ReadChipMemory(port.get(), state, buffer, mkEeprom, progress).ok());
    // 128 bytes are four blocks of 32: one start command, four block requests, one end command.
    EXPECT_EQ(sim->record().writeCalls(), 1 + 4 + 1);
    EXPECT_EQ(loggedCalls(path), sim->record().text());
}

TEST_F(ByteLogReadTest, FailedBlockIsLoggedAsItHappened) {
    // Blocks count from 0, so the second one stops after 5 of its 33 bytes.
    insert(Faults::shortBlock(1, 5));
    EXPECT_EQ(ReadChipMemory(port.get(), state, buffer, mkEeprom, progress).outcome,
              ReadResult::Failed);
    EXPECT_EQ(loggedCalls(path), sim->record().text());
}

TEST_F(ByteLogReadTest, ProgrammingLogsTheCallsTheLineRecordHas) {
    insert();
    std::fill(buffer.begin(), buffer.begin() + 3, 0x00);
    ASSERT_TRUE(WriteChipMemory(port.get(), state, buffer, mkEeprom, progress));
    EXPECT_EQ(loggedCalls(path), sim->record().text());
}

} // namespace
