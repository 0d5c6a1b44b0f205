// Cross-checks with HEX files that srec_cat wrote (scripts/make-hex-fixtures.sh).
#include "TempDir.h"
#include "files/HexToByte.h"
#include "files/IntelHex.h"
#include "files/SRecord.h"
#include "files/TextLineReader.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using ViewBuffer = std::array<uint8_t, FileImageSize + 1>;

std::string Fixture(const std::string& name) {
    return std::string(TARNIX_FIXTURE_DIR) + "/" + name;
}

// Each record line decoded into its bytes (count, address, type, data, checksum), so that
// digit case and line ends do not matter.
std::vector<std::vector<uint8_t>> Records(const std::string& text) {
    std::vector<std::vector<uint8_t>> records;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        std::string line =
            text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? text.size() : text.find_first_not_of("\r\n", end);
        if (line.empty()) {
            continue;
        }
        std::vector<uint8_t> bytes;
        for (std::size_t i = 1; i + 1 < line.size(); i += 2) {
            bytes.push_back(HexToByte(line.substr(i, 2)).value_or(0));
        }
        records.push_back(bytes);
    }
    return records;
}

struct Image {
    const char* name;
    int32_t size; // FlashSize of the chip the image is for
};

const Image SameLayout[] = {
    {"c2051_full", 2048}, {"c51_trailing", 4096}, {"last_1f", 1024},
    {"last_20", 1024},    {"blank", 1024},
};

TEST(HexFixtures, OurWriterProducesTheRecordsSrecCatWrites) {
    for (const Image& image : SameLayout) {
        std::string bin = TempDir::read(Fixture(std::string(image.name) + ".bin"));
        ASSERT_EQ(bin.size(), static_cast<std::size_t>(image.size)) << image.name;
        ViewBuffer buffer;
        buffer.fill(0xFF);
        std::copy(bin.begin(), bin.end(), buffer.begin());
        std::string expected = TempDir::read(Fixture(std::string(image.name) + ".hex"));
        ASSERT_FALSE(expected.empty()) << image.name;
        EXPECT_EQ(Records(FormatHexText(buffer, image.size)), Records(expected)) << image.name;
    }
}

// srec_cat's HEX in its own layouts (its default one with an extended linear address record
// first) and its S-records of each address length.
TEST(HexFixtures, SrecCatFilesLoadIntoTheImage) {
    for (const std::string name :
         {"c2051_full.hex", "c51_trailing.hex", "last_1f.hex", "last_20.hex", "blank.hex",
          "c52_holes.load.hex", "c52_holes.lf.hex", "c52_holes.ext.hex", "c52_holes.s19",
          "c52_holes.s28", "c52_holes.s37"}) {
        std::string stem = name.substr(0, name.find('.'));
        std::string bin = TempDir::read(Fixture(stem + ".bin"));
        ViewBuffer buffer;
        buffer.fill(0x00);
        const bool srec = name.find(".s") != std::string::npos;
        const FileResult result =
            srec ? LoadSRecordFile(buffer, Fixture(name)) : LoadHexFile(buffer, Fixture(name));
        ASSERT_TRUE(result.ok()) << name;
        for (std::size_t a = 0; a < FileImageSize; ++a) {
            const uint8_t expected = a < bin.size() ? static_cast<uint8_t>(bin[a]) : 0xFF;
            ASSERT_EQ(buffer[a], expected) << name << " address " << a;
        }
    }
}

} // namespace
