// The program's identification against the simulator as tarnix-sim serves it: the device
// model on a pseudo-terminal, reached through the POSIX serial port.

#include "DeviceModel.h"
#include "PtyServer.h"
#include "chip/ChipTable.h"
#include "chip/ProgramState.h"
#include "link/Protocol.h"
#include "platform/PosixSerialPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;

class PtyIdentify : public ::testing::Test {
protected:
    void serve(DeviceConfig config, int readTimeoutMs = PosixSerialPort::DefaultReadTimeoutMs) {
        device = std::make_unique<DeviceModel>(std::move(config));
        server = std::make_unique<PtyServer>(*device);
        ASSERT_TRUE(server->open()) << server->error();
        server->start();
        PosixSerialPort::OpenResult opened =
            PosixSerialPort::open(server->devicePath(), readTimeoutMs);
        ASSERT_NE(opened.port, nullptr) << opened.error;
        port = std::move(opened.port);
        port->configure();
    }

    std::unique_ptr<DeviceModel> device;
    std::unique_ptr<PtyServer> server;
    std::unique_ptr<PosixSerialPort> port;
    ProgramState state;
};

TEST_F(PtyIdentify, EveryCatalogueChipIsRecognised) {
    // One line for all chips, as the user would swap chips in the socket between commands.
    for (int row = 0; row < ChipCount; ++row) {
        DeviceConfig config;
        config.chip = row;
        port.reset();
        server.reset();
        serve(config);
        IdBuffer id{};
        ASSERT_TRUE(ReadSignature(port.get(), id)) << ChipTable[row].Name;
        EXPECT_EQ(id[0], 1);
        EXPECT_EQ(MatchSignature(id), row) << ChipTable[row].Name;
    }
}

TEST_F(PtyIdentify, SilentDeviceCostsOneReadTimeOut) {
    DeviceConfig config;
    config.faults.silentFrom = 1;
    serve(config);

    IdBuffer id{0xEE, 0xEE, 0xEE, 0xEE};
    auto start = Clock::now();
    const LinkStatus read = ReadSignature(port.get(), id);
    auto elapsed = Clock::now() - start;
    EXPECT_FALSE(read);
    EXPECT_TRUE(read.noAnswer());
    EXPECT_EQ(id, (IdBuffer{0xEE, 0xEE, 0xEE, 0xEE}));
    EXPECT_GE(elapsed, std::chrono::milliseconds(PosixSerialPort::DefaultReadTimeoutMs));
    EXPECT_LT(elapsed, std::chrono::milliseconds(1800)); // one time-out, not one per byte

    server->stop();
    EXPECT_EQ(device->receivedCount(), 1u); // only cmdReadAdapter went out
}

// Answers every byte with 0 to 5 bytes of noise.
class NoiseDevice : public ByteDevice {
public:
    void receive(uint8_t) override {
        ++received;
        std::uniform_int_distribution<int> length(0, 5), value(0, 255);
        for (int n = length(m_random); n > 0; --n)
            m_ready.push_back(static_cast<uint8_t>(value(m_random)));
    }
    std::vector<uint8_t> takeReady() override { return std::exchange(m_ready, {}); }
    std::vector<uint8_t> takeLate() override { return {}; }
    bool hungUp() const override { return false; }

    int received = 0;

private:
    std::mt19937 m_random{20240611};
    std::vector<uint8_t> m_ready;
};

TEST(PtyNoise, TransactionsFailCleanly) {
    NoiseDevice noise;
    PtyServer server(noise);
    ASSERT_TRUE(server.open()) << server.error();
    server.start();
    PosixSerialPort::OpenResult opened = PosixSerialPort::open(server.devicePath(), 20);
    ASSERT_NE(opened.port, nullptr);
    opened.port->configure();

    ProgramState state;
    state.ProgVoltage = 12;
    state.LockMask = 7;
    IdBuffer id{};
    uint8_t lockFuse = 0;
    for (int round = 0; round < 8; ++round) {
        ReadSignature(opened.port.get(), id);
        ReadLockFuse(opened.port.get(), lockFuse);
        SetChipType(opened.port.get(), round % ChipCount);
        EraseChip(opened.port.get(), state.ProgVoltage);
        WriteLockBits(opened.port.get(), state.ProgVoltage, state.LockMask, round % 2 == 0);
        WriteFuse(opened.port.get(), state.FuseByte);
    }
    server.stop();
    // Reaching here without a crash or a hang is the point; the line was really used.
    EXPECT_GT(noise.received, 8);
}

} // namespace
