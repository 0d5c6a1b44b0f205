#pragma once

#include "files/FileResult.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Motorola S-record images: a line "S", the record type digit, the byte count (the bytes that
// follow: address, data, checksum), the address, the data and the checksum, the ones'
// complement of the low byte of the sum of the count, address and data bytes.
//
// Reading sets the first 32768 bytes of the buffer (fewer when the buffer is shorter) to 0xFF
// and stores the data of S1, S2 and S3 records (16-, 24- and 32-bit addresses) into them. Lines
// end as TextLineReader ends them; lines that do not start with "S" are skipped. S0 (header)
// and S7, S8, S9 (end, with a start address) are checked and skipped; S5 and S6 must give the
// number of data records before them. Every record's fields and checksum are checked: a field
// missing or not hexadecimal, a type not listed, a count too small for the record's address,
// a checksum that does not match, a wrong record count or data above the 32-bit address
// space stops the load with a format error, and `problem`, when given, receives the line and
// why; the buffer keeps what earlier lines stored and nothing of the bad record. Text after
// the checksum is not read. Bytes addressed at 32768 or above are dropped, never wrapped
// round; `extent`, when given, receives one past the highest address a data byte was given
// for, dropped ones included.
bool ReadSRecordText(std::string_view text, std::span<uint8_t> buffer,
                     std::uint64_t* extent = nullptr, FormatProblem* problem = nullptr);

// Reads the file into the buffer; the result's extent and problem are ReadSRecordText's. The
// buffer is erased before the file is opened. A file longer than MaxTextImageSize is refused
// unread. To keep the user's buffer when the load fails, pass a scratch copy and take it over
// on success.
FileResult LoadSRecordFile(std::span<uint8_t> buffer, const std::string& fileName);

// An empty S0 header, S1 records covering addresses 0 up to the last byte other than 0xFF
// below `size` (address 0 alone when there is none), 16 bytes each but the last, then the S9
// end; upper-case, CR LF.
std::string FormatSRecordText(std::span<const uint8_t> buffer, int32_t size);

// Writes FormatSRecordText to the file; `size` is the current chip's FlashSize. The file is
// replaced only once the whole text was written.
FileResult SaveSRecordFile(std::span<const uint8_t> buffer, const std::string& fileName,
                           int32_t size);
