#include "IntelHex.h"

#include "FileWrite.h"
#include "HexToByte.h"
#include "TextLineReader.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Characters from the 0-based position on, possibly fewer than asked near the line's end.
std::string_view Field(std::string_view line, std::size_t pos, std::size_t length) {
    return pos < line.size() ? line.substr(pos, length) : std::string_view();
}

// The data bytes of a type-00 record, taken from position 9 on, when all `count` pairs and the
// checksum pair after them are hexadecimal and the checksum makes the record's bytes sum to 0.
// A record that fails this was damaged or cut, and loading what is left of it would put a
// wrong image on the chip.
std::optional<std::array<uint8_t, 255>> CheckedData(std::string_view line, uint8_t count,
                                                    uint8_t high, uint8_t low) {
    std::array<uint8_t, 255> data{};
    unsigned sum = count + high + low; // the type byte is 0
    for (std::size_t k = 0; k < count; ++k) {
        std::optional<uint8_t> value = HexToByte(Field(line, 9 + 2 * k, 2));
        if (!value) {
            return std::nullopt;
        }
        data[k] = *value;
        sum += *value;
    }
    std::optional<uint8_t> checksum = HexToByte(Field(line, 9 + 2 * std::size_t{count}, 2));
    if (!checksum || ((sum + *checksum) & 0xFF) != 0) {
        return std::nullopt;
    }
    return data;
}

std::size_t Usable(std::size_t bufferSize, int32_t size) {
    const std::size_t limit = std::min(bufferSize, FileImageSize);
    return size <= 0 ? 0 : std::min(limit, static_cast<std::size_t>(size));
}

void AppendHexByte(std::string& out, unsigned value) {
    static constexpr char digits[] = "0123456789ABCDEF";
    out += digits[(value >> 4) & 0x0F];
    out += digits[value & 0x0F];
}

} // namespace

bool ReadHexText(std::string_view text, std::span<uint8_t> buffer, std::uint64_t* extent) {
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
        if (line.empty() || line.front() != ':') {
            continue;
        }
        std::optional<uint8_t> count = HexToByte(Field(line, 1, 2));
        if (!count) {
            return report(false);
        }
        if (*count == 0) {
            continue; // whatever its address and type, the end record included
        }
        std::optional<uint8_t> high = HexToByte(Field(line, 3, 2));
        std::optional<uint8_t> low = HexToByte(Field(line, 5, 2));
        if (!high || !low) {
            return report(false);
        }
        if (Field(line, 7, 1) != "0" || Field(line, 8, 1) != "0") {
            return report(false);
        }
        std::optional<std::array<uint8_t, 255>> data = CheckedData(line, *count, *high, *low);
        if (!data) {
            return report(false);
        }
        const std::size_t start = std::size_t{*high} * 256 + *low;
        for (std::size_t k = 0; k < *count; ++k) {
            if (start + k < limit) {
                buffer[start + k] = (*data)[k];
            }
        }
        top = std::max<std::uint64_t>(top, start + *count);
    }
    return report(true);
}

FileResult LoadHexFile(std::span<uint8_t> buffer, const std::string& fileName) {
    std::fill_n(buffer.begin(), std::min(buffer.size(), FileImageSize), uint8_t{0xFF});
    FileReadResult file = ReadWholeFile(fileName, MaxTextImageSize);
    if (!file.ok) {
        return FileResult::ioError(file.error);
    }
    std::uint64_t extent = 0;
    return ReadHexText(file.data, buffer, &extent) ? FileResult::success(extent)
                                                   : FileResult::formatError();
}

std::string FormatHexText(std::span<const uint8_t> buffer, int32_t size) {
    const std::size_t limit = Usable(buffer.size(), size);
    std::string out;
    if (limit > 0) {
        std::size_t last = 0;
        for (std::size_t a = limit; a-- > 0;) {
            if (buffer[a] != 0xFF) {
                last = a;
                break;
            }
        }
        out.reserve((last / 16 + 1) * 45 + 13);
        for (std::size_t a = 0; a <= last;) {
            const std::size_t n = std::min<std::size_t>(16, last - a + 1);
            unsigned sum = static_cast<unsigned>(n + (a >> 8) + (a & 0xFF));
            out += ':';
            AppendHexByte(out, static_cast<unsigned>(n));
            AppendHexByte(out, static_cast<unsigned>(a >> 8));
            AppendHexByte(out, static_cast<unsigned>(a & 0xFF));
            out += "00";
            for (std::size_t i = 0; i < n; ++i) {
                AppendHexByte(out, buffer[a + i]);
                sum += buffer[a + i];
            }
            AppendHexByte(out, (0x100 - (sum & 0xFF)) & 0xFF);
            out += "\r\n";
            a += n;
        }
    }
    out += ":00000001FF\r\n";
    return out;
}

FileResult SaveHexFile(std::span<const uint8_t> buffer, const std::string& fileName, int32_t size) {
    FileIoResult io = WriteFileReplacing(fileName, FormatHexText(buffer, size));
    return io.ok ? FileResult::success() : FileResult::ioError(io.error);
}
