#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct SerialCounterOpen;

// Hands out serial numbers. With a counter file the next number survives between runs: the
// file holds it as decimal text and is moved past every number handed out before any of them
// is used, so a number is never given twice, even when its chip then fails or the program is
// killed. Any number of counters on one file, in this process or others (a second bench on
// the same share), hand out distinct numbers: each take() reads, moves on and replaces the
// file under an exclusive lock on "<file>.lock" beside it. One counter may be used from
// several threads.
class SerialCounter {
public:
    // With `path` empty, numbers start at `start` and live only as long as the counter. With
    // a path, an existing file gives the next number (and `start` is ignored); a missing one
    // starts at `start` and is made on the first take(), in a folder that must exist. A file
    // that holds anything but a decimal number is an error, never a silent restart that would
    // repeat numbers; so is a link whose file is missing (a share that is not mounted). A step
    // of 0 is refused for the same reason.
    static SerialCounterOpen open(const std::string& path, uint64_t start, uint64_t step);

    SerialCounter(SerialCounter&&) noexcept = default;
    SerialCounter& operator=(SerialCounter&&) noexcept = default;

    // The next number as this counter last saw it; another process may have moved on since.
    uint64_t next() const;
    uint64_t step() const { return m_step; }
    const std::string& path() const { return m_path; }

    struct TakeResult {
        std::vector<uint64_t> numbers; // `count` numbers, `step` apart, when error is empty
        std::string error;
    };

    // The next `count` numbers (one per port, in the order of the ports), from what the file
    // holds now. The file is replaced with the number after them, and its folder synced,
    // before this returns; when it cannot be, or the numbers would pass the largest 64-bit
    // number, nothing is handed out.
    TakeResult take(int count);

private:
    SerialCounter(std::string path, std::string file, uint64_t start, uint64_t step, bool seen);

    std::string m_path; // as the user named it, for the messages
    std::string m_file; // where the number is kept: the path with its links followed
    uint64_t m_next;
    uint64_t m_step;
    bool m_fileSeen; // once the file was there, its absence is an error, not a new start
    std::unique_ptr<std::mutex> m_mutex;
};

struct SerialCounterOpen {
    std::optional<SerialCounter> counter;
    std::string error; // Russian, when counter is empty
};

// The decimal number a counter file holds, surrounding white space allowed; empty for
// anything else (no digits, signs, other characters, more than 64 bits).
std::optional<uint64_t> ParseCounterText(const std::string& text);
