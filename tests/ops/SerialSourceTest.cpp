// Where serial numbers come from, for both hosts: a number taken is used up and kept before
// it is used, and none is handed out twice.

#include "TempDir.h"
#include "ops/CounterSerialSource.h"
#include "ops/SettingsSerialSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

namespace {

TEST(SettingsSerialSourceTest, MovesNextOnAndKeepsItFirst) {
    ProductionSettings settings;
    settings.SerialNext = 500;
    settings.SerialStep = 3;
    std::vector<uint64_t> kept;
    SettingsSerialSource source(settings, [&] { kept.push_back(settings.SerialNext); });

    EXPECT_EQ(source.take(1).numbers, std::vector<uint64_t>{500});
    EXPECT_EQ(source.take(2).numbers, (std::vector<uint64_t>{503, 506}));
    EXPECT_EQ(settings.SerialNext, 509u);
    EXPECT_EQ(kept, (std::vector<uint64_t>{503, 509}));
}

TEST(SettingsSerialSourceTest, NoNumberWithoutOneAfterIt) {
    ProductionSettings settings;
    settings.SerialNext = UINT64_MAX - 1;
    int kept = 0;
    SettingsSerialSource source(settings, [&] { ++kept; });

    EXPECT_EQ(source.take(1).numbers, std::vector<uint64_t>{UINT64_MAX - 1});
    const SerialTake none = source.take(1); // the number after UINT64_MAX would not be one
    ASSERT_TRUE(none.error);
    EXPECT_EQ(none.error->kind, ProductionError::Kind::SerialsExhausted);
    EXPECT_TRUE(none.numbers.empty());
    EXPECT_EQ(settings.SerialNext, UINT64_MAX);
    EXPECT_EQ(kept, 1);
}

// The ports' threads of one run take from one counter: every number once.
TEST(CounterSerialSourceTest, ThreadsNeverShareANumber) {
    TempDir dir;
    SerialCounterOpen opened = SerialCounter::open(dir.file("sn.txt"), 1000, 1);
    ASSERT_TRUE(opened.counter) << opened.error;
    CounterSerialSource source(std::move(*opened.counter));
    std::vector<std::vector<uint64_t>> taken(4);
    std::vector<std::thread> ports;
    for (auto& numbers : taken) {
        ports.emplace_back([&source, &numbers] {
            for (int i = 0; i < 25; ++i)
                numbers.push_back(source.take(1).numbers.at(0));
        });
    }
    for (std::thread& port : ports)
        port.join();

    std::set<uint64_t> all;
    for (const auto& numbers : taken)
        all.insert(numbers.begin(), numbers.end());
    EXPECT_EQ(all.size(), 100u);
    EXPECT_EQ(*all.begin(), 1000u);
    EXPECT_EQ(*all.rbegin(), 1099u);
    EXPECT_EQ(TempDir::read(dir.file("sn.txt")), "1100\n");
    EXPECT_EQ(source.next(), 1100u);
}

} // namespace
