#pragma once

#include "MemoryImage.h"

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

// Outcome of a load or a save. Format errors carry no text: the command that called knows
// which message to show. I/O errors carry the reason of the failure.
struct FileResult {
    FileStatus status = FileStatus::Ok;
    std::string error;
    // One past the highest address the file gave a byte for, also where that lies beyond the
    // buffer: a binary file's length, the top of a HEX or EEP file's data.
    std::uint64_t extent = 0;

    bool ok() const { return status == FileStatus::Ok; }

    static FileResult success(std::uint64_t extent = 0) { return {FileStatus::Ok, {}, extent}; }
    static FileResult formatError() { return {FileStatus::FormatError, {}, 0}; }
    static FileResult ioError(std::string reason) {
        return {FileStatus::IoError, std::move(reason), 0};
    }
};
