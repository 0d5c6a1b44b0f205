#pragma once

#include "chip/TChip.h"

#include <array>
#include <cstdint>
#include <string>

// The eight chips the programmer knows. The row index is the chip index everywhere:
// the chip list, CurrentChip and the argument of SetChipType.
inline constexpr std::array<TChip, 8> ChipTable{{
    {"AT89C51", 4096, 0, 0, 0, {0x1E, 0x51, 0xFF}},
    {"AT89C52", 8192, 0, 0, 0, {0x1E, 0x52, 0xFF}},
    {"AT89C55", 20480, 0, 0, 0, {0x1E, 0x55, 0xFF}},
    {"AT89C1051", 1024, 1, 0, 0, {0x1E, 0x11, 0x00}},
    {"AT89C2051", 2048, 1, 0, 0, {0x1E, 0x21, 0x00}},
    {"AT89C4051", 4096, 1, 0, 0, {0x1E, 0x41, 0xFF}},
    {"AT90S1200(A)", 1024, 1, 1, 64, {0x1E, 0x90, 0x01}},
    {"AT90S2313", 2048, 1, 1, 128, {0x1E, 0x91, 0x01}},
}};

inline constexpr int ChipCount = static_cast<int>(ChipTable.size());

// Identification buffer of ReadSignature: adapter byte, manufacturer, device, variant.
using IdBuffer = std::array<uint8_t, 4>;

// Row of the chip whose signature the buffer holds (index 0 is not looked at), or -1.
// The 5 V versions of the 40-pin chips match their row whatever the variant byte.
int MatchSignature(const IdBuffer& id);

// The signature bytes of the buffer as the program writes them everywhere: "1E 91 01".
std::string SignatureText(const IdBuffer& id);

// Chip family byte that SetChipType sends: 0 for the 40-pin AT89C, 1 for the 20-pin AT89C,
// 2 for the AT90S chips.
uint8_t ChipTypeByte(int row);

// Size in bytes of the chip's Flash or EEPROM.
int32_t MemorySize(int row, uint8_t memoryKind);

// Name of the chip in this row; empty for a row outside the table.
std::string ChipName(int row);

// Index in ChipTable of the chip with this name, or -1.
int FindChip(std::string_view name);
