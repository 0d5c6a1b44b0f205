/*
 * Writes time-stamped lines to a log file. Calls and notes both go through line(), and do nothing
 * while no file is open.
 */
#include "platform/ByteLog.h"

#include "platform/SystemReason.h"
#include "platform/Utf8File.h"

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

long long monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

ByteLog::~ByteLog() {
    close();
}

bool ByteLog::open(const std::string& path) {
    close();
    m_error.clear();
    m_file = OpenFile(path, "wb");
    if (!m_file) {
        m_error = SystemReason(errno);
        return false;
    }
    // The zero point of the time stamps, set anew at each successful open.
    m_startNs = monotonicNs();
    return true;
}

void ByteLog::close() {
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

void ByteLog::call(PortCallKind kind, int requested, std::span<const uint8_t> bytes) {
    if (m_file)
        line(PortCallText(kind, requested, bytes));
}

void ByteLog::note(const std::string& text) {
    if (m_file)
        line("# " + text);
}

// Needs an open file, which its callers check. A line written 12345678 ns after the start is cut
// to 12345 us and stamped 12.345.
void ByteLog::line(const std::string& text) {
    const long long us = (monotonicNs() - m_startNs) / 1000;
    std::fprintf(m_file, "%6lld.%03lld %s\n", us / 1000, us % 1000, text.c_str());
    std::fflush(m_file);
}
