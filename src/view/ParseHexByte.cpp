/*
 * Parses short hex strings into numbers, with one shared routine and a digit limit for each
 * caller.
 */
#include "view/ParseHexByte.h"

#include "platform/HexDigit.h"

namespace {

std::optional<int> parseHex(std::string_view text, std::size_t maxDigits) {
    // The limit also bounds the value: two digits fit a byte, four stay within 0xFFFF.
    if (text.empty() || text.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        const std::optional<uint8_t> digit = HexDigit(c);
        if (!digit)
            return std::nullopt;
        value = value * 16 + *digit;
    }
    return value;
}

} // namespace

std::optional<uint8_t> ParseHexByte(std::string_view text) {
    const std::optional<int> value = parseHex(text, 2);
    if (!value)
        return std::nullopt;
    return static_cast<uint8_t>(*value);
}

std::optional<int> ParseHexAddress(std::string_view text) {
    return parseHex(text, 4);
}
