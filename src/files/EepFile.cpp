/*
 * Converts between EEPROM bytes and text with one addressed byte per line. Loading hands
 * ReadEepText to LoadTextImage; it erases the buffer, then parses and stores line by line, while a
 * TextReadReport gathers the extent and the first fault. Saving builds the complete text in memory
 * before the file is written.
 */
#include "files/EepFile.h"

#include "files/HexToByte.h"
#include "files/TextLineReader.h"
#include "files/TextReadReport.h"
#include "platform/FileWrite.h"

#include <algorithm>
#include <optional>

namespace {

// What is wrong with an EEP line, None for a good one with `address` and `value` set.
FormatFault ReadEepLine(std::string_view line, std::size_t& address, uint8_t& value) {
    address = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Length is tested digit by digit, so the leftmost defect decides the fault: "12" is
        // CutShort, "1G" is NotHexDigit.
        if (i >= line.size()) {
            return FormatFault::CutShort;
        }
        std::optional<uint8_t> digit = HexDigit(line[i]);
        if (!digit) {
            return FormatFault::NotHexDigit;
        }
        // Digits shift in from the left: "01F3" goes 0, 1, 31, 499.
        address = address * 16 + *digit;
    }
    if (line.size() < 5) {
        return FormatFault::CutShort;
    }
    if (line[4] != ':') {
        return FormatFault::NoSeparator;
    }
    if (line.size() < 6) {
        return FormatFault::CutShort;
    }
    std::optional<uint8_t> high = HexDigit(line[5]);
    if (!high) {
        return FormatFault::NotHexDigit;
    }
    // A lone digit is the whole value, not a high half: "0010:7" stores 07h at address 16.
    if (line.size() == 6) {
        value = *high; // one digit ending the line
        return FormatFault::None;
    }
    std::optional<uint8_t> low = HexDigit(line[6]);
    if (!low) {
        return FormatFault::NotHexDigit;
    }
    value = static_cast<uint8_t>(*high << 4 | *low);
    return FormatFault::None;
}

} // namespace

bool ReadEepText(std::string_view text, std::span<uint8_t> buffer, std::uint64_t* extent,
                 FormatProblem* problem) {
    TextReadReport report(extent, problem);
    const std::size_t limit = EraseImage(buffer);

    TextLineReader lines(text);
    std::string_view line;
    std::size_t number = 0;
    while (lines.next(line)) {
        ++number;
        std::size_t address = 0;
        uint8_t value = 0;
        // Checked before the store, so a bad line changes nothing in the buffer.
        if (FormatFault fault = ReadEepLine(line, address, value); fault != FormatFault::None) {
            return report.finish(number, fault);
        }
        if (address < limit) {
            buffer[address] = value;
        }
        // Reported even when the byte was dropped: "9000:55" stores nothing but brings the extent
        // to 36865, which lets the caller see that the file is larger than the buffer.
        report.reached(address + 1);
    }
    return report.finish(0, FormatFault::None);
}

FileResult LoadEepFile(std::span<uint8_t> buffer, const std::string& fileName) {
    return LoadTextImage(buffer, fileName, ReadEepText);
}

std::string FormatEepText(std::span<const uint8_t> buffer, int32_t count) {
    static constexpr char digits[] = "0123456789ABCDEF";
    // A count of zero or below is caught before the cast to an unsigned type; otherwise the
    // smallest of the three bounds keeps buffer[a] in range.
    const std::size_t lines =
        count <= 0 ? 0 : std::min({buffer.size(), FileImageSize, static_cast<std::size_t>(count)});
    std::string out;
    // Nine characters per line: four address digits, the colon, two value digits, CR and LF.
    out.reserve(lines * 9);
    for (std::size_t a = 0; a < lines; ++a) {
        out += digits[(a >> 12) & 0x0F];
        out += digits[(a >> 8) & 0x0F];
        out += digits[(a >> 4) & 0x0F];
        out += digits[a & 0x0F];
        out += ':';
        out += digits[buffer[a] >> 4];
        out += digits[buffer[a] & 0x0F];
        out += "\r\n";
    }
    return out;
}

FileResult SaveEepFile(std::span<const uint8_t> buffer, const std::string& fileName,
                       int32_t count) {
    FileIoResult io = WriteFileReplacing(fileName, FormatEepText(buffer, count));
    return io.ok ? FileResult::success() : FileResult::ioError(io.error);
}
