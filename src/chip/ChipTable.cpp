/*
 * Searches the constant chip table by signature or name and derives text, sizes and the family
 * byte from a row. A failed search gives -1, which only ChipName accepts; the other functions that
 * take a row index the table unchecked, so test the row first.
 */
#include "chip/ChipTable.h"

#include <cstdio>

#include "chip/MemoryKind.h"

std::string SignatureText(const IdBuffer& id) {
    char text[12];
    // Three pairs and two blanks make 8 characters, 9 with the terminator, so nothing is cut.
    std::snprintf(text, sizeof text, "%02X %02X %02X", id[1], id[2], id[3]);
    return text;
}

int MatchSignature(const IdBuffer& id) {
    const uint8_t manufacturer = id[1];
    const uint8_t device = id[2];
    const uint8_t variant = id[3];
    for (int row = 0; row < ChipCount; ++row) {
        const auto& sig = ChipTable[row].Signature;
        if (sig[0] == manufacturer && sig[1] == device && sig[2] == variant)
            return row;
    }
    // The 40-pin chips come in a 12 V and a 5 V version that differ only in the variant byte.
    if (device == 0x51 || device == 0x52 || device == 0x55) {
        // Reached only when no row fits exactly: 1E 52 05 misses AT89C52's FF variant and still
        // gives row 1.
        for (int row = 0; row < ChipCount; ++row) {
            const auto& sig = ChipTable[row].Signature;
            if (sig[0] == manufacturer && sig[1] == device)
                return row;
        }
    }
    return -1;
}

uint8_t ChipTypeByte(int row) {
    const TChip& chip = ChipTable[row];
    // Must be tested first: the AT90S rows also set Always12V and would otherwise return 1.
    if (chip.HasEeprom)
        return 2;
    return chip.Always12V ? 1 : 0;
}

int32_t MemorySize(int row, uint8_t memoryKind) {
    const TChip& chip = ChipTable[row];
    return memoryKind == mkEeprom ? chip.EepromSize : chip.FlashSize;
}

int FindChip(std::string_view name) {
    for (int row = 0; row < ChipCount; ++row)
        if (ChipTable[row].Name == name)
            return row;
    return -1;
}

std::string ChipName(int row) {
    return row >= 0 && row < ChipCount ? std::string(ChipTable[static_cast<size_t>(row)].Name)
                                       : std::string();
}
