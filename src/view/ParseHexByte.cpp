#include "ParseHexByte.h"

namespace {

int digitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<int> parseHex(std::string_view text, std::size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        const int digit = digitValue(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + digit;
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
