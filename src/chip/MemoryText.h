#pragma once

#include "chip/MemoryKind.h"

#include <cstdio>
#include <string>

// How every message names a memory and writes an address, so the window, the command line and
// the logs agree.

// "FLASH" or "EEPROM".
inline const char* MemoryName(MemoryKind kind) {
    return kind == mkEeprom ? "EEPROM" : "FLASH";
}

// An address as four upper-case hex digits at least ("01A0"), without the "h".
inline std::string HexAddress(int address) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(address));
    return text;
}
