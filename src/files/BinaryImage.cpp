/*
 * Copies raw bytes between a memory buffer and a file, with both directions capped at
 * FileImageSize.
 */
#include "files/BinaryImage.h"

#include "platform/FileWrite.h"

#include <algorithm>
#include <string_view>

namespace {

std::size_t Usable(std::size_t bufferSize, int32_t size) {
    const std::size_t limit = std::min(bufferSize, FileImageSize);
    // The sign is tested before the cast, which would turn -1 into a huge count.
    return size <= 0 ? 0 : std::min(limit, static_cast<std::size_t>(size));
}

} // namespace

FileResult LoadBinFile(std::span<uint8_t> buffer, const std::string& fileName) {
    const std::size_t room = std::min(buffer.size(), FileImageSize);
    // A file shorter than the buffer leaves 0xFF after its last byte, and a failed read leaves the
    // whole range erased.
    std::fill_n(buffer.begin(), room, uint8_t{0xFF});
    FileReadResult file = ReadFileStart(fileName, room);
    if (!file.ok) {
        return FileResult::ioError(file.error);
    }
    // The copy has no bound of its own: it relies on the read being limited to `room` bytes.
    std::copy(file.data.begin(), file.data.end(), buffer.begin());
    return FileResult::success(file.fileSize);
}

FileResult SaveBinFile(std::span<const uint8_t> buffer, const std::string& fileName, int32_t size) {
    const std::size_t length = Usable(buffer.size(), size);
    std::string_view bytes(reinterpret_cast<const char*>(buffer.data()), length);
    FileIoResult io = WriteFileReplacing(fileName, bytes);
    return io.ok ? FileResult::success() : FileResult::ioError(io.error);
}
