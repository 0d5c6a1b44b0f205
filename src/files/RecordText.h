#pragma once

#include "files/FileResult.h"
#include "files/TextReadReport.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Pieces the Intel HEX and S-record codecs share: both write each byte as two hex digits, and
// both read records whose fields sit at fixed positions of a line.

// The byte written as two hex digits at `pos` of the line: CutShort when the line ends before
// both digits, NotHexDigit when one is not a hex digit, else None with `value` set.
FormatFault RecordByte(std::string_view line, std::size_t pos, uint8_t& value);

// Stores `data` from `address` on into the buffer's first `limit` bytes; bytes at or above
// `limit` are dropped, never wrapped round. The report learns one past the last address given.
void StoreRecordData(std::span<uint8_t> buffer, std::size_t limit, std::uint64_t address,
                     std::span<const uint8_t> data, TextReadReport& report);

// How many bytes a writer looks at: `size`, no more than the buffer and the file image hold.
std::size_t WritableLength(std::size_t bufferSize, int32_t size);

// The address of the last byte other than 0xFF below `length`; 0 when there is none.
std::size_t LastUsedAddress(std::span<const uint8_t> buffer, std::size_t length);

// Upper-case hex digits of the byte's low eight bits.
void AppendHexByte(std::string& out, unsigned value);
