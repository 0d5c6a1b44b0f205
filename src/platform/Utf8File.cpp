/*
 * Converts paths between UTF-8 and the system's form, and opens and renames files by UTF-8 path.
 * OpenFile translates a mode string into O_* flags, gets a descriptor from OpenFileDescriptor and
 * wraps it in a stream, so the platform's opening rules apply to streams too. On Windows, opening
 * and renaming both go through Wide.
 */
#include "platform/Utf8File.h"

#include "platform/SystemReason.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

// The char8_t string tells std::filesystem that the bytes are UTF-8; plain char would be read in
// the native narrow encoding.
std::filesystem::path PathFromUtf8(std::string_view path) {
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

#ifdef _WIN32

namespace {

std::wstring Wide(const std::string& text) {
    if (text.empty())
        return {};
    // MB_ERR_INVALID_CHARS makes malformed UTF-8 fail, giving an empty result, instead of naming a
    // different file through replacement characters.
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                           static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                        wide.data(), length);
    return wide;
}

} // namespace

int OpenFileDescriptor(const std::string& path, int flags, int /*permissions*/) {
    const std::wstring wide = Wide(path);
    if (wide.empty()) {
        errno = ENOENT;
        return -1;
    }
    return _wopen(wide.c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

std::string RenameReplacing(const std::string& from, const std::string& to) {
    if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    return SystemReasonWin32(GetLastError());
}

#else

int OpenFileDescriptor(const std::string& path, int flags, int permissions) {
    int fd = -1;
    // A signal can interrupt a slow open, so EINTR leads to another try rather than an error.
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, permissions);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

std::string RenameReplacing(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return {};
    return SystemReason(errno);
}

#endif

std::FILE* OpenFile(const std::string& path, const char* mode) {
    const std::string_view m(mode);
    const bool update = m.find('+') != std::string_view::npos;
    int flags = 0;
    const char* streamMode = nullptr;
    switch (m.empty() ? '\0' : m.front()) {
    case 'r':
        flags = update ? O_RDWR : O_RDONLY;
        streamMode = update ? "r+b" : "rb";
        break;
    case 'w':
        flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        // Exclusive creation happens in the open call, so "x" is left out of the stream mode.
        if (m.find('x') != std::string_view::npos)
            flags |= O_EXCL;
        streamMode = update ? "w+b" : "wb";
        break;
    case 'a':
        flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        streamMode = update ? "a+b" : "ab";
        break;
    default:
        errno = EINVAL;
        return nullptr;
    }
    const int fd = OpenFileDescriptor(path, flags);
    if (fd < 0)
        return nullptr;
#ifdef _WIN32
    std::FILE* file = _fdopen(fd, streamMode);
    // A failed wrap does not take over the descriptor, so it is closed here; on success fclose()
    // closes both.
    if (file == nullptr)
        _close(fd);
#else
    std::FILE* file = fdopen(fd, streamMode);
    if (file == nullptr)
        ::close(fd);
#endif
    return file;
}
