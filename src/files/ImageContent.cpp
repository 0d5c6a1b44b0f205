#include "files/ImageContent.h"

#include "files/TextLineReader.h"
#include "platform/FileWrite.h"

namespace {

// Enough for any header a tool writes before the first record.
constexpr std::size_t LookedAt = 64 * 1024;

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// At least the two digits of a byte count, and nothing but hex digits up to trailing blanks.
bool recordDigits(std::string_view digits) {
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t'))
        digits.remove_suffix(1);
    if (digits.size() < 2)
        return false;
    for (char c : digits) {
        if (!isHexDigit(c))
            return false;
    }
    return true;
}

} // namespace

std::optional<ImageFormat> FormatByFirstRecord(std::string_view text) {
    TextLineReader lines(text);
    std::string_view line;
    while (lines.next(line)) {
        if (line.size() > 1 && line[0] == ':' && recordDigits(line.substr(1)))
            return ImageFormat::Hex;
        if (line.size() > 2 && line[0] == 'S' && line[1] >= '0' && line[1] <= '9' &&
            recordDigits(line.substr(2)))
            return ImageFormat::Srec;
    }
    return std::nullopt;
}

ImageFormat FormatByContent(const std::string& fileName, ImageFormat named) {
    if (named != ImageFormat::Hex && named != ImageFormat::Srec)
        return named;
    const FileReadResult start = ReadFileStart(fileName, LookedAt);
    if (!start.ok)
        return named;
    return FormatByFirstRecord(start.data).value_or(named);
}
