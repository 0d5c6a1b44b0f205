#include "platform/PosixSerialPort.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/serial.h>
#endif

namespace {

long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

constexpr long long NsPerMs = 1000000LL;

} // namespace

PosixSerialPort::OpenResult PosixSerialPort::open(const std::string& path, int readTimeoutMs) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return {nullptr, errno};

    auto fail = [fd](int error) {
        ::close(fd);
        return OpenResult{nullptr, error};
    };
    if (!isatty(fd))
        return fail(ENOTTY);
    // The lock first: TIOCEXCL set on a port someone else holds would outlive our close.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        return fail(errno == EWOULDBLOCK ? EBUSY : errno);
    if (ioctl(fd, TIOCEXCL) != 0)
        return fail(errno);
    std::unique_ptr<PosixSerialPort> port(new PosixSerialPort(fd, readTimeoutMs));
    port->m_lowLatency = port->requestLowLatency();
    return {std::move(port), 0};
}

PosixSerialPort::PosixSerialPort(int fd, int readTimeoutMs)
    : m_fd(fd), m_readTimeoutMs(readTimeoutMs) {}

bool PosixSerialPort::requestLowLatency() {
#if defined(__linux__) && defined(TIOCGSERIAL) && defined(ASYNC_LOW_LATENCY)
    serial_struct serial{};
    if (ioctl(m_fd, TIOCGSERIAL, &serial) != 0)
        return false;
    if (serial.flags & ASYNC_LOW_LATENCY)
        return true;
    serial.flags |= ASYNC_LOW_LATENCY;
    return ioctl(m_fd, TIOCSSERIAL, &serial) == 0;
#else
    return false;
#endif
}

PosixSerialPort::~PosixSerialPort() {
    // The exclusive flag belongs to the terminal, not to our descriptor: while anyone else
    // keeps the device open (a pty server does) it would lock the next opener out.
    ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
}

bool PosixSerialPort::configure() {
    termios tio{};
    if (tcgetattr(m_fd, &tio) != 0)
        return false;

    // Raw bytes: no translation, no echo, no signals.
    tio.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL);
    tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
    tio.c_cflag |= CS8;
    // The programmer uses no flow control and no modem lines. A USB adapter, or a port another
    // program left behind, may come with them on: hardware flow control then holds every byte
    // until CTS rises, which it never does; software flow control swallows or injects
    // 0x11/0x13 in the binary protocol; without CLOCAL a dropped DCD hangs the line up, and
    // without CREAD nothing is received. Either way the link stalls with no message. The rest
    // (HUPCL and the like) stays as the device had it.
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    tio.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cc[VMIN] = 1; // with O_NONBLOCK an empty queue reads as EAGAIN, never as 0
    tio.c_cc[VTIME] = 0;
    bool ok = cfsetispeed(&tio, B19200) == 0 && cfsetospeed(&tio, B19200) == 0;

    int rc;
    do {
        rc = tcsetattr(m_fd, TCSANOW, &tio);
    } while (rc != 0 && errno == EINTR);
    return ok && rc == 0;
}

bool PosixSerialPort::discardInput() {
    return tcflush(m_fd, TCIFLUSH) == 0;
}

int PosixSerialPort::waitFor(short events, long long deadlineNs) const {
    for (;;) {
        long long left = deadlineNs - monotonicNs();
        if (left <= 0)
            return 0;
        pollfd pfd{m_fd, events, 0};
        // Rounded up: a rounded-down 0 ms poll would spin through the last millisecond.
        int rc = poll(&pfd, 1, static_cast<int>((left + NsPerMs - 1) / NsPerMs));
        if (rc > 0)
            return pfd.revents;
        if (rc < 0 && errno != EINTR)
            return -1;
    }
}

int PosixSerialPort::read(uint8_t* data, int count) {
    if (count <= 0)
        return 0;
    const long long deadline = monotonicNs() + m_readTimeoutMs * NsPerMs;
    int got = 0;
    while (got < count) {
        int revents = waitFor(POLLIN, deadline);
        if (revents == 0)
            break;
        if (revents < 0)
            return -1;
        if (!(revents & POLLIN))
            return -1; // POLLHUP, POLLERR or POLLNVAL without data: the line is gone
        ssize_t n = ::read(m_fd, data + got, static_cast<size_t>(count - got));
        if (n > 0)
            got += static_cast<int>(n);
        else if (n == 0)
            return -1; // end of file after POLLIN: hung up
        else if (errno != EINTR && errno != EAGAIN)
            return -1;
    }
    return got;
}

int PosixSerialPort::write(const uint8_t* data, int count) {
    if (count <= 0)
        return 0;
    const long long deadline =
        monotonicNs() + (static_cast<long long>(WritePerByteMs) * count + WriteExtraMs) * NsPerMs;
    int sent = 0;
    while (sent < count) {
        ssize_t n = ::write(m_fd, data + sent, static_cast<size_t>(count - sent));
        if (n > 0) {
            sent += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return -1;
        int revents = waitFor(POLLOUT, deadline);
        if (revents == 0)
            break;
        if (revents < 0 || !(revents & POLLOUT))
            return -1;
    }
    return sent;
}
