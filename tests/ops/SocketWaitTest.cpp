// The wait between two chips of a production loop, shared by tarnix-cli --loop and the
// window's conveyor: half a second of steady readings against a bouncing contact, a gone
// line noticed at once, never taken for a chip.

#include "ops/SocketWait.h"
#include "CommandFixture.h"

#include <chrono>
#include <utility>

namespace {

using namespace std::chrono_literals;
using Clock = SocketSettle::Clock;

TEST(SocketSettleTest, SeveralPollsOverHalfASecond) {
    struct Case {
        const char* name;
        std::vector<std::pair<bool, int>> polls; // reading, milliseconds since the start
        std::vector<bool> steady;                // after each poll
    };
    const Case cases[] = {
        {"ThreePollsOverHalfASecond", {{true, 0}, {true, 250}, {true, 500}}, {false, false, true}},
        {"HalfASecondInTwoPollsIsTooFew",
         {{true, 0}, {true, 500}, {true, 510}},
         {false, false, true}},
        {"ManyPollsTooQuickly",
         {{true, 0}, {true, 100}, {true, 200}, {true, 300}, {true, 499}},
         {false, false, false, false, false}},
        {"OneOtherReadingStartsAgain",
         {{true, 0}, {true, 250}, {false, 500}, {true, 750}, {true, 1000}, {true, 1250}},
         {false, false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        SocketSettle settle;
        for (std::size_t i = 0; i < c.polls.size(); ++i) {
            const auto [reads, at] = c.polls[i];
            EXPECT_EQ(settle.observe(reads, Clock::time_point{} + std::chrono::milliseconds(at)),
                      c.steady[i])
                << c.name << ", poll " << i;
        }
    }
}

// The wait on the simulated programmer. Each pause is a quarter of a second on the clock, and
// at the polls a case names, the chip is taken out or put in.
class ChipWaitTest : public CommandFixture {
protected:
    void SetUp() override { create(DeviceConfig{}, AT89C2051); }

    ChipWait wait(std::vector<std::pair<int, std::function<void()>>> at, int stopAfter = 40) {
        ChipWaitHooks hooks;
        hooks.stopped = [this, stopAfter] { return pauses >= stopAfter; };
        hooks.now = [this] { return clock; };
        hooks.signature = signature;
        hooks.pause = [this, at] {
            ++pauses;
            clock += 250ms;
            for (const auto& [poll, change] : at) {
                if (poll == pauses)
                    change();
            }
        };
        return WaitForNextChip(*host, hooks);
    }
    std::function<void()> socket(SocketChange change) {
        return [this, change] { device->changeSocket(change); };
    }

    int pauses = 0;
    Clock::time_point clock{};
    std::optional<std::array<uint8_t, 3>> signature;
};

TEST_F(ChipWaitTest, TakesTheNextChipAfterASteadySwap) {
    EXPECT_EQ(wait({{1, socket(SocketChange::TakeOut)}, {5, socket(SocketChange::PutInBlank)}}),
              ChipWait::NextChip);
    EXPECT_EQ(pauses, 7); // answered at the polls after pauses 5, 6 and 7
}

TEST_F(ChipWaitTest, ABounceKeepsWaiting) {
    EXPECT_EQ(wait({{1, socket(SocketChange::TakeOut)}, {2, socket(SocketChange::PutInBlank)}}),
              ChipWait::Stopped);
}

TEST_F(ChipWaitTest, AChipOfAnotherKindIsNotTaken) {
    signature = std::array<uint8_t, 3>{0x1E, 0x91, 0x01}; // an AT90S2313 is expected
    EXPECT_EQ(wait({{1, socket(SocketChange::TakeOut)}, {5, socket(SocketChange::PutInBlank)}}),
              ChipWait::Stopped);
}

// A programmer switched off for a moment is neither an empty socket nor a chip.
TEST_F(ChipWaitTest, SilenceIsNoEmptySocket) {
    EXPECT_EQ(wait({{1, [this] { device->faults().silentFrom = device->receivedCount() + 1; }},
                    {6, [this] { device->faults().silentFrom.reset(); }},
                    {7, socket(SocketChange::TakeOut)},
                    {11, socket(SocketChange::PutInBlank)}}),
              ChipWait::NextChip);
    EXPECT_EQ(pauses, 13) << "the socket counted empty only from the 8th poll";
}

TEST_F(ChipWaitTest, AGoneLineEndsItAtOnce) {
    EXPECT_EQ(wait({{3, [this] { device->faults().hangUpAfter = device->receivedCount() + 1; }}}),
              ChipWait::PortLost);
    EXPECT_EQ(pauses, 3);
}

TEST_F(ChipWaitTest, AStopSendsNothingMore) {
    EXPECT_EQ(wait({}, 2), ChipWait::Stopped);
    line().clear();
    EXPECT_EQ(wait({}, 0), ChipWait::Stopped);
    EXPECT_EQ(line().text(), "");
}

} // namespace
