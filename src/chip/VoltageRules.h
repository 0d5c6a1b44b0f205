#pragma once

#include "chip/ChipTable.h"

#include <cstdint>
#include <optional>

// How the programming voltage and the voltage list ("5", "12") follow from a chip choice.
enum class UppEnabled { Enable, Disable, Leave };

struct VoltageChoice {
    uint8_t voltage;       // 5 or 12
    int uppIndex;          // item of the voltage list to show: 0 for "5", 1 for "12"
    UppEnabled uppEnabled; // what happens to the list's enabled state
};

// 12 V for the variant byte 0xFF (the 12 V version of a 40-pin chip), 5 V for any other.
uint8_t VoltageForVariant(uint8_t variant);

// Item of the voltage list that shows this voltage.
int UppIndexForVoltage(uint8_t voltage);

// Voltage chosen by hand in the voltage list.
uint8_t VoltageForUppIndex(int index);

// After an identification that matched `row`. The list is enabled only for a 40-pin chip
// when automatic mode is off; with automatic mode on its enabled state is left alone.
VoltageChoice VoltageAfterIdentification(int row, uint8_t variant, bool autoMode);

// After the user picks `row` in the chip list: a chip always programmed at 12 V forces 12 V;
// any other chip leaves voltage and list as they are (nullopt).
std::optional<VoltageChoice> VoltageAfterChipChoice(int row);

// The voltage in force after an erase. The erase itself runs at the variant byte's voltage;
// afterwards the chip the signature names sets it as an identification would (a chip always
// programmed at 12 V stays at 12 V), and a signature no row takes leaves `before` in force.
uint8_t VoltageAfterErase(const IdBuffer& id, uint8_t before);
