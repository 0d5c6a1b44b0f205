#include "ops/SerialCounter.h"

#include "TempPath.h"
#include "platform/FileWrite.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

namespace {

using Numbers = std::vector<uint64_t>;

// A counter file name that is removed again at the end of the test.
class SerialCounterTest : public testing::Test {
protected:
    void TearDown() override { std::remove(m_path.c_str()); }

    std::string contents() const { return ReadWholeFile(m_path, 4096).data; }
    void write(const std::string& text) const { ASSERT_TRUE(WriteFileReplacing(m_path, text).ok); }

    const std::string m_path = UniqueTempPath("serial_counter");
};

TEST_F(SerialCounterTest, MissingFileStartsAtStartAndIsMovedPastEveryNumberTaken) {
    SerialCounterOpen opened = SerialCounter::open(m_path, 1000, 5);
    ASSERT_TRUE(opened.counter) << opened.error;
    SerialCounter& counter = *opened.counter;
    const SerialCounter::TakeResult taken = counter.take(3);
    EXPECT_EQ(taken.error, "");
    EXPECT_EQ(taken.numbers, (Numbers{1000, 1005, 1010}));
    EXPECT_EQ(contents(), "1015\n");
    EXPECT_EQ(counter.next(), 1015u);
    EXPECT_EQ(counter.take(1).numbers, (Numbers{1015}));
    EXPECT_EQ(contents(), "1020\n");
}

TEST_F(SerialCounterTest, ExistingFileWinsOverStartAcrossRuns) {
    write("41\r\n");
    {
        SerialCounterOpen first = SerialCounter::open(m_path, 1, 1);
        ASSERT_TRUE(first.counter);
        // Three ports; whether their chips then pass or fail, the numbers are gone.
        EXPECT_EQ(first.counter->take(3).numbers, (Numbers{41, 42, 43}));
    }
    SerialCounterOpen second = SerialCounter::open(m_path, 1, 1);
    ASSERT_TRUE(second.counter);
    EXPECT_EQ(second.counter->take(2).numbers, (Numbers{44, 45}));
    EXPECT_EQ(contents(), "46\n");
}

TEST_F(SerialCounterTest, BadContentIsAnErrorAndTheFileIsLeftAlone) {
    const char* contents_[] = {"",      "\n",  "abc",  "-5", "+5",
                               "12 13", "1e3", "0x10", "7x", "99999999999999999999"};
    for (const char* text : contents_) {
        write(text);
        const SerialCounterOpen opened = SerialCounter::open(m_path, 1, 1);
        EXPECT_FALSE(opened.counter) << "«" << text << "»";
        EXPECT_NE(opened.error.find(m_path), std::string::npos) << opened.error;
        EXPECT_EQ(contents(), text);
    }
}

TEST_F(SerialCounterTest, UnwritableFileHandsOutNothing) {
    const std::string inMissingFolder = m_path + ".d/counter.txt";
    SerialCounterOpen opened = SerialCounter::open(inMissingFolder, 7, 1);
    ASSERT_TRUE(opened.counter) << opened.error;
    const SerialCounter::TakeResult taken = opened.counter->take(2);
    EXPECT_TRUE(taken.numbers.empty());
    EXPECT_NE(taken.error.find(inMissingFolder), std::string::npos) << taken.error;
    EXPECT_EQ(opened.counter->next(), 7u);
}

TEST_F(SerialCounterTest, NumbersNeverRunPastTheLargest) {
    const uint64_t largest = std::numeric_limits<uint64_t>::max();
    write(std::to_string(largest - 2));
    SerialCounterOpen opened = SerialCounter::open(m_path, 1, 1);
    ASSERT_TRUE(opened.counter);
    EXPECT_NE(opened.counter->take(3).error, ""); // the file would need largest + 1
    EXPECT_EQ(opened.counter->take(2).numbers, (Numbers{largest - 2, largest - 1}));
    EXPECT_EQ(contents(), std::to_string(largest) + "\n");
    EXPECT_NE(opened.counter->take(1).error, "");
}

TEST_F(SerialCounterTest, ZeroStepIsRefusedAndNoFileKeepsNumbersInMemory) {
    EXPECT_FALSE(SerialCounter::open(m_path, 1, 0).counter);
    SerialCounterOpen opened = SerialCounter::open("", 10, 2);
    ASSERT_TRUE(opened.counter);
    EXPECT_EQ(opened.counter->take(2).numbers, (Numbers{10, 12}));
    EXPECT_EQ(opened.counter->take(1).numbers, (Numbers{14}));
    EXPECT_TRUE(opened.counter->take(0).numbers.empty());
}

TEST(SerialCounterText, ParsesDecimalWithWhiteSpaceAround) {
    EXPECT_EQ(ParseCounterText("0"), 0u);
    EXPECT_EQ(ParseCounterText("  123 \n"), 123u);
    EXPECT_EQ(ParseCounterText("18446744073709551615"), std::numeric_limits<uint64_t>::max());
    EXPECT_FALSE(ParseCounterText("18446744073709551616"));
    EXPECT_FALSE(ParseCounterText("1 2"));
}

} // namespace
