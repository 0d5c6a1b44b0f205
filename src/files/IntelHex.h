#pragma once

#include "FileResult.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Intel HEX images: data records with 16-bit addresses.
//
// Reading sets the first 32768 bytes of the buffer (fewer when the buffer is shorter) to 0xFF
// and stores the data records into them. Lines end as TextLineReader ends them. Lines that do
// not start with ":" and records with a byte count of 0 (the end record among them) are
// skipped, whatever follows the count. In a record with data, a bad byte count or address, a
// record type other than 00, a data pair or the checksum pair missing or not hexadecimal, or a
// checksum that does not match stops the load with a format error; the buffer keeps what
// earlier lines stored and nothing of the bad record. Text after the checksum is not read.
// Bytes addressed at 32768 or above (a record may reach 0xFFFF + 255) are dropped: the buffer
// only holds 32 KB and no chip has more Flash than that, so they could never be programmed
// anyway. `extent`, when given, receives one past the highest address a data byte was given
// for, dropped ones included.
bool ReadHexText(std::string_view text, std::span<uint8_t> buffer, std::uint64_t* extent = nullptr);

// Reads the file into the buffer; the result's extent is ReadHexText's. The buffer is erased
// before the file is opened. A file longer than MaxTextImageSize is refused unread. To keep
// the user's buffer when the load fails, pass a scratch copy and take it over on success.
FileResult LoadHexFile(std::span<uint8_t> buffer, const std::string& fileName);

// The records covering addresses 0 up to the last byte other than 0xFF below `size` (address 0
// alone when there is none), 16 bytes each but the last, upper-case, CR LF, then the end
// record.
std::string FormatHexText(std::span<const uint8_t> buffer, int32_t size);

// Writes FormatHexText to the file; `size` is the current chip's FlashSize. The file is
// replaced only once the whole text was written.
FileResult SaveHexFile(std::span<const uint8_t> buffer, const std::string& fileName, int32_t size);
