#include "TextLineReader.h"

TextLineReader::TextLineReader(std::string_view text) : m_text(text.substr(0, text.find('\x1A'))) {}

bool TextLineReader::next(std::string_view& line) {
    if (m_pos >= m_text.size()) {
        return false;
    }
    std::size_t cr = m_text.find('\r', m_pos);
    if (cr == std::string_view::npos) {
        line = m_text.substr(m_pos);
        m_pos = m_text.size();
        return true;
    }
    line = m_text.substr(m_pos, cr - m_pos);
    m_pos = cr + 1;
    if (m_pos < m_text.size() && m_text[m_pos] == '\n') {
        ++m_pos;
    }
    return true;
}
