/*
 * Checks two searches over a chip image: one for a byte pattern, the other for marked differences.
 * Both take a memory size apart from the buffer, a starting address and a direction, and give
 * either a hit or nothing. The buffers are larger than the memory and hold bait past its end, so a
 * search that ignored the size would fail. Each table row fixes where the search starts, which hit
 * comes first and whether it had to wrap.
 */
#include "chip/ByteSearch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using enum SearchDirection;

// A memory of 32 bytes of 00 with "11 22" at 4, 20 and 30 (the last one ends the memory).
std::vector<uint8_t> image32() {
    // Twice the memory's size, so that the tests can tell the size passed to the search from the
    // size of the vector.
    std::vector<uint8_t> bytes(64, 0x00);
    for (int at : {4, 20, 30}) {
        bytes[static_cast<size_t>(at)] = 0x11;
        bytes[static_cast<size_t>(at + 1)] = 0x22;
    }
    bytes[40] = 0x33; // beyond the memory's 32 bytes: never found
    return bytes;
}

} // namespace

TEST(ByteSearch, FindsForwardAndBackwardWrappingRoundTheEnd) {
    const std::vector<uint8_t> image = image32();
    const std::vector<uint8_t> pair{0x11, 0x22};
    const struct {
        const char* name;
        std::vector<uint8_t> pattern;
        // The start itself is examined in both directions: 20 finds the hit at 20, so reaching the
        // next one takes 21 forward or 19 backward.
        int from;
        SearchDirection direction;
        // The flag is true only when the search went round an end. Starting outside on the near
        // side is no wrap: -7 forward and 99 backward both expect false.
        std::optional<SearchHit> hit;
    } cases[] = {
        {"forward from the start", pair, 0, Forward, SearchHit{4, false}},
        {"forward from a hit finds it", pair, 20, Forward, SearchHit{20, false}},
        {"forward after a hit finds the next", pair, 21, Forward, SearchHit{30, false}},
        {"the last two bytes of the memory", pair, 25, Forward, SearchHit{30, false}},
        {"forward past the last hit wraps", pair, 31, Forward, SearchHit{4, true}},
        {"forward from past the end wraps", pair, 32, Forward, SearchHit{4, true}},
        {"forward from before the start", pair, -7, Forward, SearchHit{4, false}},
        {"backward from a hit finds it", pair, 20, Backward, SearchHit{20, false}},
        {"backward before a hit finds the previous", pair, 19, Backward, SearchHit{4, false}},
        {"backward before the first hit wraps", pair, 3, Backward, SearchHit{30, true}},
        {"backward from before the start wraps", pair, -1, Backward, SearchHit{30, true}},
        {"backward from past the end", pair, 99, Backward, SearchHit{30, false}},
        {"one byte", {0x22}, 6, Forward, SearchHit{21, false}},
        {"wrapping comes back to where it began", {0x22, 0x00}, 22, Forward, SearchHit{5, true}},
        {"not there", {0x22, 0x11}, 0, Forward, std::nullopt},
        {"only beyond the memory", {0x33}, 0, Forward, std::nullopt},
        {"empty pattern", {}, 0, Forward, std::nullopt},
        {"longer than the memory", std::vector<uint8_t>(33, 0x00), 0, Forward, std::nullopt},
        {"as long as the memory", std::vector<uint8_t>(image.begin(), image.begin() + 32), 5,
         Forward, SearchHit{0, true}},
    };
    // A match must lie wholly inside the 32 bytes. For 22 00 from 22, the 22 at 31 is followed by
    // 00 only at 32, outside the memory, so the search wraps and hits 5.
    for (const auto& c : cases)
        EXPECT_EQ(FindBytes(image, 32, c.pattern, c.from, c.direction), c.hit) << c.name;
}

TEST(ByteSearch, StepsThroughTheDifferencesAndCountsThem) {
    // A mark of 0 is a difference and 1 is a match, so the buffer starts with no differences.
    std::vector<uint8_t> marks(64, 1);
    for (int at : {3, 17, 31, 50}) // 50 lies past the memory's 32 bytes
        marks[static_cast<size_t>(at)] = 0;
    EXPECT_EQ(CountDifferences(marks, 32), 3);
    EXPECT_EQ(CountDifferences(marks, 64), 4);

    const struct {
        int from;
        SearchDirection direction;
        std::optional<SearchHit> hit;
    } cases[] = {
        {0, Forward, SearchHit{3, false}},    {4, Forward, SearchHit{17, false}},
        {18, Forward, SearchHit{31, false}},  {32, Forward, SearchHit{3, true}},
        {16, Backward, SearchHit{3, false}},  {2, Backward, SearchHit{31, true}},
        {31, Backward, SearchHit{31, false}},
    };
    // Going backward from 2 must wrap to 31, the last mark inside the memory, and not to 50.
    for (const auto& c : cases)
        EXPECT_EQ(FindDifference(marks, 32, c.from, c.direction), c.hit)
            << c.from << (c.direction == Forward ? " forward" : " backward");

    EXPECT_EQ(FindDifference(std::vector<uint8_t>(32, 1), 32, 0, Forward), std::nullopt);
}
