#include "ops/SerialCounter.h"

#include "ops/ProductionTexts.h"
#include "platform/FileLock.h"
#include "platform/FileWrite.h"
#include "platform/Utf8File.h"

#include <charconv>
#include <filesystem>
#include <limits>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// A counter file is a short line; anything much bigger is not one.
constexpr std::size_t CounterFileLimit = 4096;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Where the number is kept: the file the path leads to, links followed, so that every name
// of one counter locks the same lock file. A link whose file is missing (a share that is not
// mounted) is refused rather than replaced by a new file that would start the numbers again,
// and so is a new file in a folder that does not exist.
std::string counterFile(const std::string& path, std::string& error) {
    const fs::path named = PathFromUtf8(path);
    std::error_code ec;
    const bool link = fs::is_symlink(fs::symlink_status(named, ec));
    const bool there = fs::exists(fs::status(named, ec));
    if (link && !there) {
        error =
            ProductionTexts::CounterLinkDangling(path, Utf8FromPath(fs::read_symlink(named, ec)));
        return {};
    }
    if (link) {
        const fs::path target = fs::canonical(named, ec);
        return ec ? path : Utf8FromPath(target);
    }
    if (!there) {
        const fs::path folder = fs::absolute(named, ec).parent_path();
        if (!fs::is_directory(folder, ec)) {
            error = ProductionTexts::CounterNoFolder(path, Utf8FromPath(folder));
            return {};
        }
    }
    return path;
}

std::optional<FileLock> lockCounter(const std::string& path, const std::string& file,
                                    std::string& error) {
    const std::string lockFile = file + ".lock";
    FileLockResult locked = FileLock::acquire(lockFile);
    if (!locked.lock)
        error = ProductionTexts::CounterLockFailed(path, lockFile, locked.error);
    return std::move(locked.lock);
}

// What the counter file holds now; read under the lock.
struct CounterRead {
    std::optional<uint64_t> next; // empty when the file is missing or wrong
    bool missing = false;
    std::string error;
};

CounterRead readCounter(const std::string& path, const std::string& file) {
    const FileReadResult read = ReadWholeFile(file, CounterFileLimit);
    if (!read.ok && read.missing)
        return {std::nullopt, true, {}};
    if (!read.ok)
        return {std::nullopt, false, ProductionTexts::CounterReadFailed(path, read.error)};
    const std::optional<uint64_t> next = ParseCounterText(read.data);
    if (!next)
        return {std::nullopt, false, ProductionTexts::CounterBadContent(path)};
    return {next, false, {}};
}

// `count` numbers from `first`, `step` apart; empty when the number after them, which goes to
// the file, would not be a number any more.
std::optional<uint64_t> numberAfter(uint64_t first, uint64_t step, int count) {
    const uint64_t room = std::numeric_limits<uint64_t>::max() - first;
    if (room / step < static_cast<uint64_t>(count))
        return std::nullopt;
    return first + step * static_cast<uint64_t>(count);
}

} // namespace

std::optional<uint64_t> ParseCounterText(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isSpace(text[first]))
        ++first;
    while (last > first && isSpace(text[last - 1]))
        --last;
    if (first == last)
        return std::nullopt;
    const char* begin = text.data() + first;
    const char* end = text.data() + last;
    if (*begin < '0' || *begin > '9') // from_chars would take a leading minus
        return std::nullopt;
    uint64_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value, 10);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

SerialCounter::SerialCounter(std::string path, std::string file, uint64_t start, uint64_t step,
                             bool seen)
    : m_path(std::move(path)), m_file(std::move(file)), m_next(start), m_step(step),
      m_fileSeen(seen), m_mutex(std::make_unique<std::mutex>()) {}

SerialCounterOpen SerialCounter::open(const std::string& path, uint64_t start, uint64_t step) {
    if (step == 0)
        return {std::nullopt, ProductionTexts::CounterStepZero};
    if (path.empty())
        return {SerialCounter(path, path, start, step, false), {}};
    std::string error;
    const std::string file = counterFile(path, error);
    if (!error.empty())
        return {std::nullopt, error};
    // Under the lock, as take() reads it: a counter written in place (no room beside it for a
    // new file) is whole only between locks.
    const std::optional<FileLock> lock = lockCounter(path, file, error);
    if (!lock)
        return {std::nullopt, error};
    const CounterRead read = readCounter(path, file);
    if (!read.error.empty())
        return {std::nullopt, read.error};
    return {SerialCounter(path, file, read.missing ? start : *read.next, step, !read.missing), {}};
}

uint64_t SerialCounter::next() const {
    const std::lock_guard<std::mutex> hold(*m_mutex);
    return m_next;
}

SerialCounter::TakeResult SerialCounter::take(int count) {
    TakeResult result;
    if (count <= 0)
        return result;
    const std::lock_guard<std::mutex> hold(*m_mutex);
    uint64_t first = m_next;
    std::optional<FileLock> lock;
    if (!m_path.empty()) {
        lock = lockCounter(m_path, m_file, result.error);
        if (!lock)
            return result;
        const CounterRead read = readCounter(m_path, m_file);
        if (!read.error.empty())
            return {{}, read.error};
        if (read.missing && m_fileSeen)
            return {{}, ProductionTexts::CounterVanished(m_path)};
        if (!read.missing)
            first = *read.next;
    }
    const std::optional<uint64_t> after = numberAfter(first, m_step, count);
    if (!after)
        return {{}, ProductionTexts::CounterExhausted};
    if (!m_path.empty()) {
        const FileIoResult written = WriteFileReplacing(m_file, std::to_string(*after) + "\n");
        if (!written.ok)
            return {{}, ProductionTexts::CounterWriteFailed(m_path, written.error)};
        m_fileSeen = true;
        m_next = *after;
        // A power cut must not bring the old name back with the old number.
        if (const std::string reason = SyncFolderOf(m_file); !reason.empty())
            return {{}, ProductionTexts::CounterWriteFailed(m_path, reason)};
    }
    for (int i = 0; i < count; ++i)
        result.numbers.push_back(first + m_step * static_cast<uint64_t>(i));
    m_next = *after;
    return result;
}
