#pragma once

#include <cstdint>
#include <string>

// The window's production aids as the configuration keeps them: where a serial number goes
// and how it counts, and the programming log. Kept as the user entered them; the window checks
// them (place, fit) when they are taken and before each programming run.
struct ProductionSettings {
    bool SerialOn = false;
    std::string SerialMemory = "flash"; // "flash" or "eeprom"
    std::string SerialAddress = "0";    // decimal, or hexadecimal after 0x
    int32_t SerialLength = 2;           // bytes, 1..8
    std::string SerialFormat = "le";    // "le", "be", "bcd" or "ascii"
    uint64_t SerialNext = 1;            // the number the next programmed chip gets
    uint64_t SerialStep = 1;            // added after each chip that passed; never 0

    std::string LogFile; // the programming log (CSV); empty: no log

    bool operator==(const ProductionSettings&) const = default;
};
