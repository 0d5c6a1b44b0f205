/*
 * Exercises a persistent counter whose text file holds the next free number, with take() moving
 * that file past the numbers it hands out. The usual path is to open a counter on a temporary
 * name, take numbers, then compare both the returned list and the text left in the file. Refusals
 * are checked from two sides: an error is reported, and the file, link or folder stays as it was.
 * The concurrency tests gather numbers separately per worker and merge them only after the workers
 * have finished or the pipe has run dry, so the tests need no lock of their own.
 */
#include "ops/SerialCounter.h"

#include "TempDir.h"
#include "TempPath.h"
#include "ops/ProductionTexts.h"
#include "platform/FileWrite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <set>
#include <thread>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using Numbers = std::vector<uint64_t>;

// A counter file name that is removed again at the end of the test.
class SerialCounterTest : public testing::Test {
protected:
    // Removes the neighbouring ".lock" name as well. Results are ignored because some tests leave
    // no file behind.
    void TearDown() override {
        std::remove(m_path.c_str());
        std::remove((m_path + ".lock").c_str());
    }

    std::string contents() const { return ReadWholeFile(m_path, 4096).data; }
    // ASSERT_TRUE needs a void function and returns only from this helper, so the calling test
    // goes on after a failed write.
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
    // The file stores the next number to hand out, not the last one used: 1000 + 3 * 5 = 1015.
    EXPECT_EQ(contents(), "1015\n");
    // next() only looks: the take after it still returns 1015.
    EXPECT_EQ(counter.next(), 1015u);
    EXPECT_EQ(counter.take(1).numbers, (Numbers{1015}));
    EXPECT_EQ(contents(), "1020\n");
}

TEST_F(SerialCounterTest, ExistingFileWinsOverStartAcrossRuns) {
    // The Windows line ending must be accepted on reading; the counter itself writes a bare
    // newline.
    write("41\r\n");
    {
        // The inner scope destroys the first counter before the second opens, so 44 can only come
        // from the file and not from the start value 1.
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
    // An empty or blank file is refused, unlike a missing one, which begins at the start value.
    // Signs, exponents, hex, a second number and trailing letters are refused too, and the last
    // entry has 20 digits but is larger than a uint64_t can hold.
    const char* contents_[] = {"",      "\n",  "abc",  "-5", "+5",
                               "12 13", "1e3", "0x10", "7x", "99999999999999999999"};
    for (const char* text : contents_) {
        write(text);
        const SerialCounterOpen opened = SerialCounter::open(m_path, 1, 1);
        EXPECT_FALSE(opened.counter) << "«" << text << "»";
        EXPECT_NE(opened.error.find(m_path), std::string::npos) << opened.error;
        // The content must survive byte for byte; overwriting it would lose the only trace of
        // where the count stood.
        EXPECT_EQ(contents(), text);
    }
}

TEST_F(SerialCounterTest, UnwritableFileHandsOutNothing) {
    TempDir dir;
    const std::string folder = dir.file("share");
    std::filesystem::create_directory(PathFromUtf8(folder));
    const std::string counterPath = folder + "/counter.txt";
    // Opening succeeds without a counter file because the folder exists at this moment; the
    // failure has to surface later, in take().
    SerialCounterOpen opened = SerialCounter::open(counterPath, 7, 1);
    ASSERT_TRUE(opened.counter) << opened.error;
    std::filesystem::remove_all(PathFromUtf8(folder)); // the share went away
    const SerialCounter::TakeResult taken = opened.counter->take(2);
    EXPECT_TRUE(taken.numbers.empty());
    EXPECT_NE(taken.error.find(counterPath), std::string::npos) << taken.error;
    // A failed take must not advance the counter in memory either, otherwise 7 and 8 would be
    // skipped without anyone having received them.
    EXPECT_EQ(opened.counter->next(), 7u);
}

TEST_F(SerialCounterTest, NewFileOnlyInAFolderThatExists) {
    const std::string inMissingFolder = m_path + ".d/counter.txt";
    const SerialCounterOpen opened = SerialCounter::open(inMissingFolder, 7, 1);
    EXPECT_FALSE(opened.counter);
    // The expected message carries the path as given and the absolute form of its folder, which
    // shows where a relative path really pointed.
    EXPECT_EQ(opened.error,
              ProductionTexts::CounterNoFolder(
                  inMissingFolder, Utf8FromPath(std::filesystem::absolute(m_path + ".d"))));
    EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(m_path + ".d")));
}

// A missing file is acceptable at open, but not once a number has been read from it. Falling back
// to the start value 1 would hand out 1 to 49 a second time.
TEST_F(SerialCounterTest, AFileTakenAwayAfterItWasReadIsNoNewStart) {
    write("50");
    SerialCounterOpen opened = SerialCounter::open(m_path, 1, 1);
    ASSERT_TRUE(opened.counter);
    std::remove(m_path.c_str());
    const SerialCounter::TakeResult taken = opened.counter->take(1);
    EXPECT_TRUE(taken.numbers.empty());
    EXPECT_EQ(taken.error, ProductionTexts::CounterVanished(m_path));
    EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(m_path))) << "not made again at 1";
}

#ifndef _WIN32
// A dangling link looks like a missing file to calls that follow links. Treating it as one would
// start a fresh count at 1000 while the real counter may merely be out of reach.
TEST(SerialCounterLink, ALinkWhoseFileIsMissingIsRefusedAndLeftAsItIs) {
    TempDir dir;
    const std::string link = dir.file("serial.txt");
    const std::string target = dir.path() + "/mnt/share/serial.txt"; // not mounted
    std::filesystem::create_symlink(PathFromUtf8(target), PathFromUtf8(link));
    const SerialCounterOpen opened = SerialCounter::open(link, 1000, 1);
    EXPECT_FALSE(opened.counter);
    EXPECT_EQ(opened.error, ProductionTexts::CounterLinkDangling(link, target));
    // is_symlink() examines the link itself, so it holds even though the target does not exist.
    EXPECT_TRUE(std::filesystem::is_symlink(PathFromUtf8(link)));
    EXPECT_EQ(Utf8FromPath(std::filesystem::read_symlink(PathFromUtf8(link))), target);
    EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(dir.path() + "/mnt")));
}

TEST(SerialCounterLink, ALinkToACounterMovesTheFileOnAndStaysALink) {
    TempDir dir;
    const std::string file = dir.write("real.txt", "70\n");
    const std::string link = dir.file("serial.txt");
    // The relative target is resolved against the folder of the link, not the working directory of
    // the test.
    std::filesystem::create_symlink("real.txt", PathFromUtf8(link));
    // Both counters are open before either takes, so the later 72 proves that the direct one picks
    // up what was written through the link.
    SerialCounterOpen viaLink = SerialCounter::open(link, 1, 1);
    SerialCounterOpen direct = SerialCounter::open(file, 1, 1);
    ASSERT_TRUE(viaLink.counter && direct.counter);
    EXPECT_EQ(viaLink.counter->take(2).numbers, (Numbers{70, 71}));
    EXPECT_EQ(direct.counter->take(1).numbers, (Numbers{72})) << "one counter by both names";
    // Replacing the file under the link's own name would turn the link into a regular file and
    // split the count in two.
    EXPECT_TRUE(std::filesystem::is_symlink(PathFromUtf8(link)));
    EXPECT_EQ(TempDir::read(file), "73\n");
}
#endif

// The file must always be able to hold the number after the last one taken, so the largest value
// can be stored as next but is never handed out.
TEST_F(SerialCounterTest, NumbersNeverRunPastTheLargest) {
    const uint64_t largest = std::numeric_limits<uint64_t>::max();
    write(std::to_string(largest - 2));
    SerialCounterOpen opened = SerialCounter::open(m_path, 1, 1);
    ASSERT_TRUE(opened.counter);
    // A take is all or nothing: the refused request for three uses up none, and the next take
    // still begins at largest - 2.
    EXPECT_NE(opened.counter->take(3).error, ""); // the file would need largest + 1
    EXPECT_EQ(opened.counter->take(2).numbers, (Numbers{largest - 2, largest - 1}));
    EXPECT_EQ(contents(), std::to_string(largest) + "\n");
    EXPECT_NE(opened.counter->take(1).error, "");
}

TEST_F(SerialCounterTest, ZeroStepIsRefusedAndNoFileKeepsNumbersInMemory) {
    // A step of 0 would give out the same number for ever.
    EXPECT_FALSE(SerialCounter::open(m_path, 1, 0).counter);
    SerialCounterOpen opened = SerialCounter::open("", 10, 2);
    ASSERT_TRUE(opened.counter);
    EXPECT_EQ(opened.counter->take(2).numbers, (Numbers{10, 12}));
    EXPECT_EQ(opened.counter->take(1).numbers, (Numbers{14}));
    EXPECT_TRUE(opened.counter->take(0).numbers.empty());
}

// Counters of one file in several threads and processes: each take() reads the file anew
// under the lock, so however the takes interleave no number comes out twice and none is lost.
TEST_F(SerialCounterTest, TwoCountersOnOneFileTakeTurns) {
    SerialCounterOpen first = SerialCounter::open(m_path, 100, 1);
    SerialCounterOpen second = SerialCounter::open(m_path, 100, 1);
    ASSERT_TRUE(first.counter && second.counter);
    EXPECT_EQ(first.counter->take(2).numbers, (Numbers{100, 101}));
    // This counter was opened with start 100 too, so 102 shows that the file overrides what it
    // knew at opening.
    EXPECT_EQ(second.counter->take(2).numbers, (Numbers{102, 103}));
    EXPECT_EQ(first.counter->take(1).numbers, (Numbers{104}));
    EXPECT_EQ(contents(), "105\n");
}

TEST_F(SerialCounterTest, ThreadsWithACounterEachNeverShareANumber) {
    constexpr int Threads = 6;
    constexpr int Takes = 40;
    std::vector<Numbers> taken(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            SerialCounterOpen opened = SerialCounter::open(m_path, 1, 1);
            // If opening fails the loop is skipped and the thread adds nothing; the size check
            // after the join then reports it.
            for (int i = 0; opened.counter && i < Takes; ++i) {
                // The request size cycles through 1, 2, 3, so takes of different lengths
                // interleave.
                for (uint64_t n : opened.counter->take(1 + i % 3).numbers)
                    taken[static_cast<std::size_t>(t)].push_back(n);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    Numbers all;
    for (const Numbers& some : taken)
        all.insert(all.end(), some.begin(), some.end());
    std::sort(all.begin(), all.end());
    // Three takes give 6 numbers. 40 takes are 13 full cycles plus one take of 1, so 13 * 6 + 1 =
    // 79 per thread and 474 in total.
    ASSERT_EQ(all.size(), std::size_t{Threads * (Takes / 3 * 6 + 1)});
    // After sorting, all[i] == i + 1 rules out duplicates and gaps at once.
    for (std::size_t i = 0; i < all.size(); ++i)
        ASSERT_EQ(all[i], i + 1) << "every number once, none skipped";
    EXPECT_EQ(contents(), std::to_string(all.size() + 1) + "\n");
}

// Here the threads share one object instead of one file each opened for itself, so take() must
// also be safe within a single counter.
TEST_F(SerialCounterTest, OneCounterSharedByThreads) {
    SerialCounterOpen opened = SerialCounter::open(m_path, 1, 2);
    ASSERT_TRUE(opened.counter);
    SerialCounter& counter = *opened.counter;
    std::vector<Numbers> taken(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < taken.size(); ++t) {
        threads.emplace_back([&, t] {
            // Each thread writes only to its own vector. at(0) throws on an empty result, and an
            // exception leaving a thread ends the whole test program.
            for (int i = 0; i < 50; ++i)
                taken[t].push_back(counter.take(1).numbers.at(0));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::set<uint64_t> distinct;
    for (const Numbers& some : taken)
        distinct.insert(some.begin(), some.end());
    EXPECT_EQ(distinct.size(), 200u);
    // 4 * 50 = 200 numbers from 1 in steps of 2: the last is 1 + 199 * 2 = 399, and the next is
    // 401.
    EXPECT_EQ(*distinct.rbegin(), 399u);
    EXPECT_EQ(counter.next(), 401u);
}

#ifndef _WIN32
// Processes, as two benches on one share are: each child takes numbers from a counter of its
// own and sends them down a pipe.
TEST_F(SerialCounterTest, ProcessesNeverShareANumber) {
    constexpr int Children = 5;
    constexpr int Takes = 30;
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    std::vector<pid_t> children;
    for (int c = 0; c < Children; ++c) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(pipeEnds[0]);
            // Opened after fork(), so no child inherits a counter from the parent.
            SerialCounterOpen opened = SerialCounter::open(m_path, 1, 1);
            for (int i = 0; opened.counter && i < Takes; ++i) {
                for (uint64_t n : opened.counter->take(1).numbers) {
                    // The "::" selects the POSIX call over the fixture's own write(). Eight bytes
                    // are below the size up to which pipe writes are atomic, so numbers from
                    // different children cannot mix.
                    if (::write(pipeEnds[1], &n, sizeof n) != sizeof n)
                        _exit(2);
                }
            }
            // _exit() skips destructors and the test framework; a normal return would let the
            // child run TearDown() and delete the file the others still use.
            _exit(opened.counter ? 0 : 1);
        }
        children.push_back(pid);
    }
    // The parent has to close its copy of the write end, or the read loop below would never see
    // the end of the pipe.
    close(pipeEnds[1]);
    Numbers all;
    uint64_t n = 0;
    while (::read(pipeEnds[0], &n, sizeof n) == sizeof n)
        all.push_back(n);
    close(pipeEnds[0]);
    // Reaping comes after the pipe is drained, and the exit status tells a failed open (1) or pipe
    // write (2) from a clean run.
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all.size(), std::size_t{Children * Takes});
    for (std::size_t i = 0; i < all.size(); ++i)
        ASSERT_EQ(all[i], i + 1);
}
#endif

// The largest uint64_t is still valid, one more is refused instead of wrapping to 0. White space
// is allowed around the number but not inside it.
TEST(SerialCounterText, ParsesDecimalWithWhiteSpaceAround) {
    EXPECT_EQ(ParseCounterText("0"), 0u);
    EXPECT_EQ(ParseCounterText("  123 \n"), 123u);
    EXPECT_EQ(ParseCounterText("18446744073709551615"), std::numeric_limits<uint64_t>::max());
    EXPECT_FALSE(ParseCounterText("18446744073709551616"));
    EXPECT_FALSE(ParseCounterText("1 2"));
}

} // namespace
