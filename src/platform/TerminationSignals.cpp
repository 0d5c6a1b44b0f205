#include "platform/TerminationSignals.h"

#include "platform/SystemReason.h"

#ifdef _WIN32

TerminationSignals::~TerminationSignals() = default;

bool TerminationSignals::install() {
    m_error = "not available on this system";
    return false;
}

void TerminationSignals::restore() {}

int TerminationSignals::takeSignal() {
    return 0;
}

#else

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Signals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int SignalCount = sizeof Signals / sizeof Signals[0];

// The handler's only state: where to write. Set before the handlers go in and cleared after
// they are gone, so a handler never sees a closed descriptor.
std::atomic<int> g_writeEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch lock-free data");
std::atomic<bool> g_taken{false};
struct sigaction g_previous[SignalCount];

extern "C" void onTerminationSignal(int signal) {
    const int savedErrno = errno;
    const int fd = g_writeEnd.load();
    if (fd >= 0) {
        // A full pipe already holds a signal to act on; the byte may be dropped.
        const unsigned char byte = static_cast<unsigned char>(signal);
        [[maybe_unused]] ssize_t ignored = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

bool setFlags(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 &&
           fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

} // namespace

TerminationSignals::~TerminationSignals() {
    restore();
}

bool TerminationSignals::install() {
    if (m_installed)
        return true;
    if (g_taken.exchange(true)) {
        m_error = "the termination signals are already taken";
        return false;
    }
    int fds[2] = {-1, -1};
    if (pipe(fds) != 0 || !setFlags(fds[0]) || !setFlags(fds[1])) {
        m_error = SystemReason(errno);
        for (int fd : fds)
            if (fd >= 0)
                ::close(fd);
        g_taken = false;
        return false;
    }
    m_read = fds[0];
    m_write = fds[1];
    g_writeEnd = m_write;

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Restarted calls: a signal must not fail a port read or a file write on its way out.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < SignalCount; ++i) {
        if (sigaction(Signals[i], &action, &g_previous[i]) != 0) {
            m_error = SystemReason(errno);
            for (int j = 0; j < i; ++j)
                sigaction(Signals[j], &g_previous[j], nullptr);
            g_writeEnd = -1;
            ::close(m_read);
            ::close(m_write);
            m_read = m_write = -1;
            g_taken = false;
            return false;
        }
    }
    m_installed = true;
    m_error.clear();
    return true;
}

void TerminationSignals::restore() {
    if (!m_installed)
        return;
    for (int i = 0; i < SignalCount; ++i)
        sigaction(Signals[i], &g_previous[i], nullptr);
    g_writeEnd = -1;
    ::close(m_read);
    ::close(m_write);
    m_read = m_write = -1;
    m_installed = false;
    g_taken = false;
}

int TerminationSignals::takeSignal() {
    int first = 0;
    unsigned char bytes[16];
    while (m_read >= 0) {
        const ssize_t n = ::read(m_read, bytes, sizeof bytes);
        if (n > 0) {
            if (first == 0)
                first = bytes[0];
        } else if (n == 0 || errno != EINTR) {
            break; // empty (EAGAIN) or gone
        }
    }
    return first;
}

#endif
