/*
 * Checks how signature bytes lead to a row of the chip table, and that the rows agree with
 * themselves. The signature cases run as a value-parameterised suite, while the plain tests walk
 * the table by index or look chips up by name. Row numbers and sizes are written out as literals,
 * so a reordered table can fail here as well as a wrong entry.
 */
#include "chip/ChipTable.h"
#include "chip/MemoryKind.h"

#include <gtest/gtest.h>

namespace {

struct MatchCase {
    uint8_t manufacturer, device, variant;
    // Index into the chip table, or -1 when nothing may match.
    int row;
};

class MatchSignatureTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchSignatureTest, FindsTheRow) {
    const MatchCase c = GetParam();
    // The adapter byte in index 0 must never matter.
    for (uint8_t adapter : {0x00, 0x01, 0xFF}) {
        const IdBuffer id{adapter, c.manufacturer, c.device, c.variant};
        EXPECT_EQ(MatchSignature(id), c.row)
            << std::hex << int(c.manufacturer) << ' ' << int(c.device) << ' ' << int(c.variant);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Signatures, MatchSignatureTest,
    ::testing::Values(MatchCase{0x1E, 0x51, 0xFF, 0}, MatchCase{0x1E, 0x52, 0xFF, 1},
                      MatchCase{0x1E, 0x55, 0xFF, 2}, MatchCase{0x1E, 0x11, 0x00, 3},
                      MatchCase{0x1E, 0x21, 0x00, 4}, MatchCase{0x1E, 0x41, 0xFF, 5},
                      MatchCase{0x1E, 0x90, 0x01, 6}, MatchCase{0x1E, 0x91, 0x01, 7},
                      // 5 V versions of the 40-pin chips through the fall-back
                      MatchCase{0x1E, 0x51, 0x05, 0}, MatchCase{0x1E, 0x55, 0x05, 2},
                      MatchCase{0x1E, 0x52, 0x00, 1},
                      // no fall-back outside the 40-pin family
                      MatchCase{0x1E, 0x41, 0x00, -1}, MatchCase{0x1E, 0x21, 0xFF, -1},
                      MatchCase{0x1E, 0x91, 0xFF, -1},
                      // unknown or AT87 parts
                      MatchCase{0xFF, 0xFF, 0xFF, -1}, MatchCase{0x1E, 0x87, 0x01, -1},
                      // another manufacturer never matches, fall-back included
                      MatchCase{0x1F, 0x51, 0xFF, -1}, MatchCase{0x00, 0x52, 0x05, -1},
                      MatchCase{0x1F, 0x90, 0x01, -1}));

TEST(ChipTableTest, FamiliesGiveTheChipTypeByte) {
    // One value per row, indexed by row: a chip added to the table needs its value here, or the
    // loop reads past the array.
    const uint8_t expected[8] = {0, 0, 0, 1, 1, 1, 2, 2};
    for (int row = 0; row < ChipCount; ++row)
        EXPECT_EQ(ChipTypeByte(row), expected[row]) << ChipTable[row].Name;
}

TEST(ChipTableTest, SizesAreBlockMultiplesAndFitTheBuffer) {
    for (const TChip& chip : ChipTable) {
        EXPECT_EQ(chip.FlashSize % 32, 0) << chip.Name;
        EXPECT_EQ(chip.EepromSize % 32, 0) << chip.Name;
        EXPECT_LE(chip.FlashSize, 32768) << chip.Name;
        // Size and flag are stored separately, so both are reduced to a truth value and must
        // agree: 128 bytes go with a set flag, 0 bytes with a clear one.
        EXPECT_EQ(chip.EepromSize > 0, chip.HasEeprom != 0) << chip.Name;
    }
    EXPECT_EQ(MemorySize(FindChip("AT89C4051"), mkFlash), 4096);
    EXPECT_EQ(MemorySize(FindChip("AT90S2313"), mkFlash), 2048);
    EXPECT_EQ(MemorySize(FindChip("AT90S2313"), mkEeprom), 128);
    EXPECT_EQ(MemorySize(FindChip("AT89C51"), mkEeprom), 0);
    // An unknown name gives -1, which is no valid row to index the table with.
    EXPECT_EQ(FindChip("AT89C99"), -1);
}

} // namespace
