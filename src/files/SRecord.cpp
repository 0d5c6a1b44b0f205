#include "files/SRecord.h"

#include "files/RecordText.h"
#include "files/TextLineReader.h"
#include "files/TextReadReport.h"
#include "platform/FileWrite.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::uint64_t AddressSpace = std::uint64_t{1} << 32;

// One record, read and checked.
struct SRecordLine {
    char type = 0;
    std::uint64_t address = 0;
    std::size_t length = 0; // data bytes
    std::array<uint8_t, 255> data{};
};

// Bytes of the address field of the record type; 0 for a type that does not exist.
std::size_t AddressBytes(char type) {
    switch (type) {
    case '0':
    case '1':
    case '5':
    case '9':
        return 2;
    case '2':
    case '6':
    case '8':
        return 3;
    case '3':
    case '7':
        return 4;
    default:
        return 0;
    }
}

// Reads the record of a line starting "S": every field and the checksum after the data must
// be there and hexadecimal and the checksum must match, or what is left of a damaged or cut
// record would put a wrong image on the chip. Text after the checksum is not read.
FormatFault ReadRecord(std::string_view line, SRecordLine& record) {
    if (line.size() < 2) {
        return FormatFault::CutShort;
    }
    record.type = line[1];
    const std::size_t addressBytes = AddressBytes(record.type);
    if (addressBytes == 0) {
        return FormatFault::UnknownType;
    }
    uint8_t count = 0;
    FormatFault fault = RecordByte(line, 2, count);
    if (fault != FormatFault::None) {
        return fault;
    }
    if (count < addressBytes + 1) {
        return FormatFault::BadLength;
    }
    unsigned sum = count;
    record.address = 0;
    record.length = count - addressBytes - 1;
    for (std::size_t k = 0; k + 1 < count; ++k) { // the address, then the data
        uint8_t value = 0;
        fault = RecordByte(line, 4 + 2 * k, value);
        if (fault != FormatFault::None) {
            return fault;
        }
        if (k < addressBytes) {
            record.address = record.address << 8 | value;
        } else {
            record.data[k - addressBytes] = value;
        }
        sum += value;
    }
    uint8_t checksum = 0;
    fault = RecordByte(line, 2 + 2 * std::size_t{count}, checksum); // after count - 1 bytes
    if (fault != FormatFault::None) {
        return fault;
    }
    return ((sum + checksum) & 0xFF) == 0xFF ? FormatFault::None : FormatFault::BadChecksum;
}

} // namespace

bool ReadSRecordText(std::string_view text, std::span<uint8_t> buffer, std::uint64_t* extent,
                     FormatProblem* problem) {
    TextReadReport report(extent, problem);
    const std::size_t limit = EraseImage(buffer);

    std::uint64_t dataRecords = 0;
    TextLineReader lines(text);
    std::string_view line;
    std::size_t number = 0;
    while (lines.next(line)) {
        ++number;
        if (line.empty() || line.front() != 'S') {
            continue;
        }
        SRecordLine record;
        if (FormatFault fault = ReadRecord(line, record); fault != FormatFault::None) {
            return report.finish(number, fault);
        }
        switch (record.type) {
        case '1':
        case '2':
        case '3':
            if (record.address + record.length > AddressSpace) {
                return report.finish(number, FormatFault::AddressBeyond);
            }
            StoreRecordData(buffer, limit, record.address,
                            std::span<const uint8_t>(record.data.data(), record.length), report);
            ++dataRecords;
            break;
        case '5':
        case '6':
            // A count that disagrees means records were lost or doubled on the way.
            if (record.address != dataRecords) {
                return report.finish(number, FormatFault::BadCount);
            }
            break;
        default:
            break; // the header and the start address mean nothing to a programmer
        }
    }
    return report.finish(0, FormatFault::None);
}

FileResult LoadSRecordFile(std::span<uint8_t> buffer, const std::string& fileName) {
    EraseImage(buffer);
    return LoadTextImage(buffer, fileName, ReadSRecordText);
}

std::string FormatSRecordText(std::span<const uint8_t> buffer, int32_t size) {
    const std::size_t limit = WritableLength(buffer.size(), size);
    std::string out = "S0030000FC\r\n";
    if (limit > 0) {
        const std::size_t last = LastUsedAddress(buffer, limit);
        out.reserve(out.size() + (last / 16 + 1) * 46 + 12);
        for (std::size_t a = 0; a <= last;) {
            const std::size_t n = std::min<std::size_t>(16, last - a + 1);
            unsigned sum = static_cast<unsigned>(n + 3 + (a >> 8) + (a & 0xFF));
            out += "S1";
            AppendHexByte(out, static_cast<unsigned>(n + 3));
            AppendHexByte(out, static_cast<unsigned>(a >> 8));
            AppendHexByte(out, static_cast<unsigned>(a & 0xFF));
            for (std::size_t i = 0; i < n; ++i) {
                AppendHexByte(out, buffer[a + i]);
                sum += buffer[a + i];
            }
            AppendHexByte(out, ~sum & 0xFF);
            out += "\r\n";
            a += n;
        }
    }
    out += "S9030000FC\r\n";
    return out;
}

FileResult SaveSRecordFile(std::span<const uint8_t> buffer, const std::string& fileName,
                           int32_t size) {
    FileIoResult io = WriteFileReplacing(fileName, FormatSRecordText(buffer, size));
    return io.ok ? FileResult::success() : FileResult::ioError(io.error);
}
