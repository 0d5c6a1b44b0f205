#pragma once

#include "files/FileResult.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Intel HEX images: data records with 16-bit addresses, placed higher by extended address
// records.
//
// Reading sets the first 32768 bytes of the buffer (fewer when the buffer is shorter) to 0xFF
// and stores the data records (type 00) into them. Lines end as TextLineReader ends them.
// Lines that do not start with ":" and records with a byte count of 0 (the end record among
// them) are skipped, whatever follows the count. An extended segment address record (02)
// makes the data records after it start at its value × 16, an extended linear address record
// (04) at its value << 16; start address records (03, 05) are skipped. Every other record has
// its fields, its data and the checksum pair after them checked; a field missing or not
// hexadecimal, a record type not listed, an 02 or 04 record without exactly two bytes, an 01
// record with data, a checksum that does not match, or data above the 32-bit address space
// stops the load with a format error, and `problem`, when given, receives the line and why;
// the buffer keeps what earlier lines stored and nothing of the bad record. Text after the
// checksum is not read. Bytes addressed at 32768 or above are dropped, never wrapped round:
// the buffer only holds 32 KB and no chip has more Flash than that, so they could never be
// programmed anyway. `extent`, when given, receives one past the highest address a data byte
// was given for, dropped ones included, so the caller can tell the file is larger than the
// chip.
bool ReadHexText(std::string_view text, std::span<uint8_t> buffer, std::uint64_t* extent = nullptr,
                 FormatProblem* problem = nullptr);

// Reads the file into the buffer; the result's extent and problem are ReadHexText's. The buffer is
// erased before the file is opened. A file longer than MaxTextImageSize is refused unread. To keep
// the user's buffer when the load fails, pass a scratch copy and take it over on success.
FileResult LoadHexFile(std::span<uint8_t> buffer, const std::string& fileName);

// The records covering addresses 0 up to the last byte other than 0xFF below `size` (address 0
// alone when there is none), 16 bytes each but the last, upper-case, CR LF, then the end
// record.
std::string FormatHexText(std::span<const uint8_t> buffer, int32_t size);

// Writes FormatHexText to the file; `size` is the current chip's FlashSize. The file is
// replaced only once the whole text was written.
FileResult SaveHexFile(std::span<const uint8_t> buffer, const std::string& fileName, int32_t size);
