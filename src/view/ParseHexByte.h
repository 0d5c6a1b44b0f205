#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// What the edit box accepts: one or two hex digits, either case, nothing else (no blanks).
std::optional<uint8_t> ParseHexByte(std::string_view text);

// What the go-to-address window accepts: one to four hex digits, either case, nothing else.
std::optional<int> ParseHexAddress(std::string_view text);
