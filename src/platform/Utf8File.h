#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

// Paths are UTF-8 strings throughout the program. These are the only places they meet the
// system: on Windows they go through the wide-character API, so a folder named in Cyrillic
// opens whatever the ANSI code page is.

std::filesystem::path PathFromUtf8(std::string_view path);
std::string Utf8FromPath(const std::filesystem::path& path);

// open() with O_* flags from <fcntl.h> (_wopen on Windows, always binary there; close-on-exec
// elsewhere). -1 with errno set when it fails.
int OpenFileDescriptor(const std::string& path, int flags, int permissions = 0666);

// fopen() for the modes "rb", "r+b", "wb", "ab" and "wbx" (create, failing when the file
// exists), the same on every system. Null with errno set when it fails.
std::FILE* OpenFile(const std::string& path, const char* mode);

// Moves `from` over `to`, replacing a file there (MoveFileExW on Windows, where the C rename
// cannot replace). Empty on success, else the system's reason.
std::string RenameReplacing(const std::string& from, const std::string& to);
