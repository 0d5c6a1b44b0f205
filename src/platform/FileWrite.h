#pragma once

#include <string>
#include <string_view>

// Outcome of a file operation; `error` is the system's description when it failed.
struct FileIoResult {
    bool ok = true;
    std::string error;
};

// Replaces the file's contents with `data` so that a failure part-way never destroys what was
// there: the bytes go to a temporary file in the same directory, which is renamed over the
// target only after all of them were written. An existing target keeps its permissions, and
// a symbolic link keeps pointing at the file it names. When the directory does not let us
// create the temporary file but the target itself is writable, the target is written in place.
FileIoResult WriteFileReplacing(const std::string& path, std::string_view data);

// The whole file, read in binary. `missing` is set (with ok false) when it does not exist.
struct FileReadResult {
    bool ok = true;
    bool missing = false;
    std::string data;
    std::string error;
};
FileReadResult ReadWholeFile(const std::string& path);

// Reads at most `limit` bytes from the start of the file, opened for reading and writing.
FileReadResult ReadFileForUpdate(const std::string& path, std::size_t limit);
