/*
 * Accepts the pair only when both digits decode: "3F" gives 3 * 16 + 15 = 63, "3G" gives nullopt.
 */
#include "files/HexToByte.h"

std::optional<uint8_t> HexToByte(std::string_view text) {
    if (text.size() != 2) {
        return std::nullopt;
    }
    std::optional<uint8_t> high = HexDigit(text[0]);
    std::optional<uint8_t> low = HexDigit(text[1]);
    if (!high || !low) {
        return std::nullopt;
    }
    return static_cast<uint8_t>(*high << 4 | *low);
}
