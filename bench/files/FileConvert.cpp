// The program's own file code as a one-shot converter, so that it can be timed as a process
// against srec_cat and objcopy doing the same conversion (scripts/perf-report.sh):
//   bench_fileconv tohex <image.bin> <out.hex> <size>   binary image to Intel HEX
//   bench_fileconv tobin <in.hex> <out.bin> <size>      Intel HEX to binary image
#include "files/BinaryImage.h"
#include "files/IntelHex.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_fileconv tohex|tobin <in> <out> <size>\n");
        return 2;
    }
    const std::string mode = argv[1];
    const int size = std::atoi(argv[4]);
    std::array<uint8_t, FileImageSize> buffer;
    FileResult result;
    if (mode == "tohex") {
        result = LoadBinFile(buffer, argv[2]);
        if (result.ok())
            result = SaveHexFile(buffer, argv[3], size);
    } else if (mode == "tobin") {
        result = LoadHexFile(buffer, argv[2]);
        if (result.ok())
            result = SaveBinFile(buffer, argv[3], size);
    } else {
        return 2;
    }
    if (!result.ok()) {
        std::fprintf(stderr, "%s: %s\n", argv[3], result.error.c_str());
        return 1;
    }
    return 0;
}
