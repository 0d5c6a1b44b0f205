#include "platform/FileWrite.h"

#include "i18n/Format.h"
#include "platform/SystemReason.h"
#include "platform/Utf8File.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
using FileStat = struct _stat64;
int StatOf(int fd, FileStat& st) {
    return _fstat64(fd, &st);
}
int StatPath(const std::string& path, FileStat& st) {
    return _wstat64(PathFromUtf8(path).c_str(), &st);
}
bool IsRegular(const FileStat& st) {
    return (st.st_mode & _S_IFMT) == _S_IFREG;
}
bool IsDirectory(const FileStat& st) {
    return (st.st_mode & _S_IFMT) == _S_IFDIR;
}
int CloseFd(int fd) {
    return _close(fd);
}
int SyncFd(int fd) {
    return _commit(fd);
}
long long WriteSome(int fd, const char* data, std::size_t size) {
    return _write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}
long long ReadSome(int fd, char* data, std::size_t size) {
    return _read(fd, data, static_cast<unsigned>(size));
}
// Grows the file; on failure it is set back to `oldSize`.
int Reserve(int fd, std::uint64_t oldSize, std::uint64_t newSize) {
    const int rc = _chsize_s(fd, static_cast<long long>(newSize));
    if (rc != 0)
        _chsize_s(fd, static_cast<long long>(oldSize));
    return rc;
}
int CutTo(int fd, std::uint64_t size) {
    return _chsize_s(fd, static_cast<long long>(size));
}
#else
using FileStat = struct stat;
int StatOf(int fd, FileStat& st) {
    return fstat(fd, &st);
}
int StatPath(const std::string& path, FileStat& st) {
    return stat(path.c_str(), &st);
}
bool IsRegular(const FileStat& st) {
    return S_ISREG(st.st_mode);
}
bool IsDirectory(const FileStat& st) {
    return S_ISDIR(st.st_mode);
}
int CloseFd(int fd) {
    return ::close(fd);
}
int SyncFd(int fd) {
    // A file system that cannot sync (EINVAL) has nothing more to give.
    return fsync(fd) != 0 && errno != EINVAL ? -1 : 0;
}
long long WriteSome(int fd, const char* data, std::size_t size) {
    return ::write(fd, data, size);
}
long long ReadSome(int fd, char* data, std::size_t size) {
    return ::read(fd, data, size);
}
int Reserve(int fd, std::uint64_t oldSize, std::uint64_t newSize) {
    // Allocates the blocks without touching the bytes that are there.
    const int rc = posix_fallocate(fd, 0, static_cast<off_t>(newSize));
    if (rc != 0) {
        if (ftruncate(fd, static_cast<off_t>(oldSize)) != 0) {
            // The old bytes are intact; only the length may be off.
        }
        errno = rc;
        return -1;
    }
    return 0;
}
int CutTo(int fd, std::uint64_t size) {
    return ftruncate(fd, static_cast<off_t>(size));
}
#endif

FileIoResult Failed(int code) {
    return {false, SystemReason(code)};
}

// 0, or the errno of the write that failed.
int WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const long long n = WriteSome(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// Writes, syncs and closes; the rename must not land before the data does, or a crash
// leaves an empty file.
FileIoResult WriteSyncClose(int fd, std::string_view data) {
    int code = WriteAll(fd, data);
    if (code == 0 && SyncFd(fd) != 0)
        code = errno;
    if (CloseFd(fd) != 0 && code == 0)
        code = errno;
    return code == 0 ? FileIoResult{} : Failed(code);
}

std::string ResolveLinks(const std::string& path) {
    std::error_code ec;
    const fs::path p = PathFromUtf8(path);
    if (fs::is_symlink(fs::symlink_status(p, ec))) {
        fs::path resolved = fs::weakly_canonical(p, ec);
        if (!ec)
            return Utf8FromPath(resolved);
    }
    return path;
}

// Short whatever the target's name: a name near the system's limit must still save.
std::string TemporaryName(const std::string& target) {
    static constexpr char digits[] = "0123456789abcdef";
    std::random_device random;
    std::string name = ".tarnix-";
    for (int i = 0; i < 8; ++i)
        name += digits[random() % 16];
    name += ".tmp";
    return Utf8FromPath(PathFromUtf8(target).parent_path() / PathFromUtf8(name));
}

// A file with no write bit for anyone (on Windows: the read-only attribute) was made read-only
// on purpose, and stays so even for root, whom access() lets write anything.
bool MarkedReadOnly(const FileStat& st) {
#ifdef _WIN32
    return (st.st_mode & _S_IWRITE) == 0;
#else
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
#endif
}

bool MayWrite(const std::string& path, const FileStat& st) {
    if (MarkedReadOnly(st))
        return false;
#ifdef _WIN32
    (void)path;
    return true;
#else
    return access(path.c_str(), W_OK) == 0;
#endif
}

// Gives the new file the old one's owner, group and mode; false when the system refuses.
bool KeepIdentity(int fd, const FileStat& old) {
#ifdef _WIN32
    (void)fd;
    (void)old;
    return true;
#else
    FileStat now{};
    if (fstat(fd, &now) != 0)
        return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    return fchmod(fd, old.st_mode & 07777) == 0;
#endif
}

void RemoveQuietly(const std::string& path) {
    std::error_code ec;
    fs::remove(PathFromUtf8(path), ec);
}

} // namespace

FileIoResult WriteFileInPlace(const std::string& path, std::string_view data) {
    const int fd = OpenFileDescriptor(path, O_WRONLY);
    if (fd < 0)
        return Failed(errno);
    FileStat st{};
    if (StatOf(fd, st) != 0 || !IsRegular(st)) {
        const int code = errno;
        CloseFd(fd);
        return IsRegular(st) ? Failed(code) : FileIoResult{false, FileRefusal::NotRegular};
    }
    if (MarkedReadOnly(st)) {
        CloseFd(fd);
        return Failed(EACCES);
    }
    const auto oldSize = static_cast<std::uint64_t>(st.st_size);
    if (data.size() > oldSize && Reserve(fd, oldSize, data.size()) != 0) {
        const int code = errno;
        CloseFd(fd);
        return Failed(code);
    }
    int code = WriteAll(fd, data);
    if (code == 0 && CutTo(fd, data.size()) != 0)
        code = errno;
    if (code != 0) {
        CloseFd(fd);
        return Failed(code);
    }
    return WriteSyncClose(fd, {});
}

FileIoResult WriteFileReplacing(const std::string& path, std::string_view data) {
    if (path.empty())
        return Failed(ENOENT);
    const std::string target = ResolveLinks(path);
    FileStat old{};
    const bool exists = StatPath(target, old) == 0;
    if (exists && IsDirectory(old))
        return Failed(EISDIR);
    if (exists && !IsRegular(old))
        return {false, FileRefusal::NotRegular};
    // A file the user made read-only stays protected, although the rename could replace it.
    if (exists && !MayWrite(target, old))
        return Failed(EACCES);

    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temp = TemporaryName(target);
        fd = OpenFileDescriptor(temp, O_WRONLY | O_CREAT | O_EXCL);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int code = errno;
        const bool noRoomBeside = code == EACCES || code == EPERM || code == ENOSPC
#ifdef EDQUOT
                                  || code == EDQUOT
#endif
            ;
        return exists && noRoomBeside ? WriteFileInPlace(target, data) : Failed(code);
    }
    if (exists && !KeepIdentity(fd, old)) {
        CloseFd(fd);
        RemoveQuietly(temp);
        return WriteFileInPlace(target, data);
    }
    FileIoResult result = WriteSyncClose(fd, data);
    if (result.ok) {
        std::string reason = RenameReplacing(temp, target);
        if (!reason.empty())
            result = {false, std::move(reason)};
    }
    if (!result.ok)
        RemoveQuietly(temp);
    return result;
}

namespace {

FileReadResult ReadRegular(const std::string& path, std::size_t limit, bool wholeOrNothing) {
    FileReadResult result;
    // Non-blocking, so that a pipe with no writer cannot hold the open; a regular file reads
    // the same either way.
#ifdef _WIN32
    const int fd = OpenFileDescriptor(path, O_RDONLY);
#else
    const int fd = OpenFileDescriptor(path, O_RDONLY | O_NONBLOCK);
#endif
    if (fd < 0) {
        int code = errno;
#ifdef _WIN32
        // Windows refuses to open a folder as "access denied".
        FileStat st{};
        if (code == EACCES && StatPath(path, st) == 0 && IsDirectory(st))
            code = EISDIR;
#endif
        // A path through a plain file names nothing either.
        return {false, code == ENOENT || code == ENOTDIR, {}, SystemReason(code), 0};
    }
    FileStat st{};
    if (StatOf(fd, st) != 0) {
        const int code = errno;
        CloseFd(fd);
        return {false, false, {}, SystemReason(code), 0};
    }
    if (!IsRegular(st)) {
        CloseFd(fd);
        return {false,
                false,
                {},
                IsDirectory(st) ? SystemReason(EISDIR) : std::string(FileRefusal::NotRegular),
                0};
    }
    result.fileSize = static_cast<std::uint64_t>(st.st_size);
    auto tooLarge = [&] {
        return FileReadResult{
            false, false, {}, Format(FileRefusal::TooLarge(limit), limit), result.fileSize};
    };
    if (wholeOrNothing && result.fileSize > limit) {
        CloseFd(fd);
        return tooLarge();
    }
    // One byte past the limit tells a file that grew since the size was taken.
    const std::size_t want = wholeOrNothing ? limit + 1 : limit;
    result.data.resize(std::min<std::uint64_t>(want, result.fileSize + 1));
    std::size_t got = 0;
    while (got < result.data.size()) {
        const long long n = ReadSome(fd, result.data.data() + got, result.data.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int code = errno;
            CloseFd(fd);
            return {false, false, {}, SystemReason(code), result.fileSize};
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    CloseFd(fd);
    result.data.resize(got);
    if (wholeOrNothing && got > limit)
        return tooLarge();
    result.fileSize = std::max<std::uint64_t>(result.fileSize, got);
    return result;
}

} // namespace

FileReadResult ReadWholeFile(const std::string& path, std::size_t limit) {
    return ReadRegular(path, limit, true);
}

FileReadResult ReadFileStart(const std::string& path, std::size_t limit) {
    return ReadRegular(path, limit, false);
}
