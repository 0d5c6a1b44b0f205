/*
 * Checks the CRC-32 and the 16-bit byte sum, alone and as the checksum of a whole chip, and the
 * text they are printed as. Fixed expected values pin the algorithms; the later tests reuse some
 * of them for data cut in two and for an image shorter or longer than the chip.
 */
#include "chip/Checksums.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> bytesOf(const std::string& text) {
    // The iterator pair copies the characters alone, with no terminating zero, which would change
    // both sums.
    return {text.begin(), text.end()};
}

std::vector<uint8_t> filled(std::size_t count, uint8_t value) {
    return std::vector<uint8_t>(count, value);
}

// Expected values computed with Python: zlib.crc32(data), sum(data) & 0xFFFF.
TEST(ChecksumsTest, CrcAndSumMatchZlib) {
    std::vector<uint8_t> ramp(256);
    // 256 elements starting at 0 end exactly at FF, so each byte value occurs once and the sum is
    // 32640, or 7F80.
    std::iota(ramp.begin(), ramp.end(), uint8_t{0});
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        uint32_t crc;
        uint16_t sum;
    };
    const Case cases[] = {
        {"empty", {}, 0x00000000, 0x0000},
        {"check string", bytesOf("123456789"), 0xCBF43926, 0x01DD},
        {"one byte", bytesOf("a"), 0xE8B7BE43, 0x0061},
        {"fox", bytesOf("The quick brown fox jumps over the lazy dog"), 0x414FA339, 0x0FD9},
        {"0..255", ramp, 0x29058C73, 0x7F80},
        {"1 KB erased", filled(1024, 0xFF), 0xB83AFFF4, 0xFC00},
        {"2 KB erased (sum wraps)", filled(2048, 0xFF), 0x3F55D17F, 0xF800},
        {"32 KB zero", filled(32768, 0x00), 0x011FFCA6, 0x0000},
    };
    // The sum keeps its low 16 bits: 2048 bytes of FF add up to 7F800, which leaves F800.
    for (const Case& c : cases) {
        EXPECT_EQ(Crc32(c.data), c.crc) << c.name;
        EXPECT_EQ(ByteSum16(c.data), c.sum) << c.name;
    }
}

TEST(ChecksumsTest, CrcContinuesOverPieces) {
    const std::vector<uint8_t> data = bytesOf("123456789");
    const std::span<const uint8_t> all(data);
    // The first piece's CRC is passed as the start for the second. The cuts at 0 and 9 leave one
    // piece empty, so an empty piece must change nothing and a start of 0 must equal a fresh one.
    for (std::size_t cut = 0; cut <= data.size(); ++cut)
        EXPECT_EQ(Crc32(all.subspan(cut), Crc32(all.first(cut))), 0xCBF43926u) << cut;
}

TEST(ChecksumsTest, ChipMemoryCountsTheGapsAsErasedCells) {
    // A 2 KB chip holding 02 00 10 75 at address 0, the rest erased; Python gives
    // crc32 3C44E737, sum F48B over the 2048 bytes.
    const std::vector<uint8_t> head = {0x02, 0x00, 0x10, 0x75};
    std::vector<uint8_t> full = filled(32768, 0xFF);
    std::copy(head.begin(), head.end(), full.begin());
    // The whole image buffer and only its start give the same: only [0, size) counts.
    const std::vector<uint8_t>* images[] = {&head, &full};
    for (const std::vector<uint8_t>* image : images) {
        const MemoryChecksum checksum = ChipMemoryChecksum(*image, 2048);
        EXPECT_EQ(checksum.crc32, 0x3C44E737u);
        // 2044 bytes of FF plus 02, 00, 10 and 75 give 7F48B, cut to F48B.
        EXPECT_EQ(checksum.sum16, 0xF48B);
        EXPECT_EQ(checksum.size, 2048);
    }
    // Bytes past the chip's size do not count.
    full[2048] = 0x00;
    EXPECT_EQ(ChipMemoryChecksum(full, 2048).crc32, 0x3C44E737u);
    // Nothing held: an erased chip.
    EXPECT_EQ(ChipMemoryChecksum({}, 1024).crc32, 0xB83AFFF4u);
    // Equals the 1 KB erased row above, since every missing byte counts as FF.
    EXPECT_EQ(ChipMemoryChecksum({}, 1024).sum16, 0xFC00);
    // A negative size counts as no bytes at all, although the buffer is full.
    EXPECT_EQ(ChipMemoryChecksum(full, -5).size, 0);
    EXPECT_EQ(ChipMemoryChecksum(full, -5).crc32, 0u);
}

TEST(ChecksumsTest, FormatHasFixedWidthUpperCaseHex) {
    EXPECT_EQ(FormatChecksum({0xCBF43926, 0x01DD, 9}), "crc32=CBF43926 sum16=01DD size=9");
    // The CRC is padded to eight digits and the sum to four, while the size is decimal without
    // padding.
    EXPECT_EQ(FormatChecksum({0x0000ABCD, 0x000F, 0}), "crc32=0000ABCD sum16=000F size=0");
    EXPECT_EQ(FormatChecksum({0xFFFFFFFF, 0xFFFF, 32768}), "crc32=FFFFFFFF sum16=FFFF size=32768");
}

} // namespace
