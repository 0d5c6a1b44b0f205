#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// What the edit box accepts: one or two hex digits, either case, nothing else (no blanks).
std::optional<uint8_t> ParseHexByte(std::string_view text);
