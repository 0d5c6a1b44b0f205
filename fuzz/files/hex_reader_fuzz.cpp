// The Intel HEX reader on any input: it must stay inside the buffer, and whatever it loaded
// must come back unchanged through the writer and the reader.
#include "IntelHex.h"

#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Exactly as big as the files may use, so a store past it is a heap overflow ASan sees.
    std::vector<uint8_t> buffer(FileImageSize);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadHexText(text, buffer);

    std::vector<uint8_t> back(FileImageSize);
    if (!ReadHexText(FormatHexText(buffer, static_cast<int32_t>(FileImageSize)), back) || back != buffer) {
        std::abort();
    }
    return 0;
}
