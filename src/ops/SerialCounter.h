#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SerialCounterOpen;

// Hands out serial numbers. With a counter file the next number survives between runs: the
// file holds it as decimal text and is moved past every number handed out before any of them
// is used, so a number is never given twice, even when its chip then fails or the program is
// killed. Used from one thread: numbers are taken before the ports' threads start.
class SerialCounter {
public:
    // With `path` empty, numbers start at `start` and live only as long as the counter. With
    // a path, an existing file gives the next number (and `start` is ignored); a missing one
    // starts at `start` and is made on the first take(). A file that holds anything but a
    // decimal number is an error, never a silent restart that would repeat numbers. A step
    // of 0 is refused for the same reason.
    static SerialCounterOpen open(const std::string& path, uint64_t start, uint64_t step);

    uint64_t next() const { return m_next; }
    uint64_t step() const { return m_step; }
    const std::string& path() const { return m_path; }

    struct TakeResult {
        std::vector<uint64_t> numbers; // `count` numbers, `step` apart, when error is empty
        std::string error;
    };

    // The next `count` numbers (one per port, in the order of the ports). The file is
    // written with the number after them before this returns; when it cannot be, or the
    // numbers would pass the largest 64-bit number, nothing is handed out and next() stays.
    TakeResult take(int count);

private:
    SerialCounter(std::string path, uint64_t next, uint64_t step)
        : m_path(std::move(path)), m_next(next), m_step(step) {}

    std::string m_path;
    uint64_t m_next;
    uint64_t m_step;
};

struct SerialCounterOpen {
    std::optional<SerialCounter> counter;
    std::string error; // Russian, when counter is empty
};

// The decimal number a counter file holds, surrounding white space allowed; empty for
// anything else (no digits, signs, other characters, more than 64 bits).
std::optional<uint64_t> ParseCounterText(const std::string& text);
