// tarnix_hexconv write <image.bin> <size> <out.hex>   our HEX writer on a binary image
// tarnix_hexconv read  <in.hex> <out.bin>             our HEX reader, 32768 bytes out
#include "IntelHex.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    std::array<uint8_t, FileImageSize> buffer;
    buffer.fill(0xFF);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "write" && argc == 5) {
        std::ifstream in(argv[2], std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::copy_n(bytes.begin(), std::min(bytes.size(), buffer.size()), buffer.begin());
        FileResult result = SaveHexFile(buffer, argv[4], std::atoi(argv[3]));
        if (!result.ok()) {
            std::fprintf(stderr, "%s: %s\n", argv[4], result.error.c_str());
            return 1;
        }
        return 0;
    }
    if (mode == "read" && argc == 4) {
        FileResult result = LoadHexFile(buffer, argv[2]);
        if (!result.ok()) {
            std::fprintf(stderr, "%s: %s\n", argv[2],
                         result.error.empty() ? "format error" : result.error.c_str());
            return 1;
        }
        std::ofstream(argv[3], std::ios::binary)
            .write(reinterpret_cast<const char*>(buffer.data()), buffer.size());
        return 0;
    }
    std::fprintf(stderr, "usage: %s write <image.bin> <size> <out.hex> | read <in.hex> <out.bin>\n",
                 argv[0]);
    return 2;
}
