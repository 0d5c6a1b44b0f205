#include "ConsoleOutput.h"

void Console::line(bool result, const std::string& text) {
    const std::lock_guard<std::mutex> hold(m_lock);
    std::FILE* file = result ? m_out : m_err;
    std::fputs(text.c_str(), file);
    std::fputc('\n', file);
    std::fflush(file);
}

void Console::raw(const std::string& text) {
    const std::lock_guard<std::mutex> hold(m_lock);
    std::fputs(text.c_str(), m_err);
    std::fflush(m_err);
}
