#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// One row of the chip catalogue.
struct TChip {
    std::string_view Name;
    int32_t FlashSize;
    uint8_t Always12V;                // always programmed at 12 V
    uint8_t HasEeprom;                // data EEPROM, fuse bits and the AT90S lock-bit encoding
    int32_t EepromSize;               // 0 when there is none
    std::array<uint8_t, 3> Signature; // manufacturer, device, variant
};
