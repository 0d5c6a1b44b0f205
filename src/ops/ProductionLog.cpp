#include "ops/ProductionLog.h"

#include "platform/SystemReason.h"
#include "platform/Utf8File.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#else
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
long long sizeOf(int fd) {
    struct _stat64 st {};
    return _fstat64(fd, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}
int writeSome(int fd, const char* data, std::size_t count) {
    return _write(fd, data, static_cast<unsigned>(count));
}
int syncToDisk(int fd) {
    return _commit(fd);
}
int closeFd(int fd) {
    return _close(fd);
}
void cutTo(int fd, long long size) {
    _chsize_s(fd, size);
}
// Windows has no advisory lock on a descriptor; the mutex covers the threads of this run.
void lockFile(int) {}
void unlockFile(int) {}
#else
long long sizeOf(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}
ssize_t writeSome(int fd, const char* data, std::size_t count) {
    return ::write(fd, data, count);
}
int syncToDisk(int fd) {
    return ::fsync(fd);
}
int closeFd(int fd) {
    return ::close(fd);
}
void cutTo(int fd, long long size) {
    [[maybe_unused]] const int cut = ::ftruncate(fd, static_cast<off_t>(size));
}
// Another tarnix-cli appending to the same log (a second bench) must not write a second
// header or cut into a row; the mutex only covers this process's threads.
void lockFile(int fd) {
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}
void unlockFile(int fd) {
    flock(fd, LOCK_UN);
}
#endif

// Writes all of `text`; a pipe or a full disk may take only part of it at a time.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const auto written = writeSome(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

ProductionLog::~ProductionLog() {
    if (m_fd >= 0)
        closeFd(m_fd);
}

std::optional<ProductionError> ProductionLog::open() {
    std::lock_guard lock(m_mutex);
    if (m_fd >= 0)
        return std::nullopt;
    m_fd = OpenFileDescriptor(m_path, O_WRONLY | O_APPEND | O_CREAT);
    if (m_fd < 0)
        return ProductionError::Of(ProductionError::Kind::LogOpenFailed,
                                   {m_path, SystemReason(errno)});
    return std::nullopt;
}

std::optional<ProductionError> ProductionLog::append(const ProductionRecord& record) {
    const auto failed = [this](int code) {
        return ProductionError::Of(ProductionError::Kind::LogWriteFailed,
                                   {m_path, SystemReason(code)});
    };
    std::lock_guard lock(m_mutex);
    if (m_fd < 0)
        return failed(EBADF);
    lockFile(m_fd);
    std::string text = ProductionRow(record);
    const long long before = sizeOf(m_fd);
    if (before == 0)
        text = ProductionLogHeader + text; // one write: header and first row together
    const bool written = writeAll(m_fd, text);
    const int code = errno;
    // A full disk may have taken part of the row: cut it off, or the next row would be
    // glued to it.
    if (!written && before >= 0)
        cutTo(m_fd, before);
    const bool synced = written && syncToDisk(m_fd) == 0;
    const int syncCode = errno;
    unlockFile(m_fd);
    if (!written)
        return failed(code == 0 ? EIO : code);
    if (!synced)
        return failed(syncCode);
    return std::nullopt;
}

std::string IsoUtcTime(std::chrono::system_clock::time_point time) {
    // Calendar arithmetic of the standard library: no gmtime, so no shared buffer between
    // the ports' threads and nothing to differ between systems.
    using namespace std::chrono;
    const auto seconds = floor<std::chrono::seconds>(time);
    const auto day = floor<days>(seconds);
    const year_month_day date(day);
    const hh_mm_ss clock(seconds - day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string ProductionRow(const ProductionRecord& record) {
    const std::string fields[] = {IsoUtcTime(record.time),
                                  record.port,
                                  record.chip,
                                  record.signature,
                                  record.operation,
                                  record.file,
                                  record.crc32,
                                  record.serial,
                                  record.result,
                                  std::to_string(record.exitCode),
                                  SecondsText(record.seconds)};
    std::string row;
    for (const std::string& field : fields) {
        if (&field != &fields[0])
            row += ',';
        row += CsvField(field);
    }
    return row + '\n';
}

std::string SecondsText(double seconds) {
    char text[64];
    // to_chars: a point whatever the locale.
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 2);
    return error == std::errc() ? std::string(text, end) : std::string("0.00");
}
