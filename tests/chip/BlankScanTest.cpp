/*
 * Checks that a scan of chip memory counts the bytes that are not FF and reports the lowest
 * address among them. The helpers build the memories, and one table runs each through the scan and
 * compares count, address and blank flag.
 */
#include "chip/BlankScan.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> erased(std::size_t count) {
    return std::vector<uint8_t>(count, 0xFF);
}

std::vector<uint8_t> erasedExcept(std::size_t count,
                                  std::initializer_list<std::pair<int, uint8_t>> bytes) {
    std::vector<uint8_t> memory = erased(count);
    // The address is not checked against count, so a row must keep it below count or the write
    // lands outside the vector.
    for (const auto& [address, value] : bytes)
        memory[static_cast<std::size_t>(address)] = value;
    return memory;
}

TEST(BlankScanTest, CountsEveryByteThatIsNotErasedAndNamesTheLowest) {
    struct Case {
        const char* name;
        std::vector<uint8_t> memory;
        int count;
        // Stays 0 when nothing is found, so only count tells the erased row from the first-byte
        // row.
        int firstAddress;
    };
    const Case cases[] = {
        {"nothing to look at", {}, 0, 0},
        {"erased", erased(2048), 0, 0},
        {"first byte", erasedExcept(2048, {{0, 0x00}}), 1, 0},
        {"last byte", erasedExcept(2048, {{2047, 0xFE}}), 1, 2047},
        // A cell with a single bit cleared is not erased: 0x7F and 0xFE count.
        {"scattered", erasedExcept(4096, {{0x3FF, 0x7F}, {0x10, 0xFE}, {0x800, 0x00}}), 3, 0x10},
        {"all written", std::vector<uint8_t>(128, 0x00), 128, 0},
        {"32 KB, top byte", erasedExcept(32768, {{32767, 0x12}}), 1, 32767},
    };
    for (const Case& c : cases) {
        const NonBlank found = FindNonBlank(c.memory);
        EXPECT_EQ(found.count, c.count) << c.name;
        EXPECT_EQ(found.firstAddress, c.firstAddress) << c.name;
        EXPECT_EQ(found.blank(), c.count == 0) << c.name;
    }
}

} // namespace
