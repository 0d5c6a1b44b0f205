/*
 * Opens a pseudo-terminal and moves bytes through its master side for a test. The descriptor and
 * slave path are stored only after the slave is unlocked and named, so an earlier failure leaves
 * ok() false.
 */
#include "TestPty.h"

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

TestPty::TestPty() {
    int fd = posix_openpt(O_RDWR | O_NOCTTY);
    if (fd < 0)
        return;
    const char* name = nullptr;
    if (grantpt(fd) != 0 || unlockpt(fd) != 0 || (name = ptsname(fd)) == nullptr) {
        close(fd);
        return;
    }
    // Raw mode turns off echo, line buffering and newline translation, which would alter binary
    // bytes or hold them back.
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
    m_master = fd;
    m_slavePath = name;
}

TestPty::~TestPty() {
    closeMaster();
}

void TestPty::send(const std::vector<uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write() may take fewer bytes than offered, so the next pass continues from where it
        // stopped.
        ssize_t n = write(m_master, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

std::vector<uint8_t> TestPty::receive(std::size_t count, int timeoutMs) {
    std::vector<uint8_t> bytes;
    while (bytes.size() < count) {
        pollfd pfd{m_master, POLLIN, 0};
        if (poll(&pfd, 1, timeoutMs) <= 0 || !(pfd.revents & POLLIN))
            break;
        uint8_t buffer[256];
        ssize_t n = read(m_master, buffer, std::min(sizeof buffer, count - bytes.size()));
        if (n <= 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

void TestPty::closeMaster() {
    if (m_master >= 0)
        close(m_master);
    // Makes a second call harmless, such as the destructor's after a test has closed the master
    // itself.
    m_master = -1;
}
