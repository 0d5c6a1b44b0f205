#include "EepFile.h"

#include "FileWrite.h"
#include "HexToByte.h"
#include "TextLineReader.h"

#include <algorithm>

bool ReadEepText(std::string_view text, std::span<uint8_t> buffer, std::uint64_t* extent) {
    std::uint64_t top = 0;
    const auto report = [&](bool good) {
        if (extent) {
            *extent = top;
        }
        return good;
    };
    const std::size_t limit = std::min(buffer.size(), FileImageSize);
    std::fill_n(buffer.begin(), limit, uint8_t{0xFF});

    TextLineReader lines(text);
    std::string_view line;
    while (lines.next(line)) {
        if (line.size() < 5 || line[4] != ':') {
            return report(false);
        }
        std::size_t address = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            std::optional<uint8_t> digit = HexDigit(line[i]);
            if (!digit) {
                return report(false);
            }
            address = address * 16 + *digit;
        }
        std::optional<uint8_t> value = line.size() == 6
                                           ? HexDigit(line[5])
                                           : HexToByte(line.substr(5, 2)); // 5: nothing, fails
        if (!value) {
            return report(false);
        }
        if (address < limit) {
            buffer[address] = *value;
        }
        top = std::max<std::uint64_t>(top, address + 1);
    }
    return report(true);
}

FileResult LoadEepFile(std::span<uint8_t> buffer, const std::string& fileName) {
    FileReadResult file = ReadWholeFile(fileName, MaxTextImageSize);
    if (!file.ok) {
        return FileResult::ioError(file.error);
    }
    std::uint64_t extent = 0;
    return ReadEepText(file.data, buffer, &extent) ? FileResult::success(extent)
                                                   : FileResult::formatError();
}

std::string FormatEepText(std::span<const uint8_t> buffer, int32_t count) {
    static constexpr char digits[] = "0123456789ABCDEF";
    const std::size_t lines =
        count <= 0 ? 0 : std::min({buffer.size(), FileImageSize, static_cast<std::size_t>(count)});
    std::string out;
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
