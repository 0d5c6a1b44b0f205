/*
 * Cuts text into lines as views into the caller's text, copying nothing.
 */
#include "files/TextLineReader.h"

// Without a Ctrl-Z, find gives npos and substr keeps the whole text.
TextLineReader::TextLineReader(std::string_view text) : m_text(text.substr(0, text.find('\x1A'))) {}

bool TextLineReader::next(std::string_view& line) {
    if (m_pos >= m_text.size()) {
        return false;
    }
    const std::size_t end = m_text.find_first_of("\r\n", m_pos);
    if (end == std::string_view::npos) {
        line = m_text.substr(m_pos);
        m_pos = m_text.size();
        return true;
    }
    line = m_text.substr(m_pos, end - m_pos);
    m_pos = end + 1;
    // Otherwise CR LF would yield an extra empty line.
    if (m_text[end] == '\r' && m_pos < m_text.size() && m_text[m_pos] == '\n') {
        ++m_pos;
    }
    return true;
}
