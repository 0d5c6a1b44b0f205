// The Intel HEX reader on any input: it must stay inside the buffer, and whatever it loaded
// below the chip's size must come back unchanged through the writer and the reader.
#include "files/IntelHex.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Exactly as big as the files may use, so a store past it is a heap overflow ASan sees.
    std::vector<uint8_t> buffer(FileImageSize);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadHexText(text, buffer);

    static constexpr std::array<int32_t, 6> sizes = {1024, 2048, 4096, 8192, 20480, 32768};
    const int32_t flashSize = sizes[size == 0 ? 0 : data[size - 1] % sizes.size()];
    std::vector<uint8_t> back(FileImageSize);
    const bool reread = ReadHexText(FormatHexText(buffer, flashSize), back);
    const auto end = buffer.begin() + flashSize;
    if (!reread || !std::equal(buffer.begin(), end, back.begin()) ||
        !std::all_of(back.begin() + flashSize, back.end(), [](uint8_t b) { return b == 0xFF; })) {
        std::abort();
    }
    return 0;
}
