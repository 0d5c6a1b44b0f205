#pragma once

#include "chip/MemoryImage.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The file formats work on the first ImageSize bytes of a memory buffer; byte n holds address n.
inline constexpr std::size_t FileImageSize = ImageSize;

// A HEX or EEP text is not read when it is longer than this: four times a HEX file giving each
// address of its whole 64 KB range a record of its own, room enough for any comments.
inline constexpr std::size_t MaxTextImageSize = std::size_t{4} << 20;

// The part of an extent the buffer holds.
inline int32_t LoadedLength(std::uint64_t extent) {
    return static_cast<int32_t>(extent < FileImageSize ? extent : FileImageSize);
}

enum class FileStatus { Ok, FormatError, IoError };

// What is wrong with the line a text reader stopped at.
enum class FormatFault : uint8_t {
    None,
    BadChecksum,
    CutShort, // the line ends before the record does
    NotHexDigit,
    UnknownType,   // a record type the reader does not know
    BadLength,     // a byte count that does not fit the record's type
    AddressBeyond, // the record's addresses run past the format's address space
    NoSeparator,   // an EEP line without ":" after its four address digits
    BadCount,      // an S-record count that does not match the data records before it
};

// Where a text reader stopped: its 1-based line number and why. Line 0 with no fault when it
// did not stop.
struct FormatProblem {
    std::size_t line = 0;
    FormatFault fault = FormatFault::None;
};

// Outcome of a load or a save. Format errors carry the line and its fault, not a message: the
// command that called knows which message to show. I/O errors carry the reason of the failure.
struct FileResult {
    FileStatus status = FileStatus::Ok;
    std::string error;
    // One past the highest address the file gave a byte for, also where that lies beyond the
    // buffer: a binary file's length, the top of a HEX or EEP file's data.
    std::uint64_t extent = 0;
    FormatProblem problem; // of a format error

    bool ok() const { return status == FileStatus::Ok; }

    static FileResult success(std::uint64_t extent = 0) { return {FileStatus::Ok, {}, extent, {}}; }
    static FileResult formatError(FormatProblem problem = {}) {
        return {FileStatus::FormatError, {}, 0, problem};
    }
    static FileResult ioError(std::string reason) {
        return {FileStatus::IoError, std::move(reason), 0, {}};
    }
};
