#include "files/IntelHex.h"

#include "files/RecordText.h"
#include "files/TextLineReader.h"
#include "files/TextReadReport.h"
#include "platform/FileWrite.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint8_t DataRecord = 0x00;
constexpr uint8_t EndRecord = 0x01;
constexpr uint8_t SegmentAddressRecord = 0x02;
constexpr uint8_t SegmentStartRecord = 0x03;
constexpr uint8_t LinearAddressRecord = 0x04;
constexpr uint8_t LinearStartRecord = 0x05;

constexpr std::uint64_t AddressSpace = std::uint64_t{1} << 32;

// One record with at least one data byte, read and checked.
struct HexRecord {
    uint8_t count = 0;
    uint16_t offset = 0;
    uint8_t type = 0;
    std::array<uint8_t, 255> data{};
};

// Reads the record of a line starting ":" with a byte count other than 0: the fields, every
// data pair and the checksum pair after them, which must make the record's bytes sum to 0. A
// record that fails this was damaged or cut, and loading what is left of it would put a wrong
// image on the chip. Text after the checksum is not read.
FormatFault ReadRecord(std::string_view line, uint8_t count, HexRecord& record) {
    record.count = count;
    uint8_t high = 0;
    uint8_t low = 0;
    FormatFault fault = RecordByte(line, 3, high);
    if (fault == FormatFault::None) {
        fault = RecordByte(line, 5, low);
    }
    if (fault == FormatFault::None) {
        fault = RecordByte(line, 7, record.type);
    }
    if (fault != FormatFault::None) {
        return fault;
    }
    record.offset = static_cast<uint16_t>(high << 8 | low);
    switch (record.type) {
    case DataRecord:
    case SegmentStartRecord:
    case LinearStartRecord:
        break;
    case SegmentAddressRecord:
    case LinearAddressRecord:
        if (count != 2) {
            return FormatFault::BadLength;
        }
        break;
    case EndRecord:
        return FormatFault::BadLength; // the end record holds no data
    default:
        return FormatFault::UnknownType;
    }
    unsigned sum = count + high + low + record.type;
    for (std::size_t k = 0; k <= count; ++k) { // the data, then the checksum
        uint8_t value = 0;
        fault = RecordByte(line, 9 + 2 * k, value);
        if (fault != FormatFault::None) {
            return fault;
        }
        if (k < count) {
            record.data[k] = value;
        }
        sum += value;
    }
    return (sum & 0xFF) == 0 ? FormatFault::None : FormatFault::BadChecksum;
}

} // namespace

bool ReadHexText(std::string_view text, std::span<uint8_t> buffer, std::uint64_t* extent,
                 FormatProblem* problem) {
    TextReadReport report(extent, problem);
    const std::size_t limit = EraseImage(buffer);

    // Set by the extended address records for the data records after them.
    std::uint64_t base = 0;
    TextLineReader lines(text);
    std::string_view line;
    std::size_t number = 0;
    while (lines.next(line)) {
        ++number;
        if (line.empty() || line.front() != ':') {
            continue;
        }
        uint8_t count = 0;
        if (FormatFault fault = RecordByte(line, 1, count); fault != FormatFault::None) {
            return report.finish(number, fault);
        }
        if (count == 0) {
            continue; // whatever its address and type, the end record included
        }
        HexRecord record;
        if (FormatFault fault = ReadRecord(line, count, record); fault != FormatFault::None) {
            return report.finish(number, fault);
        }
        // The upper address an extended address record gives.
        const std::uint64_t upper = std::uint64_t{record.data[0]} << 8 | record.data[1];
        switch (record.type) {
        case DataRecord:
            if (base + record.offset + count > AddressSpace) {
                return report.finish(number, FormatFault::AddressBeyond);
            }
            StoreRecordData(buffer, limit, base + record.offset,
                            std::span<const uint8_t>(record.data.data(), count), report);
            break;
        case SegmentAddressRecord:
            base = upper << 4;
            break;
        case LinearAddressRecord:
            base = upper << 16;
            break;
        default:
            break; // start addresses mean nothing to a programmer
        }
    }
    return report.finish(0, FormatFault::None);
}

FileResult LoadHexFile(std::span<uint8_t> buffer, const std::string& fileName) {
    EraseImage(buffer);
    return LoadTextImage(buffer, fileName, ReadHexText);
}

std::string FormatHexText(std::span<const uint8_t> buffer, int32_t size) {
    const std::size_t limit = WritableLength(buffer.size(), size);
    std::string out;
    if (limit > 0) {
        const std::size_t last = LastUsedAddress(buffer, limit);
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
