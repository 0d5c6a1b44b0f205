#pragma once

#include "files/FileResult.h"

#include <cstdint>
#include <span>
#include <string>

// Raw binary images: file byte i is the byte at address i, no header. A save writes the
// current chip's FlashSize for either memory.

// Erases the buffer's first 32768 bytes to 0xFF before opening, then reads the file from
// address 0 into them, whatever the chip; the result's extent is the file's length, so the
// caller can tell the user about a file larger than the chip or than the buffer. The file is
// opened read-only. Any regular file is an image: only I/O failures are errors.
FileResult LoadBinFile(std::span<uint8_t> buffer, const std::string& fileName);

// Writes the buffer's first `size` bytes, untrimmed; the file is replaced only once all of them
// were written.
FileResult SaveBinFile(std::span<const uint8_t> buffer, const std::string& fileName, int32_t size);
