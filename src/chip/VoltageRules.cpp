/*
 * Derives the programming voltage, 5 or 12, and the matching list item from a chip row and its
 * variant byte.
 */
#include "chip/VoltageRules.h"

#include "chip/ChipTable.h"

uint8_t VoltageForVariant(uint8_t variant) {
    return variant == 0xFF ? 12 : 5;
}

int UppIndexForVoltage(uint8_t voltage) {
    return voltage == 12 ? 1 : 0;
}

uint8_t VoltageForUppIndex(int index) {
    return index == 1 ? 12 : 5;
}

VoltageChoice VoltageAfterIdentification(int row, uint8_t variant, bool autoMode) {
    // The flag must come before the variant byte: an AT89C2051 has variant 00, which alone would
    // give 5 V.
    if (ChipTable[row].Always12V)
        return {12, 1, UppEnabled::Disable};
    const uint8_t voltage = VoltageForVariant(variant);
    return {voltage, UppIndexForVoltage(voltage),
            autoMode ? UppEnabled::Leave : UppEnabled::Enable};
}

std::optional<VoltageChoice> VoltageAfterChipChoice(int row) {
    if (ChipTable[row].Always12V)
        return VoltageChoice{12, 1, UppEnabled::Disable};
    return std::nullopt;
}

uint8_t VoltageAfterErase(const IdBuffer& id, uint8_t before) {
    // Signature 1E 52 05 falls back to the AT89C52 row, and its variant then gives 5 V.
    const int row = MatchSignature(id);
    if (row < 0)
        return before;
    // The automatic mode only decides the list's enabled state, which an erase leaves alone.
    return VoltageAfterIdentification(row, id[3], false).voltage;
}
