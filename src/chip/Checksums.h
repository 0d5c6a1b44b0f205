#pragma once

#include <cstdint>
#include <span>
#include <string>

// Checksums of a memory image, to compare with what a release note or another tool gives.

// CRC-32 of the bytes: the common IEEE one (reflected, polynomial 0xEDB88320, start and final
// XOR 0xFFFFFFFF) that zlib, zip and Python's zlib.crc32 compute. `previous` continues a CRC
// over data that came in pieces, as zlib's crc32(previous, ...) does; 0 starts one.
uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t previous = 0);

// Sum of the bytes, modulo 65536: the checksum many programmers show beside the CRC.
uint16_t ByteSum16(std::span<const uint8_t> bytes);

struct MemoryChecksum {
    uint32_t crc32 = 0;
    uint16_t sum16 = 0;
    int size = 0;
};

// Checksums of a memory as it would stand in a chip with `size` bytes of it: bytes [0, size)
// of the image, and 0xFF (an erased cell) for every address past the end of `image`. A
// negative size counts as 0.
MemoryChecksum ChipMemoryChecksum(std::span<const uint8_t> image, int size);

// "CBF43926": a CRC-32 as the status bar, the log and the JSON events write it.
std::string Crc32Text(uint32_t crc);

// "crc32=CBF43926 sum16=01DD size=9": upper-case hexadecimal, fixed width, so scripts can
// compare it as text.
std::string FormatChecksum(const MemoryChecksum& checksum);
