/*
 * Turns bytes into spaced hex text and back. The parser goes word by word, and a word is checked
 * as a whole before any of it is converted. It stops at the first bad word.
 */
#include "chip/HexPairs.h"

#include "platform/HexDigit.h"

std::string FormatHexPairs(std::span<const uint8_t> bytes) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    // Two digits and a blank per byte, one character more than needed, so the string grows without
    // reallocating.
    text.reserve(bytes.size() * 3);
    for (uint8_t byte : bytes) {
        if (!text.empty())
            text += ' ';
        text += Digits[byte >> 4];
        text += Digits[byte & 0x0F];
    }
    return text;
}

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

} // namespace

HexPairsResult ParseHexPairs(std::string_view text, std::size_t keep) {
    HexPairsResult result;
    std::size_t at = 0;
    while (at < text.size()) {
        if (isBlank(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !isBlank(text[end]))
            ++end;
        const std::string_view word = text.substr(at, end - at);
        bool pairs = word.size() % 2 == 0;
        for (std::size_t i = 0; pairs && i < word.size(); ++i)
            pairs = HexDigit(word[i]).has_value();
        // An odd length fails as well as a wrong digit, so "020" is refused. Bytes from earlier
        // words are dropped, while `count` keeps their number.
        if (!pairs) {
            result.problem = HexPairsResult::Problem::NotPairs;
            result.wordAt = at;
            result.wordLength = word.size();
            result.bytes.clear();
            return result;
        }
        for (std::size_t i = 0; i < word.size(); i += 2) {
            // With `keep` 2, "02 00 30" stores 02 and 00 but counts 3. The digits were checked
            // above, so both optionals hold values.
            if (result.bytes.size() < keep)
                result.bytes.push_back(
                    static_cast<uint8_t>(*HexDigit(word[i]) * 16 + *HexDigit(word[i + 1])));
            ++result.count;
        }
        at = end;
    }
    if (result.count == 0)
        result.problem = HexPairsResult::Problem::Empty;
    return result;
}
