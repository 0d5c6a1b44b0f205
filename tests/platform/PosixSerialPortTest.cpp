#include "platform/PosixSerialPort.h"
#include "TestPty.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/time.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

constexpr int ShortTimeoutMs = 50;

long long millisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class PosixSerialPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        port = openPort(ShortTimeoutMs);
        ASSERT_NE(port, nullptr);
        ASSERT_TRUE(port->configure());
    }

    std::unique_ptr<PosixSerialPort> openPort(int timeoutMs) {
        PosixSerialPort::OpenResult result = PosixSerialPort::open(pty.slavePath(), timeoutMs);
        EXPECT_EQ(result.error, 0);
        return std::move(result.port);
    }

    Bytes readFromPort(int count) {
        Bytes bytes(static_cast<std::size_t>(count) + 1, 0xEE);
        int got = port->read(bytes.data(), count);
        bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
        return bytes;
    }

    TestPty pty;
    std::unique_ptr<PosixSerialPort> port;
};

struct ReadCase {
    const char* name;
    Bytes sent;
    int asked;
    Bytes expected;
};

class PosixSerialPortReadTest : public PosixSerialPortTest,
                                public ::testing::WithParamInterface<ReadCase> {};

TEST_P(PosixSerialPortReadTest, ReturnsWhatArrivedByTheDeadline) {
    const ReadCase& c = GetParam();
    pty.send(c.sent);
    auto start = Clock::now();
    EXPECT_EQ(readFromPort(c.asked), c.expected);
    if (c.expected.size() < static_cast<std::size_t>(c.asked)) {
        EXPECT_GE(millisecondsSince(start), ShortTimeoutMs); // waited for the rest
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PosixSerialPortReadTest,
    ::testing::Values(ReadCase{"Full", {0x89, 0x01}, 2, {0x89, 0x01}},
                      ReadCase{"FullBlock", Bytes(33, 0x04), 33, Bytes(33, 0x04)},
                      ReadCase{"Short", {0x81, 0x1E}, 4, {0x81, 0x1E}},
                      ReadCase{"Nothing", {}, 1, {}},
                      // Bytes beyond the request stay queued for the next read.
                      ReadCase{"MoreThanAsked", {0x8A, 0x81}, 1, {0x8A}},
                      // Bytes a terminal would translate or swallow arrive as they were sent.
                      ReadCase{"RawBytes",
                               {0x0D, 0x0A, 0x11, 0x13, 0x03, 0x7F, 0x00, 0xFF},
                               8,
                               {0x0D, 0x0A, 0x11, 0x13, 0x03, 0x7F, 0x00, 0xFF}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PosixSerialPortTest, UnreadBytesStayForTheNextRead) {
    pty.send({0x8A, 0x81, 0x05});
    EXPECT_EQ(readFromPort(1), Bytes({0x8A}));
    EXPECT_EQ(readFromPort(4), Bytes({0x81, 0x05}));
}

TEST_F(PosixSerialPortTest, DiscardDropsWhatWaitsAndKeepsWhatComesAfter) {
    pty.send({0x8A, 0x81, 0x05});
    EXPECT_EQ(readFromPort(1), Bytes({0x8A}));
    EXPECT_TRUE(port->discardInput());
    pty.send({0x89});
    EXPECT_EQ(readFromPort(2), Bytes({0x89}));
}

TEST_F(PosixSerialPortTest, WrittenBytesReachTheLineUnchanged) {
    const Bytes bytes{0x09, 0x0A, 0x0D, 0x11, 0x13, 0x00, 0xFF};
    EXPECT_EQ(port->write(bytes.data(), static_cast<int>(bytes.size())),
              static_cast<int>(bytes.size()));
    EXPECT_EQ(pty.receive(bytes.size()), bytes);
}

// A port left with flow control on and CLOCAL off, as a USB adapter or another program may
// leave it: the configuration turns both kinds of flow control off and CLOCAL on, sets the
// line, and keeps what is the device's own (HUPCL here).
TEST_F(PosixSerialPortTest, ConfigureTurnsFlowControlOffAndKeepsTheRest) {
    termios before{};
    ASSERT_EQ(tcgetattr(port->descriptor(), &before), 0);
    before.c_cflag |= CRTSCTS | PARENB | CSTOPB | HUPCL;
    before.c_cflag &= ~static_cast<tcflag_t>(CLOCAL | CREAD);
    before.c_iflag |= IXON | IXOFF | IXANY;
    cfsetispeed(&before, B9600);
    cfsetospeed(&before, B9600);
    ASSERT_EQ(tcsetattr(port->descriptor(), TCSANOW, &before), 0);
    termios wrong{};
    ASSERT_EQ(tcgetattr(port->descriptor(), &wrong), 0);
    ASSERT_EQ(wrong.c_iflag & (IXON | IXOFF), static_cast<tcflag_t>(IXON | IXOFF));
    ASSERT_EQ(wrong.c_cflag & CLOCAL, 0u);

    ASSERT_TRUE(port->configure());

    termios after{};
    ASSERT_EQ(tcgetattr(port->descriptor(), &after), 0);
    EXPECT_EQ(cfgetispeed(&after), static_cast<speed_t>(B19200));
    EXPECT_EQ(cfgetospeed(&after), static_cast<speed_t>(B19200));
    EXPECT_EQ(after.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(after.c_cflag & (PARENB | CSTOPB), 0u);
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(after.c_iflag & (IXON | IXOFF | IXANY | ICRNL), 0u);
    EXPECT_EQ(after.c_oflag & OPOST, 0u);
    EXPECT_EQ(after.c_cflag & (CLOCAL | CREAD | CRTSCTS | HUPCL),
              static_cast<tcflag_t>(CLOCAL | CREAD | HUPCL));

    // Bytes pass both ways, XON and XOFF among them.
    pty.send({0x11, 0x13, 0x41});
    EXPECT_EQ(readFromPort(3), (Bytes{0x11, 0x13, 0x41}));
    const Bytes out{0x13, 0x11};
    ASSERT_EQ(port->write(out.data(), 2), 2);
    EXPECT_EQ(pty.receive(2), out);
}

// A pseudo-terminal has no low-latency setting: the open goes on without it (SetUp opened and
// configured the port).
TEST_F(PosixSerialPortTest, PortWithoutLowLatencyModeStillOpens) {
    EXPECT_FALSE(port->lowLatency());
}

TEST_F(PosixSerialPortTest, SecondOpenerIsRefusedUntilTheFirstCloses) {
    PosixSerialPort::OpenResult second = PosixSerialPort::open(pty.slavePath());
    EXPECT_EQ(second.port, nullptr);
    EXPECT_EQ(second.error, EBUSY);

    port.reset();
    PosixSerialPort::OpenResult third = PosixSerialPort::open(pty.slavePath());
    EXPECT_NE(third.port, nullptr);
}

#ifdef TIOCGEXCL
TEST_F(PosixSerialPortTest, ExclusiveFlagIsReleasedOnClose) {
    // A pty server keeps its own descriptor on the line, so the terminal outlives our close;
    // a flag left set would lock every later non-root opener out (root is never refused).
    // A copy of the port's own descriptor, since a non-root open would itself be refused.
    int held = dup(port->descriptor());
    ASSERT_GE(held, 0);
    int exclusive = 0;
    ASSERT_EQ(ioctl(held, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);

    port.reset();
    ASSERT_EQ(ioctl(held, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0);
    ::close(held);
}
#endif

TEST(PosixSerialPortOpen, MissingDeviceAndNonTerminalAreRefused) {
    EXPECT_EQ(PosixSerialPort::open("/nonexistent/tarnix-port").error, ENOENT);
    EXPECT_EQ(PosixSerialPort::open("/dev/null").error, ENOTTY);
}

TEST_F(PosixSerialPortTest, HangUpFailsReadAndWriteAtOnce) {
    port.reset();
    port = openPort(10000);
    ASSERT_NE(port, nullptr);
    pty.closeMaster();

    auto start = Clock::now();
    uint8_t byte = 0x09;
    EXPECT_EQ(port->read(&byte, 1), -1);
    EXPECT_EQ(port->read(&byte, 1), -1); // again: the line stays dead, the call stays short
    EXPECT_EQ(port->write(&byte, 1), -1);
    // The port's time-out is long; failing well before it shows no call waited or spun.
    EXPECT_LT(millisecondsSince(start), 5000);
}

TEST_F(PosixSerialPortTest, HangUpAfterPartOfTheAnswerFailsTheRead) {
    pty.send({0x89});
    pty.closeMaster();
    uint8_t bytes[2];
    EXPECT_EQ(port->read(bytes, 2), -1);
}

TEST_F(PosixSerialPortTest, WriteToAStuckLineGivesUpAfterItsBound) {
    // Output suspended, as a line held by flow control would be.
    ASSERT_EQ(tcflow(port->descriptor(), TCOOFF), 0);

    auto start = Clock::now();
    uint8_t byte = 0x09;
    EXPECT_EQ(port->write(&byte, 1), 0);
    long long elapsed = millisecondsSince(start);
    EXPECT_GE(elapsed, PosixSerialPort::WritePerByteMs + PosixSerialPort::WriteExtraMs);
    EXPECT_LT(elapsed, 5000);
}

void ignoreAlarm(int) {}

TEST_F(PosixSerialPortTest, SignalsDoNotEndAReadEarly) {
    struct sigaction action {};
    action.sa_handler = ignoreAlarm; // no SA_RESTART: every alarm interrupts poll()
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGALRM, &action, &previous), 0);
    itimerval storm{{0, 2000}, {0, 2000}};
    ASSERT_EQ(setitimer(ITIMER_REAL, &storm, nullptr), 0);

    pty.send({0x8E});
    auto start = Clock::now();
    Bytes got = readFromPort(2);
    long long elapsed = millisecondsSince(start);

    itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &previous, nullptr);

    EXPECT_EQ(got, Bytes({0x8E}));
    EXPECT_GE(elapsed, ShortTimeoutMs);
}

} // namespace
