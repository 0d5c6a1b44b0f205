#pragma once

#include <cstddef>
#include <string_view>

// Splits an image text file into lines the way the HEX and EEP readers take them: a line ends
// at CR LF, at a lone CR or at a lone LF, so files from DOS, old Mac and Unix tools all read
// line by line, and Ctrl-Z ends the input as if the file ended there. A line end just before
// the end of the input starts no further line.
class TextLineReader {
public:
    explicit TextLineReader(std::string_view text);

    // The next line without its line end; false at the end of the input.
    bool next(std::string_view& line);

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};
