// tarnix_hexconv write      <image.bin> <size> <out.hex>   our HEX writer on a binary image
// tarnix_hexconv write-srec <image.bin> <size> <out.s19>   our S-record writer
// tarnix_hexconv read       <in.hex> <out.bin>             our HEX reader, 32768 bytes out
// tarnix_hexconv read-srec  <in.s19> <out.bin>             our S-record reader
// The readers print "extent N", one past the top of the file's data, so a script can tell a
// file reaching above the 32 KB image from one loaded whole. A format error prints where.
#include "files/FileTexts.h"
#include "files/IntelHex.h"
#include "files/SRecord.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    std::array<uint8_t, FileImageSize> buffer;
    buffer.fill(0xFF);
    const std::string mode = argc > 1 ? argv[1] : "";
    if ((mode == "write" || mode == "write-srec") && argc == 5) {
        std::ifstream in(argv[2], std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::copy_n(bytes.begin(), std::min(bytes.size(), buffer.size()), buffer.begin());
        const int32_t size = std::atoi(argv[3]);
        FileResult result = mode == "write" ? SaveHexFile(buffer, argv[4], size)
                                            : SaveSRecordFile(buffer, argv[4], size);
        if (!result.ok()) {
            std::fprintf(stderr, "%s: %s\n", argv[4], result.error.c_str());
            return 1;
        }
        return 0;
    }
    if ((mode == "read" || mode == "read-srec") && argc == 4) {
        FileResult result =
            mode == "read" ? LoadHexFile(buffer, argv[2]) : LoadSRecordFile(buffer, argv[2]);
        if (!result.ok()) {
            std::fprintf(
                stderr, "%s: %s\n", argv[2],
                result.error.empty()
                    ? ("format error " + FileTexts::FormatErrorDetail(result.problem)).c_str()
                    : result.error.c_str());
            return 1;
        }
        std::ofstream(argv[3], std::ios::binary)
            .write(reinterpret_cast<const char*>(buffer.data()), buffer.size());
        std::printf("extent %" PRIu64 "\n", result.extent);
        return 0;
    }
    std::fprintf(stderr,
                 "usage: %s write|write-srec <image.bin> <size> <out> | read|read-srec <in> "
                 "<out.bin>\n",
                 argv[0]);
    return 2;
}
