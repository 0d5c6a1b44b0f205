/*
 * Checks the turning of termination signals into a descriptor that a poll loop can wait on. After
 * install() a raised signal makes descriptor() readable, and takeSignal() reports its number and
 * empties the descriptor. restore() or the destructor puts the earlier handlers back. Handlers
 * belong to the whole process, so a test that leaves one behind would affect those after it.
 */
#include "platform/TerminationSignals.h"

#include <gtest/gtest.h>

#ifndef _WIN32

#include <csignal>
#include <poll.h>

namespace {

// The zero timeout makes poll() report the present state without waiting, so checking that nothing
// has come costs no time.
bool readable(int fd) {
    pollfd pfd{fd, POLLIN, 0};
    return poll(&pfd, 1, 0) == 1 && (pfd.revents & POLLIN);
}

class TerminationSignalsTest : public ::testing::TestWithParam<int> {};

TEST_P(TerminationSignalsTest, SignalMakesTheDescriptorReadableAndSaysWhichCame) {
    const int signal = GetParam();
    TerminationSignals signals;
    ASSERT_TRUE(signals.install()) << signals.error();
    ASSERT_GE(signals.descriptor(), 0);
    EXPECT_FALSE(readable(signals.descriptor()));
    EXPECT_EQ(signals.takeSignal(), 0);

    raise(signal); // the handler has run when raise() returns

    EXPECT_TRUE(readable(signals.descriptor()));
    EXPECT_EQ(signals.takeSignal(), signal);
    EXPECT_FALSE(readable(signals.descriptor()));
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalsTest,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT), [](const auto& row) {
                             return std::string(row.param == SIGTERM  ? "SIGTERM"
                                                : row.param == SIGHUP ? "SIGHUP"
                                                                      : "SIGINT");
                         });

TEST(TerminationSignals, FirstOfSeveralSignalsIsReported) {
    TerminationSignals signals;
    ASSERT_TRUE(signals.install()) << signals.error();
    raise(SIGHUP);
    raise(SIGTERM);
    EXPECT_EQ(signals.takeSignal(), SIGHUP);
    // The later SIGTERM is not queued: one call takes the first signal and clears the rest.
    EXPECT_EQ(signals.takeSignal(), 0);
}

// A signal handler is a plain function with no object to count in, so the count is global and the
// test resets it.
int g_earlierHandlerCalls = 0;
extern "C" void earlierHandler(int) {
    ++g_earlierHandlerCalls;
}

TEST(TerminationSignals, RestoreGivesTheSignalBackToTheEarlierHandler) {
    struct sigaction earlier {};
    earlier.sa_handler = earlierHandler;
    sigemptyset(&earlier.sa_mask);
    struct sigaction outside {};
    // Keeps the handler that was in force before the test, to be put back on the last line.
    ASSERT_EQ(sigaction(SIGTERM, &earlier, &outside), 0);
    g_earlierHandlerCalls = 0;
    {
        TerminationSignals signals;
        ASSERT_TRUE(signals.install()) << signals.error();
        raise(SIGTERM);
        // Still zero, because the installed handler replaces the earlier one and does not call it.
        EXPECT_EQ(g_earlierHandlerCalls, 0);
        EXPECT_EQ(signals.takeSignal(), SIGTERM);
        signals.restore();
        EXPECT_EQ(signals.descriptor(), -1);
        // SIGTERM ends a process by default, so this raise is survivable only with the earlier
        // handler back in place.
        raise(SIGTERM);
        EXPECT_EQ(g_earlierHandlerCalls, 1);

        ASSERT_TRUE(signals.install()) << "installs again after a restore";
    } // the destructor restores too
    raise(SIGTERM);
    EXPECT_EQ(g_earlierHandlerCalls, 2);
    sigaction(SIGTERM, &outside, nullptr);
}

TEST(TerminationSignals, OnlyOneObjectAtATime) {
    TerminationSignals first;
    ASSERT_TRUE(first.install()) << first.error();
    TerminationSignals second;
    EXPECT_FALSE(second.install());
    EXPECT_FALSE(second.error().empty());
    EXPECT_EQ(second.descriptor(), -1);
    second.restore(); // not installed: must leave the first one's handlers alone

    raise(SIGINT);
    EXPECT_EQ(first.takeSignal(), SIGINT);
    first.restore();
    EXPECT_TRUE(second.install());
}

} // namespace

#else

TEST(TerminationSignals, NothingToInstallOnWindows) {
    TerminationSignals signals;
    EXPECT_FALSE(signals.install());
    EXPECT_EQ(signals.descriptor(), -1);
}

#endif
