/*
 * Writes text whole under one mutex shared by the threads of a run; a failed write or flush of a
 * result or an event sets m_resultsLost, which nothing here clears.
 */
#include "cli/ConsoleOutput.h"

void Console::line(bool result, const std::string& text) {
    const std::lock_guard<std::mutex> hold(m_lock);
    std::FILE* file = result && !m_resultsToErrors ? m_out : m_err;
    // Flushing belongs to the test, since a buffered write may fail only then.
    const bool written = std::fputs(text.c_str(), file) >= 0 && std::fputc('\n', file) != EOF &&
                         std::fflush(file) == 0;
    if (result && !written)
        m_resultsLost = true;
}

void Console::event(const std::string& line) {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (std::fputs(line.c_str(), m_out) < 0 || std::fflush(m_out) != 0)
        m_resultsLost = true;
}

bool Console::resultsLost() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_resultsLost;
}

void Console::raw(const std::string& text) {
    const std::lock_guard<std::mutex> hold(m_lock);
    std::fputs(text.c_str(), m_err);
    std::fflush(m_err);
}
