#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The events of `tarnix-cli --json`: one JSON object a line on standard output, each with
// "schema": 1 (raised only when a field changes meaning or goes away) and "event". Every
// function gives one whole line, newline included, for the caller to write in one go.

inline constexpr int JsonSchemaVersion = 1;

// The text as a JSON string, quotes included: quote, backslash and control characters
// escaped, valid UTF-8 passed through as it is, any byte that is not valid UTF-8 replaced by
// U+FFFD so the line stays valid JSON whatever a file name holds.
std::string JsonString(std::string_view text);

// {"schema":1,"event":"start","port":"COM1","operation":"write"}
std::string JsonStartEvent(const std::string& port, const std::string& operation);

// {"schema":1,"event":"progress","port":"COM1","done":512,"total":2048}
std::string JsonProgressEvent(const std::string& port, int64_t done, int64_t total);

struct JsonResult {
    std::string port;
    std::string chip;      // "AT89C2051"; null when unknown (empty)
    std::string signature; // "1E 21 00"; null when none was read (empty)
    std::string operation;
    std::string outcome; // "done", "mismatch", "no-answer", ...
    int exitCode = 0;
    std::string crc32;              // "CBF43926"; null when none applies (empty)
    std::optional<uint64_t> serial; // null when no serial number was written
    double seconds = 0;
    // For a mismatch: how many bytes differ and the first of them.
    struct Mismatch {
        int64_t count = 0;
        int64_t firstAddress = 0;
    };
    std::optional<Mismatch> mismatch;
};

// {"schema":1,"event":"result","port":..,"chip":..,"signature":..,"operation":..,
//  "outcome":..,"exit_code":..,"crc32":..,"serial":..,"seconds":1.25
//  [,"mismatch_count":N,"mismatch_address":A]}
std::string JsonResultEvent(const JsonResult& result);

// {"schema":1,"event":"summary","exit_code":3,"counts":{"done":2,"mismatch":1}}; the counts
// in the order given (outcome name, chips).
std::string JsonSummaryEvent(int exitCode, const std::vector<std::pair<std::string, int>>& counts);

// {"schema":1,"event":"version","program":"tarnix-cli","version":"0.2.0"}: --json --version.
std::string JsonVersionEvent(const std::string& version);

// Thins one port's progress events to at most ten a second, so a fast transfer does not
// flood a script's pipe. One per port, used by that port's thread. The clock is a parameter
// so the rate can be tested without waiting.
class JsonProgressLimiter {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration Spacing = std::chrono::milliseconds(100);

    // True when an event may go out at `now` (and counts it as sent): the first one always,
    // later ones when at least Spacing has passed since the last one let through.
    bool admit(Clock::time_point now);

private:
    std::optional<Clock::time_point> m_last;
};
