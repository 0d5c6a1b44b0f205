#pragma once

#include <cstdint>
#include <optional>

// Value of one hexadecimal digit, either case: the one reading of hex digits that the line
// transcripts, the image files and the hex view's boxes share.
inline std::optional<uint8_t> HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<uint8_t>(c - 'a' + 10);
    return std::nullopt;
}
