#pragma once

#include <cstdint>
#include <span>

// What a blank check found: the bytes that are not 0xFF (an erased cell reads 0xFF).
struct NonBlank {
    int count = 0;        // bytes that are not 0xFF
    int firstAddress = 0; // the lowest of them; 0 when there are none

    bool blank() const { return count == 0; }
};

// Looks at every byte of `bytes` (byte n at address n).
NonBlank FindNonBlank(std::span<const uint8_t> bytes);
