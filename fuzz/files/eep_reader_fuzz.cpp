// The EEP reader on any input: it must stay inside the buffer, and the lines the writer makes
// of what it loaded must load back into the same bytes.
#include "files/EepFile.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> buffer(FileImageSize);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadEepText(text, buffer);

    constexpr int32_t lines = 256;
    std::vector<uint8_t> back(FileImageSize);
    if (!ReadEepText(FormatEepText(buffer, lines), back) ||
        !std::equal(buffer.begin(), buffer.begin() + lines, back.begin())) {
        std::abort();
    }
    return 0;
}
