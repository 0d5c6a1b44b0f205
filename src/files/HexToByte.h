#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Value of one hexadecimal digit, either case.
std::optional<uint8_t> HexDigit(char c);

// The byte written as exactly two hexadecimal digits (either case), high digit first; nullopt
// for anything else, a missing digit or a longer text included.
std::optional<uint8_t> HexToByte(std::string_view text);
