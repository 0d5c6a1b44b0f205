#pragma once

#include "platform/LineText.h"

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

// The byte log file: every call on the port with its time, one a line, in the line text
// form after a right-aligned time stamp, e.g. "    12.345 R2 89 01". Times are milliseconds
// since the log was opened, on the monotonic clock. Each line is flushed as it is written,
// so the log is whole up to the moment a program run was cut short. A failing disk never
// stops the port: write errors of the log are not reported.
class ByteLog {
public:
    ByteLog() = default;
    ~ByteLog();
    ByteLog(const ByteLog&) = delete;
    ByteLog& operator=(const ByteLog&) = delete;

    // Opens the file, replacing what it held (an open log is closed first). False, with the
    // system's description in error(), when it cannot be written.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return m_file != nullptr; }
    const std::string& error() const { return m_error; }

    // One call on the port, as PortCallText writes it.
    void call(PortCallKind kind, int requested, std::span<const uint8_t> bytes);
    // A line that is not a call, e.g. "   12.345 # the port failed".
    void note(const std::string& text);

private:
    void line(const std::string& text);

    std::FILE* m_file = nullptr;
    long long m_startNs = 0;
    std::string m_error;
};
