#pragma once

#include <optional>
#include <string>

struct FileLockResult;

// An exclusive lock that other processes, and other FileLock objects of this process, wait
// for: flock() on POSIX, LockFileEx() on Windows. The lock is on a file of its own, made when
// missing and never removed, so that a file replaced by a rename under the lock (a new inode)
// cannot leave a waiting process holding a lock on the old one.
class FileLock {
public:
    // Waits until the lock on `path` is held. An error when the file cannot be made or
    // opened, or is no regular file (a pipe is never opened for writing, so nothing blocks).
    static FileLockResult acquire(const std::string& path);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock(); // lets go of the lock

private:
#ifdef _WIN32
    explicit FileLock(void* handle) : m_handle(handle) {}
    void* m_handle = nullptr;
#else
    explicit FileLock(int fd) : m_fd(fd) {}
    int m_fd = -1;
#endif
};

struct FileLockResult {
    std::optional<FileLock> lock;
    std::string error; // the system's reason, when lock is empty
};

// Makes a rename in the folder of `path` survive a power cut: syncs the folder itself (POSIX;
// on Windows a move with write-through has done it). Empty on success, else the reason.
std::string SyncFolderOf(const std::string& path);
