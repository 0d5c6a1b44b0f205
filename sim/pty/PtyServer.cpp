#include "PtyServer.h"

#include "platform/SystemReason.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

bool setFlags(int fd) {
    int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 &&
           fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

bool makeRaw(int fd) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0)
        return false;
    cfmakeraw(&tio);
    cfsetispeed(&tio, B19200);
    cfsetospeed(&tio, B19200);
    return tcsetattr(fd, TCSANOW, &tio) == 0;
}

void closeFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

PtyServer::PtyServer(ByteDevice& device, PtyServerOptions options)
    : m_device(device), m_options(std::move(options)) {}

PtyServer::~PtyServer() {
    stop();
    closeLine();
    closeFd(m_wake[0]);
    closeFd(m_wake[1]);
    if (m_trace)
        std::fclose(m_trace);
}

bool PtyServer::open() {
    auto fail = [this](const char* step) {
        m_error = std::string(step) + ": " + SystemReason(errno);
        closeLine();
        return false;
    };
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return fail("posix_openpt");
    const char* name = nullptr;
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0 || (name = ptsname(m_master)) == nullptr)
        return fail("pseudo-terminal setup");
    m_devicePath = name;
    if (!setFlags(m_master) || !makeRaw(m_master))
        return fail("pseudo-terminal settings");

    // Our own hold on the slave side: without it the master reads EIO (and polls as hung
    // up) whenever the PC has its port closed, e.g. between the start-up probe and the open.
    // Raw from the start, so nothing is echoed back before the PC configures its port.
    m_slave = ::open(m_devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_slave < 0)
        return fail(m_devicePath.c_str());
    if (!makeRaw(m_slave))
        return fail("slave settings");

    if (pipe(m_wake) != 0 || !setFlags(m_wake[0]) || !setFlags(m_wake[1]))
        return fail("pipe");

    if (!m_options.traceFile.empty()) {
        m_trace = std::fopen(m_options.traceFile.c_str(), "w");
        if (!m_trace)
            return fail(m_options.traceFile.c_str());
    }
    return true;
}

void PtyServer::start() {
    // A stop request left from an earlier run would end this one at once.
    char drain[16];
    while (m_wake[0] >= 0 && ::read(m_wake[0], drain, sizeof drain) > 0) {
    }
    m_stop = false;
    m_thread = std::thread([this] { run(); });
}

void PtyServer::stop() {
    m_stop = true;
    if (m_wake[1] >= 0) {
        char byte = 1;
        [[maybe_unused]] ssize_t ignored = ::write(m_wake[1], &byte, 1);
    }
    if (m_thread.joinable())
        m_thread.join();
}

bool PtyServer::run() {
    if (m_master < 0) {
        m_error = "the pseudo-terminal is not open";
        return false;
    }
    // Paced bytes are due at exact times; the default 50 us of timer slack per wait would
    // add up over the four waits of every programmed byte.
    if (m_options.pace)
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    while (!m_stop) {
        long long now = monotonicNs();
        deliverToDevice(now);
        if (m_device.hungUp()) {
            closeLine();
            return true;
        }
        if (!sendToPc(now))
            return false;

        pollfd fds[2] = {{m_master, static_cast<short>(POLLIN | (m_pcBlocked ? POLLOUT : 0)), 0},
                         {m_wake[0], POLLIN, 0}};
        timespec timeout{};
        timespec* wait = nullptr;
        long long due = nextDue();
        if (due >= 0) {
            long long left = std::max(0LL, due - monotonicNs());
            timeout.tv_sec = static_cast<time_t>(left / 1000000000LL);
            timeout.tv_nsec = static_cast<long>(left % 1000000000LL);
            wait = &timeout;
        }
        int rc = ppoll(fds, 2, wait, nullptr);
        if (rc < 0) {
            if (errno == EINTR)
                continue;
            m_error = std::string("poll: ") + SystemReason(errno);
            return false;
        }
        if (fds[1].revents)
            break;
        if (fds[0].revents & POLLOUT)
            m_pcBlocked = false;
        if (fds[0].revents & POLLIN) {
            takeFromPc(monotonicNs());
        } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
            m_error = "the pseudo-terminal hung up";
            return false;
        }
    }
    return true;
}

void PtyServer::takeFromPc(long long now) {
    uint8_t buffer[256];
    ssize_t n = ::read(m_master, buffer, sizeof buffer);
    if (n <= 0)
        return; // EAGAIN or EINTR; the next poll tells
    for (ssize_t i = 0; i < n && !m_device.hungUp(); ++i) {
        if (m_options.pace) {
            // The byte is through once its stop bit is; bytes written together queue up.
            m_lastToDevice = std::max(now, m_lastToDevice) + ByteNs;
            m_toDevice.push_back({buffer[i], m_lastToDevice});
        } else {
            trace("in", &buffer[i], 1);
            m_device.receive(buffer[i]);
            collectAnswers(now);
        }
    }
}

void PtyServer::deliverToDevice(long long now) {
    while (!m_toDevice.empty() && m_toDevice.front().due <= now && !m_device.hungUp()) {
        Pending byte = m_toDevice.front();
        m_toDevice.pop_front();
        trace("in", &byte.byte, 1);
        m_device.receive(byte.byte);
        collectAnswers(byte.due);
    }
}

void PtyServer::collectAnswers(long long now) {
    // One line: a late answer holds back everything the device says after it.
    auto queue = [this](uint8_t byte, long long from) {
        long long start = std::max(from, m_lastToPc);
        m_lastToPc = m_options.pace ? start + ByteNs : start;
        m_toPc.push_back({byte, m_lastToPc});
    };
    const long long from = now + m_options.latencyMs * 1000000LL;
    for (uint8_t byte : m_device.takeReady())
        queue(byte, from);
    const long long lateFrom = from + m_options.lateDelayMs * 1000000LL;
    for (uint8_t byte : m_device.takeLate())
        queue(byte, lateFrom);
}

bool PtyServer::sendToPc(long long now) {
    if (m_pcBlocked || m_toPc.empty() || m_toPc.front().due > now)
        return true;
    uint8_t buffer[512];
    std::size_t count = 0;
    while (count < m_toPc.size() && count < sizeof buffer && m_toPc[count].due <= now) {
        buffer[count] = m_toPc[count].byte;
        ++count;
    }
    ssize_t n = ::write(m_master, buffer, count);
    if (n < 0) {
        if (errno == EAGAIN)
            m_pcBlocked = true;
        else if (errno != EINTR) {
            m_error = std::string("write: ") + SystemReason(errno);
            return false;
        }
        return true;
    }
    trace("out", buffer, static_cast<std::size_t>(n));
    m_toPc.erase(m_toPc.begin(), m_toPc.begin() + n);
    if (static_cast<std::size_t>(n) < count)
        m_pcBlocked = true; // the PC's input queue is full; wait until it reads
    return true;
}

long long PtyServer::nextDue() const {
    long long due = -1;
    if (!m_toDevice.empty())
        due = m_toDevice.front().due;
    if (!m_pcBlocked && !m_toPc.empty() && (due < 0 || m_toPc.front().due < due))
        due = m_toPc.front().due;
    return due;
}

void PtyServer::trace(const char* direction, const uint8_t* bytes, std::size_t count) {
    if (!m_trace || count == 0)
        return;
    for (std::size_t i = 0; i < count; ++i)
        std::fprintf(m_trace, "%s %02X\n", direction, bytes[i]);
    std::fflush(m_trace);
}

void PtyServer::closeLine() {
    // Closing the master hangs up every open slave descriptor: the PC's port fails.
    closeFd(m_master);
    closeFd(m_slave);
    m_toDevice.clear();
    m_toPc.clear();
}
