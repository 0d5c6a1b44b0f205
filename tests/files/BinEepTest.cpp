/*
 * Checks loading and saving of memory images as raw binary and as text with one "address:value"
 * line per byte. Both loaders fill a fixed-size buffer, with 0xFF standing for each address the
 * file does not supply, and report a status, an error text and the extent of the data. The buffers
 * here are one byte longer than the image, and that last byte is a guard against writes past the
 * end. Loads start from a buffer of 0x00, so that an 0xFF found afterwards must come from the
 * loader.
 */
#include "TempDir.h"
#include "chip/ChipTable.h"
#include "chip/MemoryKind.h"
#include "files/BinaryImage.h"
#include "files/EepFile.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using ViewBuffer = std::array<uint8_t, FileImageSize + 1>;
// Differs from both the 0x00 prefill and the 0xFF of erased memory, so a stray write of either
// into the guard byte is noticed.
constexpr uint8_t Sentinel = 0x55;

ViewBuffer Filled(uint8_t value) {
    ViewBuffer buffer;
    buffer.fill(value);
    return buffer;
}

// The bytes run 3, 10, 17 and so on, modulo 256. As 7 is odd, all 256 values occur before the
// sequence repeats, so data shifted by a few addresses does not match.
std::string Pattern(std::size_t length) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<char>(i * 7 + 3);
    }
    return bytes;
}

class BinFile : public testing::Test {
protected:
    TempDir dir;
    ViewBuffer buffer = Filled(0x00);
};

TEST_F(BinFile, LoadKeepsEverythingTheBufferHoldsWhateverTheChipAndTellsTheLength) {
    for (const std::size_t length :
         {std::size_t{0}, std::size_t{100}, std::size_t{5000}, FileImageSize, std::size_t{40000}}) {
        std::string bytes = Pattern(length);
        std::string path = dir.write("image.bin", bytes);
        buffer = Filled(0x00);
        // Set after the refill, which covers the guard byte as well.
        buffer[FileImageSize] = Sentinel;
        FileResult result = LoadBinFile(buffer, path);
        ASSERT_TRUE(result.ok());
        // The extent is the length of the file, not the number of bytes stored: the 40000-byte
        // file reports 40000 although the buffer holds less.
        EXPECT_EQ(result.extent, length);
        for (std::size_t a = 0; a < FileImageSize; ++a) {
            ASSERT_EQ(buffer[a], a < length ? static_cast<uint8_t>(bytes[a]) : 0xFF)
                << length << " bytes, address " << a;
        }
        EXPECT_EQ(buffer[FileImageSize], Sentinel);
    }
}

TEST_F(BinFile, MissingFileIsAnIoErrorAfterTheBufferWasErased) {
    FileResult result = LoadBinFile(buffer, dir.file("missing.bin"));
    EXPECT_EQ(result.status, FileStatus::IoError);
    EXPECT_EQ(result.error, "Нет такого файла или папки");
    // The fixture filled the buffer with 0x00, so 0xFF shows that the erase happens even when the
    // file cannot be opened. The text loader behaves differently and leaves the buffer alone in
    // that case.
    EXPECT_EQ(buffer[0], 0xFF);
}

#ifndef _WIN32 // POSIX file permissions
TEST_F(BinFile, ReadOnlyFileOpens) {
    std::string path = dir.write("ro.bin", "abc");
    chmod(path.c_str(), 0444);
    ASSERT_TRUE(LoadBinFile(buffer, path).ok());
    EXPECT_EQ(buffer[2], 'c');
}
#endif

// Only 128 bytes carry data, but the length passed is the chip's flash size, 2048 here. The other
// 1920 bytes are 0xFF and must still reach the file.
TEST_F(BinFile, SaveWritesFlashSizeBytesUntrimmedEvenForTheEepromBuffer) {
    buffer = Filled(0xFF);
    for (std::size_t a = 0; a < 128; ++a) {
        buffer[a] = static_cast<uint8_t>(a);
    }
    const int32_t at90s2313 = 7;
    std::string path = dir.file("eeprom.bin");
    ASSERT_TRUE(SaveBinFile(buffer, path, MemorySize(at90s2313, mkFlash)).ok());
    std::string bytes = TempDir::read(path);
    ASSERT_EQ(bytes.size(), 2048u);
    EXPECT_EQ(std::string_view(bytes).substr(0, 128),
              std::string_view(reinterpret_cast<const char*>(buffer.data()), 128));
    EXPECT_EQ(bytes.substr(128), std::string(2048 - 128, '\xFF'));
}

// A false ok does not mean an empty buffer: lines before the faulty one stay loaded, and the map
// lists them.
struct EepCase {
    const char* name;
    std::string text;
    bool ok;
    std::map<std::size_t, uint8_t> bytes; // every other address reads 0xFF
};

// Failures name the case, not its bytes.
void PrintTo(const EepCase& c, std::ostream* os) {
    *os << c.name;
}

class EepReadTable : public testing::TestWithParam<EepCase> {};

TEST_P(EepReadTable, LoadsTheLinesItShould) {
    const EepCase& c = GetParam();
    ViewBuffer buffer = Filled(0x00);
    buffer[FileImageSize] = Sentinel;
    EXPECT_EQ(ReadEepText(c.text, buffer), c.ok);
    for (std::size_t a = 0; a < FileImageSize; ++a) {
        auto it = c.bytes.find(a);
        ASSERT_EQ(buffer[a], it == c.bytes.end() ? 0xFF : it->second) << "address " << a;
    }
    EXPECT_EQ(buffer[FileImageSize], Sentinel);
}

// A single value digit is accepted only if the line ends right after it: "0001:A" stores 0x0A, but
// "0001:A " stops the load. After two digits the rest of the line is ignored. The break that ends
// the last line adds no empty line, but a further one does, and an empty line is a format error.
INSTANTIATE_TEST_SUITE_P(
    Cases, EepReadTable,
    testing::Values(
        EepCase{"Empty", "", true, {}},
        EepCase{"AsWritten", "0000:12\r\n0001:FF\r\n0002:A0\r\n", true, {{0, 0x12}, {2, 0xA0}}},
        EepCase{"AnyOrderLastLineWins",
                "0005:01\r\n0003:02\r\n0005:03\r\n",
                true,
                {{3, 0x02}, {5, 0x03}}},
        EepCase{"LowerCaseInBothFields", "00ab:cd\r\n", true, {{0xAB, 0xCD}}},
        EepCase{"OneDigitEndingTheLine", "0001:A\r\n0002:7", true, {{1, 0x0A}, {2, 0x07}}},
        EepCase{"BlankAfterOneDigit", "0000:11\r\n0001:A \r\n0002:22\r\n", false, {{0, 0x11}}},
        EepCase{"TextAfterTwoDigitsIgnored", "0001:AB; comment\r\n", true, {{1, 0xAB}}},
        EepCase{"EndsWithABlankLine", "0000:12\r\n0001:34\r\n\r\n", false, {{0, 0x12}, {1, 0x34}}},
        EepCase{"LeadingBlankInTheAddress", " 001:AB\r\n", false, {}},
        EepCase{"SignInTheAddress", "+001:AB\r\n", false, {}},
        EepCase{"ShorterThanFive", "0000:12\r\n000:1\r\n", false, {{0, 0x12}}},
        EepCase{"NoValue", "0000:\r\n", false, {}},
        EepCase{"WrongSeparator", "0000=12\r\n", false, {}},
        EepCase{"BadValueDigit", "0000:1G\r\n", false, {}},
        EepCase{"LfOnlyEndsLines", "0000:12\n0001:34\n", true, {{0, 0x12}, {1, 0x34}}},
        EepCase{"OneDigitEndingAnLfLine", "0000:A\n0001:B", true, {{0, 0x0A}, {1, 0x0B}}},
        EepCase{"EndsWithABlankLfLine", "0000:12\n\n", false, {{0, 0x12}}},
        EepCase{"LoneCrEndsLines", "0000:12\r0001:34", true, {{0, 0x12}, {1, 0x34}}},
        EepCase{"CtrlZEndsTheInput",
                "0000:12\r\n\x1A"
                "garbage",
                true,
                {{0, 0x12}}},
        // Lines at 32768 and above are dropped; the load goes on.
        EepCase{"AddressesBeyondTheBuffer",
                "7FFF:01\r\n8000:02\r\nFFFF:03\r\n0001:04\r\n",
                true,
                {{0x7FFF, 0x01}, {1, 0x04}}}),
    [](const testing::TestParamInfo<EepCase>& p) { return std::string(p.param.name); });

TEST(EepFile, MissingFileLeavesTheBufferUntouched) {
    TempDir dir;
    ViewBuffer buffer = Filled(0x00);
    FileResult result = LoadEepFile(buffer, dir.file("missing.eep"));
    EXPECT_EQ(result.status, FileStatus::IoError);
    EXPECT_EQ(result.error, "Нет такого файла или папки");
    EXPECT_EQ(buffer[0], 0x00);
}

TEST(EepFile, FormatErrorIsAResult) {
    TempDir dir;
    ViewBuffer buffer = Filled(0x00);
    std::string path = dir.write("bad.eep", "0000:12\r\nzz\r\n");
    // The first line is stored before "zz" stops the load, so a caller that gets FormatError holds
    // a partly filled buffer.
    EXPECT_EQ(LoadEepFile(buffer, path).status, FileStatus::FormatError);
    EXPECT_EQ(buffer[0], 0x12);
}

TEST(EepFile, WritesOneLinePerAddressBelowTheCount) {
    ViewBuffer buffer = Filled(0xFF);
    buffer[0] = 0x0A;
    buffer[0x3F] = 0xB0;
    std::string text = FormatEepText(buffer, 64);
    // A line takes 9 bytes: four address digits, a colon, two value digits, CR and LF. The line
    // for address a therefore starts at a * 9, which puts 003F at 567.
    EXPECT_EQ(text.size(), 64u * 9);
    EXPECT_EQ(text.substr(0, 18), "0000:0A\r\n0001:FF\r\n");
    EXPECT_EQ(text.substr(63 * 9), "003F:B0\r\n");
    EXPECT_EQ(FormatEepText(buffer, 0), "");
}

TEST(EepFile, LfOnlyFileLoadsEveryLine) {
    ViewBuffer image = Filled(0xFF);
    for (std::size_t a = 0; a < 128; ++a) {
        image[a] = static_cast<uint8_t>(a * 5 + 1);
    }
    std::string text = FormatEepText(image, 128);
    std::erase(text, '\r'); // what most Unix tools write
    TempDir dir;
    ViewBuffer buffer = Filled(0x00);
    FileResult result = LoadEepFile(buffer, dir.write("unix.eep", text));
    ASSERT_TRUE(result.ok());
    // Text after two value digits is ignored, so a loader that split only at CR would take the
    // whole file as one line, report success and store just address 0. The extent of 128 and the
    // comparison below rule that out.
    EXPECT_EQ(result.extent, 128u);
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + FileImageSize, buffer.begin()));
}

TEST(EepFile, SavedFileLoadsBack) {
    TempDir dir;
    ViewBuffer buffer = Filled(0xFF);
    for (std::size_t a = 0; a < 128; ++a) {
        buffer[a] = static_cast<uint8_t>(a * 3);
    }
    std::string path = dir.file("data.eep");
    ASSERT_TRUE(SaveEepFile(buffer, path, 128).ok());
    ViewBuffer back = Filled(0x00);
    ASSERT_TRUE(LoadEepFile(back, path).ok());
    // The comparison stops before the guard byte, which is 0xFF in one buffer and 0x00 in the
    // other. Above address 127 it passes only because loading erases what the file does not cover.
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + FileImageSize, back.begin()));
}

} // namespace
