#include "platform/FileLock.h"

#include "platform/FileWrite.h"
#include "platform/SystemReason.h"
#include "platform/Utf8File.h"

#include <cerrno>
#include <fcntl.h>
#include <utility>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef _WIN32

FileLockResult FileLock::acquire(const std::string& path) {
    const std::wstring wide = PathFromUtf8(path).wstring();
    HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {std::nullopt, SystemReasonWin32(GetLastError())};
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return {std::nullopt, FileRefusal::NotRegular};
    }
    OVERLAPPED whole{};
    // The first byte stands for the whole file; waits while another handle holds it.
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole)) {
        const DWORD code = GetLastError();
        CloseHandle(handle);
        return {std::nullopt, SystemReasonWin32(code)};
    }
    return {FileLock(static_cast<void*>(handle)), {}};
}

FileLock::FileLock(FileLock&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        FileLock old(std::move(*this));
        m_handle = std::exchange(other.m_handle, nullptr);
    }
    return *this;
}

FileLock::~FileLock() {
    if (!m_handle)
        return;
    OVERLAPPED whole{};
    UnlockFileEx(m_handle, 0, 1, 0, &whole);
    CloseHandle(m_handle);
}

std::string SyncFolderOf(const std::string&) {
    return {};
}

#else

FileLockResult FileLock::acquire(const std::string& path) {
    // Non-blocking open: a pipe put where the lock file belongs must not hold the program.
    int fd = OpenFileDescriptor(path, O_RDWR | O_CREAT | O_NONBLOCK);
    // Another user's lock file may be read-only to us; flock() works on any descriptor. When
    // there is none to open, the first refusal is the reason.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        const int refused = errno;
        fd = OpenFileDescriptor(path, O_RDONLY | O_NONBLOCK);
        if (fd < 0 && errno == ENOENT)
            errno = refused;
    }
    if (fd < 0)
        return {std::nullopt, SystemReason(errno)};
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        const int code = errno;
        ::close(fd);
        return {std::nullopt, SystemReason(code)};
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return {std::nullopt, FileRefusal::NotRegular};
    }
    while (flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR)
            continue;
        const int code = errno;
        ::close(fd);
        return {std::nullopt, SystemReason(code)};
    }
    return {FileLock(fd), {}};
}

FileLock::FileLock(FileLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        FileLock old(std::move(*this));
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

FileLock::~FileLock() {
    if (m_fd >= 0)
        ::close(m_fd); // closing the last descriptor lets go of the lock
}

std::string SyncFolderOf(const std::string& path) {
    const std::filesystem::path parent = PathFromUtf8(path).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : Utf8FromPath(parent);
    const int fd = OpenFileDescriptor(folder, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return SystemReason(errno);
    // A file system that cannot sync a folder (EINVAL) has nothing more to give.
    const bool synced = fsync(fd) == 0 || errno == EINVAL;
    const int code = errno;
    ::close(fd);
    return synced ? std::string() : SystemReason(code);
}

#endif
