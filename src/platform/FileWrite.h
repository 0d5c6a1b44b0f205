#pragma once

#include "i18n/PluralText.h"
#include "i18n/Text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Reading and writing whole files by UTF-8 path. Failures carry the reason in the program's
// Russian (SystemReason).

// Outcome of a file operation; `error` is the reason when it failed.
struct FileIoResult {
    bool ok = true;
    std::string error;
};

// Replaces the file's contents with `data` so that a failure part-way never destroys what was
// there: the bytes go to a temporary file with a short name in the same directory, which is
// renamed over the target only after all of them were written. An existing target keeps its
// owner, group and mode, and a symbolic link keeps pointing at the file it names. When no
// temporary file can be made beside the target (a folder the user may not write, a full disk)
// or the owner cannot be kept, an existing writable target is written in place
// (WriteFileInPlace). A directory, a device or a pipe is never written, nor a file with no
// write bit for anyone (on Windows: marked read-only), whoever runs the program.
FileIoResult WriteFileReplacing(const std::string& path, std::string_view data);

// Overwrites an existing file from its start and cuts it to the length of `data`; a file with
// no write bit for anyone is refused, as above. Room for a longer file is reserved before the
// first byte is written, so a full disk fails the write with the old contents intact.
FileIoResult WriteFileInPlace(const std::string& path, std::string_view data);

// What a read got. `missing` is set (with ok false) when the file does not exist (a path
// through a plain file included); `fileSize`
// is the size of the whole file, also when only its start was read.
struct FileReadResult {
    bool ok = true;
    bool missing = false;
    std::string data;
    std::string error;
    std::uint64_t fileSize = 0;
};

// The whole file, read-only and in binary. Only regular files are read: a directory, a device
// or a pipe is refused without reading (or waiting on) it, and so is a file of more than
// `limit` bytes.
FileReadResult ReadWholeFile(const std::string& path, std::size_t limit);

// At most `limit` bytes from the start of a regular file, read-only.
FileReadResult ReadFileStart(const std::string& path, std::size_t limit);

// Reasons of the refusals above.
namespace FileRefusal {
inline constexpr Text NotRegular = Text("Это не обычный файл, а устройство или канал");
// %1 the limit in bytes
inline constexpr PluralText TooLarge =
    PluralText("Файл слишком велик: больше %1 байт", "Файл слишком велик: больше %1 байт");
} // namespace FileRefusal
