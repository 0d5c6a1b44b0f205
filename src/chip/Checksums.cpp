/*
 * Computes a table-driven CRC-32 and a 16-bit byte sum, and formats them as text. For a chip
 * larger than the image, both are continued over 0xFF bytes as if the image had been padded.
 */
#include "chip/Checksums.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// One table entry per byte value, built at compile time.
constexpr std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        // Each entry is the CRC register after the eight bits of one byte value, low bit first.
        uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> CrcTable = makeCrcTable();

} // namespace

uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t previous) {
    // Undoes the final XOR of the previous piece, so the register goes on where it stopped; a
    // previous value of 0 gives the usual start of 0xFFFFFFFF.
    uint32_t c = previous ^ 0xFFFFFFFFu;
    for (uint8_t byte : bytes)
        c = CrcTable[(c ^ byte) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint16_t ByteSum16(std::span<const uint8_t> bytes) {
    uint32_t sum = 0;
    for (uint8_t byte : bytes)
        sum += byte;
    // Overflow of the 32-bit sum would not matter, since 65536 divides 2^32.
    return static_cast<uint16_t>(sum & 0xFFFF);
}

MemoryChecksum ChipMemoryChecksum(std::span<const uint8_t> image, int size) {
    MemoryChecksum result;
    result.size = std::max(size, 0);
    const auto wanted = static_cast<std::size_t>(result.size);
    const std::span<const uint8_t> held = image.first(std::min(wanted, image.size()));
    result.crc32 = Crc32(held);
    uint32_t sum = ByteSum16(held);
    // The erased rest, fed in pieces so no buffer of the chip's size is needed.
    static constexpr std::array<uint8_t, 256> erased = [] {
        std::array<uint8_t, 256> ff{};
        ff.fill(0xFF);
        return ff;
    }();
    // Does not run when the image covers the size. With 600 bytes held of 1000, the missing 400 go
    // in as 256 and 144.
    for (std::size_t done = held.size(); done < wanted;) {
        const std::size_t piece = std::min(wanted - done, erased.size());
        result.crc32 = Crc32(std::span(erased).first(piece), result.crc32);
        sum += static_cast<uint32_t>(piece) * 0xFFu;
        done += piece;
    }
    result.sum16 = static_cast<uint16_t>(sum & 0xFFFF);
    return result;
}

std::string Crc32Text(uint32_t crc) {
    char text[12];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(crc));
    return text;
}

std::string FormatChecksum(const MemoryChecksum& checksum) {
    char text[64];
    std::snprintf(text, sizeof text, "crc32=%08X sum16=%04X size=%d",
                  static_cast<unsigned>(checksum.crc32), static_cast<unsigned>(checksum.sum16),
                  checksum.size);
    return text;
}
