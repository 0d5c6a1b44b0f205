#pragma once

#include "MemoryImage.h"

#include <cstddef>
#include <string>

// The file formats work on the first ImageSize bytes of a memory buffer; byte n holds address n.
inline constexpr std::size_t FileImageSize = ImageSize;

enum class FileStatus { Ok, FormatError, IoError };

// Outcome of a load or a save. Format errors carry no text: the command that called knows
// which message to show. I/O errors carry the system's description of the failure.
struct FileResult {
    FileStatus status = FileStatus::Ok;
    std::string error;

    bool ok() const { return status == FileStatus::Ok; }

    static FileResult success() { return {}; }
    static FileResult formatError() { return {FileStatus::FormatError, {}}; }
    static FileResult ioError(std::string reason) {
        return {FileStatus::IoError, std::move(reason)};
    }
};
