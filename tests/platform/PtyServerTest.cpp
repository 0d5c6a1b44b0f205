/*
 * Runs a PtyServer over a small scripted device and talks to it through a real PosixSerialPort on
 * the server's pseudo-terminal. Bytes written to the port end up in EchoDevice::receive, which
 * queues answers as ready or late, and the server collects them through the take methods and sends
 * them back. The tests check content, order, timing, tracing, hang-up and restart. A test first
 * starts the server and then opens the port, because the device path is asked of the opened
 * server.
 */
#include "PtyServer.h"
#include "TempPath.h"
#include "platform/PosixSerialPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr uint8_t LateTrigger = 0x33;  // echoed at once, then 0xAA late
constexpr uint8_t BlockTrigger = 0x02; // answered with a 33-byte block
constexpr uint8_t HangUpTrigger = 0x7F;

// Answers every byte with its echo; a few bytes trigger the other behaviours a line has.
class EchoDevice : public ByteDevice {
public:
    void receive(uint8_t byte) override {
        // A hang-up byte gets no echo, so a read that follows it can end only by failure or
        // time-out.
        if (byte == HangUpTrigger) {
            m_hungUp = true;
            return;
        }
        // The echo is the byte with its top bit flipped: 0x09 comes back as 0x89 and 0x33 as 0xB3.
        // An answer can therefore never be mistaken for the byte that was sent.
        m_ready.push_back(byte ^ 0x80);
        if (byte == LateTrigger)
            m_late.push_back(0xAA);
        // These 32 bytes follow the echo 0x82 already queued, which makes the block of 33.
        if (byte == BlockTrigger)
            m_ready.insert(m_ready.end(), 32, 0x5A);
    }
    // The exchange leaves the queue empty, so no answer is handed over twice.
    Bytes takeReady() override { return std::exchange(m_ready, {}); }
    Bytes takeLate() override { return std::exchange(m_late, {}); }
    bool hungUp() const override { return m_hungUp; }

private:
    Bytes m_ready;
    Bytes m_late;
    bool m_hungUp = false;
};

class PtyServerTest : public ::testing::Test {
protected:
    void startServer(PtyServerOptions options = {}) {
        server = std::make_unique<PtyServer>(device, options);
        ASSERT_TRUE(server->open()) << server->error();
        server->start();
    }

    std::unique_ptr<PosixSerialPort>
    openPort(int timeoutMs = PosixSerialPort::DefaultReadTimeoutMs) {
        PosixSerialPort::OpenResult opened = PosixSerialPort::open(server->devicePath(), timeoutMs);
        // EXPECT rather than ASSERT, since ASSERT can only be used in a function returning void.
        // On failure the caller gets null and has to check for it.
        EXPECT_NE(opened.port, nullptr) << opened.error;
        if (opened.port) {
            EXPECT_TRUE(opened.port->configure());
        }
        return std::move(opened.port);
    }

    // Sends everything, then makes one read of up to answerLength bytes. A result shorter than
    // that means the rest missed the port's time-out; a failed read gives an empty result.
    static Bytes exchange(SerialPort& port, Bytes out, int answerLength) {
        EXPECT_EQ(port.write(out.data(), static_cast<int>(out.size())),
                  static_cast<int>(out.size()));
        Bytes in(static_cast<std::size_t>(answerLength));
        int got = port.read(in.data(), answerLength);
        in.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
        return in;
    }

    // Declared before the server, so it is destroyed after the server that works on it.
    EchoDevice device;
    std::unique_ptr<PtyServer> server;
};

TEST_F(PtyServerTest, BytesRoundTrip) {
    startServer();
    auto port = openPort();
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(exchange(*port, {0x09}, 1), Bytes({0x89}));
    EXPECT_EQ(exchange(*port, {0x0A, 0x01}, 2), Bytes({0x8A, 0x81}));
    Bytes block = exchange(*port, {BlockTrigger}, 33);
    ASSERT_EQ(block.size(), 33u);
    EXPECT_EQ(block[0], 0x82);
    EXPECT_EQ(block[32], 0x5A);
}

TEST_F(PtyServerTest, PortCanBeClosedAndOpenedAgain) {
    startServer();
    // The program probes each port (open, close) and then opens it for good.
    for (int round = 0; round < 3; ++round) {
        // The port lives for one round only, so it is closed before the next round opens the same
        // device.
        auto port = openPort();
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(exchange(*port, {0x0E}, 1), Bytes({0x8E})) << "round " << round;
    }
}

TEST_F(PtyServerTest, LateBytesComeAfterTheReadTimeOutAndBeforeLaterAnswers) {
    PtyServerOptions options;
    // The first read gives up after 300 ms with the echo alone. The late byte is due about 150 ms
    // after that, well inside the second read's own 300 ms. The echo of 0x09 is ready sooner but
    // has to queue behind it.
    options.lateDelayMs = 450;
    startServer(options);
    auto port = openPort(300);
    ASSERT_NE(port, nullptr);

    // The echo comes at once; the late byte misses the read.
    EXPECT_EQ(exchange(*port, {LateTrigger}, 2), Bytes({0xB3}));
    // It is the first thing the next exchange gets, ahead of that exchange's own answer.
    EXPECT_EQ(exchange(*port, {0x09}, 2), Bytes({0xAA, 0x89}));
}

TEST_F(PtyServerTest, DeviceHangUpFailsThePortAndEndsTheServer) {
    startServer();
    // The long time-out separates the two outcomes: a read that noticed the hang-up returns far
    // sooner than 10 s, one that missed it does not.
    auto port = openPort(10000);
    ASSERT_NE(port, nullptr);
    uint8_t byte = HangUpTrigger;
    ASSERT_EQ(port->write(&byte, 1), 1);

    auto start = Clock::now();
    EXPECT_EQ(port->read(&byte, 1), -1);
    EXPECT_EQ(port->write(&byte, 1), -1);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5)); // failed, did not wait out 10 s
}

TEST_F(PtyServerTest, TraceHasOneLinePerByte) {
    const std::string traceFile = UniqueTempPath("tarnix_pty_trace");
    PtyServerOptions options;
    options.traceFile = traceFile;
    startServer(options);
    {
        auto port = openPort();
        ASSERT_NE(port, nullptr);
        // One byte per exchange, each waiting for its answer, fixes the order of the trace lines.
        // Sending both bytes together could put two "in" lines next to each other.
        EXPECT_EQ(exchange(*port, {0x0A}, 1), Bytes({0x8A}));
        EXPECT_EQ(exchange(*port, {0x01}, 1), Bytes({0x81}));
    }
    // The server is stopped before the file is read, so that the trace is complete.
    server->stop();

    std::ifstream file(traceFile);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "in 0A\nout 8A\nin 01\nout 81\n");
    std::remove(traceFile.c_str());
}

TEST_F(PtyServerTest, PacedLineTakesTheTimeOfItsBytes) {
    PtyServerOptions options;
    options.pace = true;
    startServer(options);
    auto port = openPort();
    ASSERT_NE(port, nullptr);

    auto start = Clock::now();
    EXPECT_EQ(exchange(*port, {BlockTrigger}, 33).size(), 33u);
    // One byte out, then 33 in, one after the other on a 19200 baud line.
    EXPECT_GE(Clock::now() - start, std::chrono::nanoseconds(34 * PtyServer::ByteNs));
}

// Each answer waits out the adapter's latency, so every exchange costs it once.
TEST_F(PtyServerTest, LatencyHoldsEveryAnswer) {
    PtyServerOptions options;
    options.latencyMs = 15;
    startServer(options);
    auto port = openPort();
    ASSERT_NE(port, nullptr);

    auto start = Clock::now();
    EXPECT_EQ(exchange(*port, {0x09}, 1), Bytes({0x89}));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(15));
    EXPECT_EQ(exchange(*port, {0x0A}, 1), Bytes({0x8A}));
    EXPECT_EQ(exchange(*port, {BlockTrigger}, 33).size(), 33u);
    // The clock runs from before the first exchange, so three held answers add up to at least 45
    // ms. The 33-byte block counts as one answer here.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(3 * 15));
}

TEST_F(PtyServerTest, PacedLatencyComesOnTopOfTheLineTime) {
    PtyServerOptions options;
    options.pace = true;
    options.latencyMs = 10;
    startServer(options);
    auto port = openPort();
    ASSERT_NE(port, nullptr);

    auto start = Clock::now();
    EXPECT_EQ(exchange(*port, {BlockTrigger}, 33).size(), 33u);
    EXPECT_GE(Clock::now() - start,
              std::chrono::milliseconds(10) + std::chrono::nanoseconds(34 * PtyServer::ByteNs));
}

// The late answer still comes after the read time-out and ahead of later answers.
TEST_F(PtyServerTest, LatencyKeepsLateBytesInOrder) {
    PtyServerOptions options;
    // The late byte is due after the first read's 100 ms and before the second read ends at about
    // 200 ms. The added latency of 10 ms still fits in that window.
    options.lateDelayMs = 150;
    options.latencyMs = 10;
    startServer(options);
    auto port = openPort(100);
    ASSERT_NE(port, nullptr);

    EXPECT_EQ(exchange(*port, {LateTrigger}, 2), Bytes({0xB3}));
    EXPECT_EQ(exchange(*port, {0x09}, 2), Bytes({0xAA, 0x89}));
}

TEST_F(PtyServerTest, ServesAgainAfterAStop) {
    startServer();
    server->stop();
    // There is no second open(): the pseudo-terminal made by startServer() has to survive the stop
    // and serve the port opened next.
    server->start();
    auto port = openPort();
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(exchange(*port, {0x09}, 1), Bytes({0x89}));
}

TEST_F(PtyServerTest, StopsWhileThePortIsOpen) {
    startServer();
    auto port = openPort();
    ASSERT_NE(port, nullptr);
    // The completed exchange shows that the server was really serving this port before it is
    // stopped.
    EXPECT_EQ(exchange(*port, {0x01}, 1), Bytes({0x81}));
    server->stop();
    server.reset(); // closes the line under the open port
    uint8_t byte = 0;
    EXPECT_EQ(port->read(&byte, 1), -1);
}

} // namespace
