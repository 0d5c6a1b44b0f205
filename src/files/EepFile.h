#pragma once

#include "files/FileResult.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// EEP text images of the EEPROM: one line per byte, "AAAA:VV" (address, ":", value), hex.
//
// Reading sets the buffer's first 32768 bytes to 0xFF and stores each line's value at its
// address; lines end as TextLineReader ends them and may come in any order, the last one for
// an address wins. The format has no checksum: a line is good when it has exactly four hex
// digits, ":", then two hex digits, or one digit ending the line; whatever follows two good
// digits is ignored. The first bad line (an empty one included) ends the load with false,
// keeping what earlier lines stored; `problem`, when given, receives its number and why. Lines
// addressing 32768 or above are dropped like HEX bytes there: nothing of them could reach a chip.
// `extent`, when given, receives one past the highest address a line gave a value for, dropped ones
// included.
bool ReadEepText(std::string_view text, std::span<uint8_t> buffer, std::uint64_t* extent = nullptr,
                 FormatProblem* problem = nullptr);

// Opens and reads the file first, so a file that cannot be read leaves the buffer untouched.
// A file longer than MaxTextImageSize is refused unread. The result's extent and problem are
// ReadEepText's.
FileResult LoadEepFile(std::span<uint8_t> buffer, const std::string& fileName);

// One upper-case line per address 0 .. count - 1, each ending in CR LF; count is the EEPROM
// view's MaxAdres. Nothing is trimmed; count 0 gives an empty text.
std::string FormatEepText(std::span<const uint8_t> buffer, int32_t count);

FileResult SaveEepFile(std::span<const uint8_t> buffer, const std::string& fileName, int32_t count);
