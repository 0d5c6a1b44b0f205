#pragma once

#include "files/FileResult.h"
#include "platform/FileWrite.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// What the text readers (HEX, S-record, EEP) hand back at the end of a read, good or bad: how
// far the data reached, and for a refused file the line and its fault.
class TextReadReport {
public:
    TextReadReport(std::uint64_t* extent, FormatProblem* problem)
        : m_extent(extent), m_problem(problem) {}

    // One past the highest address a data byte was given for so far.
    void reached(std::uint64_t end) { m_top = std::max(m_top, end); }
    std::uint64_t top() const { return m_top; }

    // Ends the read: true when `fault` is none.
    bool finish(std::size_t line, FormatFault fault) const {
        if (m_extent)
            *m_extent = m_top;
        if (m_problem)
            *m_problem = fault == FormatFault::None ? FormatProblem{} : FormatProblem{line, fault};
        return fault == FormatFault::None;
    }

private:
    std::uint64_t* m_extent;
    FormatProblem* m_problem;
    std::uint64_t m_top = 0;
};

// Sets the part of the buffer a file image covers to 0xFF, as an erased chip reads; returns
// its length.
inline std::size_t EraseImage(std::span<uint8_t> buffer) {
    const std::size_t limit = std::min(buffer.size(), FileImageSize);
    std::fill_n(buffer.begin(), limit, uint8_t{0xFF});
    return limit;
}

// The reader of one text format, as ReadHexText, ReadSRecordText and ReadEepText are.
using TextImageReader = bool (*)(std::string_view, std::span<uint8_t>, std::uint64_t*,
                                 FormatProblem*);

// Reads a text image file (at most MaxTextImageSize) with `read`; the result carries the
// reader's extent, or its problem with a format error, or the system's reason.
inline FileResult LoadTextImage(std::span<uint8_t> buffer, const std::string& fileName,
                                TextImageReader read) {
    FileReadResult file = ReadWholeFile(fileName, MaxTextImageSize);
    if (!file.ok)
        return FileResult::ioError(file.error);
    std::uint64_t extent = 0;
    FormatProblem problem;
    return read(file.data, buffer, &extent, &problem) ? FileResult::success(extent)
                                                      : FileResult::formatError(problem);
}
