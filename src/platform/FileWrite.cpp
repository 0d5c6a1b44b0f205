#include "FileWrite.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string SystemError(int code) {
    return std::generic_category().message(code);
}

// Writes everything and closes the stream; on failure the stream is closed as well.
FileIoResult WriteAndClose(std::FILE* file, std::string_view data) {
    FileIoResult result;
    if (!data.empty() && std::fwrite(data.data(), 1, data.size(), file) != data.size()) {
        result = {false, SystemError(errno)};
    }
    if (result.ok && std::fflush(file) != 0) {
        result = {false, SystemError(errno)};
    }
#ifndef _WIN32
    // The rename must not land before the data does, or a crash leaves an empty file.
    if (result.ok && fsync(fileno(file)) != 0 && errno != EINVAL) {
        result = {false, SystemError(errno)};
    }
#endif
    if (std::fclose(file) != 0 && result.ok) {
        result = {false, SystemError(errno)};
    }
    return result;
}

fs::path ResolveLinks(const fs::path& path) {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        fs::path resolved = fs::weakly_canonical(path, ec);
        if (!ec) {
            return resolved;
        }
    }
    return path;
}

std::string TemporaryName(const fs::path& target) {
    static constexpr char digits[] = "0123456789abcdef";
    std::random_device random;
    std::string suffix;
    for (int i = 0; i < 8; ++i) {
        suffix += digits[random() % 16];
    }
    fs::path dir = target.parent_path();
    return (dir / ("." + target.filename().string() + ".tmp" + suffix)).string();
}

FileIoResult WriteInPlace(const fs::path& target, std::string_view data) {
    std::FILE* file = std::fopen(target.string().c_str(), "wb");
    if (file == nullptr) {
        return {false, SystemError(errno)};
    }
    return WriteAndClose(file, data);
}

} // namespace

FileIoResult WriteFileReplacing(const std::string& path, std::string_view data) {
    if (path.empty()) {
        return {false, SystemError(ENOENT)};
    }
    const fs::path target = ResolveLinks(fs::path(path));
    std::error_code ec;
    const fs::file_status targetStatus = fs::status(target, ec);
    const bool targetExists = fs::exists(targetStatus);
    if (targetExists && fs::is_directory(targetStatus)) {
        return {false, SystemError(EISDIR)};
    }
    // A file the user made read-only stays protected, although the rename could replace it.
#ifdef _WIN32
    if (targetExists && (targetStatus.permissions() & fs::perms::owner_write) == fs::perms::none) {
        return {false, SystemError(EACCES)};
    }
#else
    if (targetExists && access(target.c_str(), W_OK) != 0) {
        return {false, SystemError(errno)};
    }
#endif

    std::string temp;
    std::FILE* file = nullptr;
    for (int attempt = 0; attempt < 8 && file == nullptr; ++attempt) {
        temp = TemporaryName(target);
        errno = 0;
        file = std::fopen(temp.c_str(), "wbx");
        if (file == nullptr && errno != EEXIST) {
            break;
        }
    }
    if (file == nullptr) {
        const int openError = errno;
        if (targetExists && (openError == EACCES || openError == EPERM)) {
            return WriteInPlace(target, data);
        }
        return {false, SystemError(openError)};
    }

    FileIoResult result = WriteAndClose(file, data);
    if (result.ok && targetExists) {
        fs::permissions(temp, targetStatus.permissions(), ec); // best effort
    }
    if (result.ok) {
        fs::rename(temp, target, ec);
        if (ec) {
            result = {false, ec.message()};
        }
    }
    if (!result.ok) {
        fs::remove(temp, ec);
    }
    return result;
}

namespace {

FileReadResult ReadOpened(std::FILE* file, std::size_t limit) {
    FileReadResult result;
    char chunk[65536];
    while (result.data.size() < limit) {
        const std::size_t want = std::min(sizeof chunk, limit - result.data.size());
        const std::size_t got = std::fread(chunk, 1, want, file);
        result.data.append(chunk, got);
        if (got < want) {
            if (std::ferror(file)) {
                result = {false, false, {}, SystemError(errno)};
            }
            break;
        }
    }
    std::fclose(file);
    return result;
}

FileReadResult OpenFailure() {
    const int code = errno;
    return {false, code == ENOENT, {}, SystemError(code)};
}

} // namespace

FileReadResult ReadWholeFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return OpenFailure();
    }
    return ReadOpened(file, std::string::npos);
}

FileReadResult ReadFileForUpdate(const std::string& path, std::size_t limit) {
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (file == nullptr) {
        return OpenFailure();
    }
    return ReadOpened(file, limit);
}
