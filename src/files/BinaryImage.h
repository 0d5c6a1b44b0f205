#pragma once

#include "FileResult.h"

#include <cstdint>
#include <span>
#include <string>

// Raw binary images: file byte i is the byte at address i, no header. The length is the
// current chip's FlashSize for either memory.

// Erases the buffer's first 32768 bytes to 0xFF before opening, then reads at most `size`
// bytes of the file from address 0; the rest of a longer file is ignored. The file is opened
// for reading and writing, so a file that may not be written fails to open. Any file is an
// image: only I/O failures are errors.
FileResult LoadBinFile(std::span<uint8_t> buffer, const std::string& fileName, int32_t size);

// Writes the buffer's first `size` bytes, untrimmed; the file is replaced only once all of them
// were written.
FileResult SaveBinFile(std::span<const uint8_t> buffer, const std::string& fileName, int32_t size);
