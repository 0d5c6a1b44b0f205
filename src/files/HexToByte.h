#pragma once

#include "platform/HexDigit.h"

#include <cstdint>
#include <optional>
#include <string_view>

// HexDigit(c): the value of one hexadecimal digit, as everything reads it.

// The byte written as exactly two hexadecimal digits (either case), high digit first; nullopt
// for anything else, a missing digit or a longer text included.
std::optional<uint8_t> HexToByte(std::string_view text);
