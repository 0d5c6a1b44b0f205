// The program's byte log against the simulator's own trace, on a pseudo-terminal: both
// sides must have seen the same bytes in each direction.

#include "DeviceModel.h"
#include "PtyServer.h"
#include "TempPath.h"
#include "link/Protocol.h"
#include "link/ReadChipMemory.h"
#include "platform/PosixSerialPort.h"
#include "platform/TracingPort.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

constexpr int AT89C2051 = 4;

std::string fileText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(PtyByteLog, ByteLogOfAReadEqualsTheSimulatorsTrace) {
    const std::string tracePath = UniqueTempPath("tarnix_pty_sim_trace");
    const std::string logPath = UniqueTempPath("tarnix_pty_byte_log");

    DeviceConfig config;
    config.chip = AT89C2051;
    for (int i = 0; i < 2048; ++i)
        config.flash.push_back(static_cast<uint8_t>(i * 5 + 1));
    DeviceModel device(config);
    PtyServerOptions options;
    options.traceFile = tracePath;
    PtyServer server(device, options);
    ASSERT_TRUE(server.open()) << server.error();
    server.start();

    ByteLog log;
    ASSERT_TRUE(log.open(logPath)) << log.error();
    PosixSerialPort::OpenResult opened = PosixSerialPort::open(server.devicePath());
    ASSERT_NE(opened.port, nullptr) << opened.error;
    TracingPort port(std::move(opened.port), log);
    port.configure();

    ProgramState state;
    state.CurrentChip = AT89C2051;
    std::vector<uint8_t> buffer(32769, 0xFF);
    NullProgress progress;
    ASSERT_TRUE(ReadChipMemory(&port, state, buffer, mkFlash, progress).ok());
    // An answered command after the read's closing cmdEnd: once it is back, the simulator
    // has taken in and traced everything before it.
    IdBuffer id{};
    ASSERT_TRUE(ReadSignature(&port, id));
    server.stop();
    log.close();

    const LineBytes logged = ParseLineBytes(fileText(logPath));
    const LineBytes traced = ParseLineBytes(fileText(tracePath));
    std::remove(logPath.c_str());
    std::remove(tracePath.c_str());
    ASSERT_TRUE(logged.ok()) << logged.error;
    ASSERT_TRUE(traced.ok()) << traced.error;
    EXPECT_EQ(logged.sent.size(), 1u + 64 + 1 + 2);
    EXPECT_EQ(logged.received.size(), 1u + 64 * 33 + 2 + 4);
    EXPECT_EQ(logged.sent, traced.sent);
    EXPECT_EQ(logged.received, traced.received);
}

} // namespace
