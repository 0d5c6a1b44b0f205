/*
 * Converts between bytes and hex digit pairs and keeps record data within the image, for reading
 * and for writing.
 */
#include "files/RecordText.h"

#include "files/HexToByte.h"

#include <algorithm>
#include <optional>

FormatFault RecordByte(std::string_view line, std::size_t pos, uint8_t& value) {
    if (pos + 2 > line.size()) {
        return FormatFault::CutShort;
    }
    std::optional<uint8_t> byte = HexToByte(line.substr(pos, 2));
    if (!byte) {
        return FormatFault::NotHexDigit;
    }
    value = *byte;
    return FormatFault::None;
}

void StoreRecordData(std::span<uint8_t> buffer, std::size_t limit, std::uint64_t address,
                     std::span<const uint8_t> data, TextReadReport& report) {
    for (std::size_t k = 0; k < data.size(); ++k) {
        // The sum is 64 bits wide, so high 32-bit addresses don't wrap to low ones. Two bytes at
        // 0x7FFF with a limit of 0x8000 store the first, drop the second and report 0x8001.
        if (address + k < limit) {
            buffer[static_cast<std::size_t>(address + k)] = data[k];
        }
    }
    report.reached(address + data.size());
}

std::size_t WritableLength(std::size_t bufferSize, int32_t size) {
    const std::size_t limit = std::min(bufferSize, FileImageSize);
    // A negative size must be caught before the cast, which would make it huge.
    return size <= 0 ? 0 : std::min(limit, static_cast<std::size_t>(size));
}

std::size_t LastUsedAddress(std::span<const uint8_t> buffer, std::size_t length) {
    // The test comes before the decrement, so a length of 0 reads nothing.
    for (std::size_t a = length; a-- > 0;) {
        if (buffer[a] != 0xFF) {
            return a;
        }
    }
    return 0;
}

void AppendHexByte(std::string& out, unsigned value) {
    static constexpr char digits[] = "0123456789ABCDEF";
    out += digits[(value >> 4) & 0x0F];
    out += digits[value & 0x0F];
}
