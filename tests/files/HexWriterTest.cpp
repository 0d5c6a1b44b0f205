/*
 * Checks that an image becomes exactly the HEX text expected, and that saving it does not harm
 * what was on the disk. The first tests compare FormatHexText output with worked records and
 * layouts, and feed it back through ReadHexText. The later ones run SaveHexFile in a temporary
 * directory and look at what is left there, after failures too. Those that rest on POSIX
 * permissions, links or file size limits are compiled out on Windows.
 */
#include "FileSizeLimit.h"
#include "TempDir.h"
#include "files/HexToByte.h"
#include "files/IntelHex.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using ViewBuffer = std::array<uint8_t, FileImageSize + 1>;

ViewBuffer Erased() {
    ViewBuffer buffer;
    buffer.fill(0xFF);
    return buffer;
}

// A lone CR or LF does not split, and a last line without CR LF gets a marker, so either slip
// spoils the comparisons: "a\r\nb" gives "a" and "b<no CR LF>".
std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) {
            lines.push_back(text.substr(pos) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

TEST(HexWriter, WorkedExamples) {
    ViewBuffer blank = Erased();
    // An erased image still gets one data record, a single FF at address 0. Its checksum is 00
    // because 01 + FF is 100 hex.
    EXPECT_EQ(FormatHexText(blank, 2048), ":01000000FF00\r\n:00000001FF\r\n");

    ViewBuffer three = Erased();
    three[0] = 0x02;
    three[1] = 0x00;
    three[2] = 0x30;
    EXPECT_EQ(FormatHexText(three, 2048), ":03000000020030CB\r\n:00000001FF\r\n");
}

// Record layout for an image whose last byte other than 0xFF is at `last`.
struct LayoutCase {
    std::size_t last;
    std::vector<std::string> headers; // count, address and type of each data record
};

TEST(HexWriter, CoversAddressZeroToTheLastUsedByteIn16ByteRecords) {
    const std::vector<LayoutCase> cases = {
        {0, {":01000000"}},
        {15, {":10000000"}},
        {16, {":10000000", ":01001000"}},
        {20, {":10000000", ":05001000"}},
        {31, {":10000000", ":10001000"}},
        {32, {":10000000", ":10001000", ":01002000"}},
        {4095, std::vector<std::string>(256, "")},
    };
    for (const LayoutCase& c : cases) {
        ViewBuffer buffer = Erased();
        buffer[c.last] = 0x00; // everything before stays 0xFF and is written all the same
        std::vector<std::string> lines = SplitCrLf(FormatHexText(buffer, 4096));
        // One data record for every 16 bytes begun, plus the end record: last 20 gives 20 / 16 + 2
        // = 3 lines.
        ASSERT_EQ(lines.size(), c.last / 16 + 2) << "last " << c.last;
        for (std::size_t i = 0; i < c.headers.size(); ++i) {
            // The 4095 case carries 256 empty headers, so just its line count and end record are
            // checked.
            if (!c.headers[i].empty()) {
                EXPECT_EQ(lines[i].substr(0, 9), c.headers[i])
                    << "last " << c.last << " record " << i;
            }
        }
        EXPECT_EQ(lines.back(), ":00000001FF");
    }
}

TEST(HexWriter, WritesNothingAtOrAboveTheFlashSize) {
    ViewBuffer buffer = Erased();
    buffer[1024] = 0x00;
    EXPECT_EQ(FormatHexText(buffer, 1024), ":01000000FF00\r\n:00000001FF\r\n");
    buffer[1023] = 0x12;
    std::vector<std::string> lines = SplitCrLf(FormatHexText(buffer, 1024));
    // 1024 bytes make 64 data records and the end record. The one at index 63 starts at 63 * 16 =
    // 1008, which is 03F0 hex.
    ASSERT_EQ(lines.size(), 65u);
    EXPECT_EQ(lines[63].substr(0, 9), ":1003F000");
}

TEST(HexWriter, EveryLineIsUpperCaseWithAChecksumThatSumsToZero) {
    std::mt19937 random(7);
    ViewBuffer buffer = Erased();
    for (std::size_t a = 0; a < 20480; ++a) {
        buffer[a] = static_cast<uint8_t>(random());
    }
    // Ten digits make the shortest record: count 2, address 4, type 2 and checksum 2, as in the
    // end record.
    const std::regex record(":[0-9A-F]{10,}");
    for (const std::string& line : SplitCrLf(FormatHexText(buffer, 20480))) {
        ASSERT_TRUE(std::regex_match(line, record)) << line;
        ASSERT_EQ(line.size() % 2, 1u) << line;
        unsigned sum = 0;
        for (std::size_t i = 1; i < line.size(); i += 2) {
            // The optional must hold a value before it is dereferenced; the checks above ensure
            // it, since the line is by now known to be whole pairs of hex digits.
            sum += *HexToByte(line.substr(i, 2));
        }
        ASSERT_EQ(sum % 256, 0u) << line;
    }
}

TEST(HexWriter, ReaderGetsBackEveryByteBelowTheSize) {
    std::mt19937 random(11);
    for (int32_t size : {1024, 2048, 4096, 8192, 20480}) {
        ViewBuffer image = Erased();
        for (std::size_t a = 0; a < FileImageSize; ++a) {
            // At least a third of the bytes become 0xFF, so erased gaps occur among the data.
            // Addresses at and above size are filled too, so a writer that went too far would be
            // caught.
            image[a] = random() % 3 == 0 ? 0xFF : static_cast<uint8_t>(random());
        }
        // Not filled here: ReadHexText has to set the whole image, including the trailing 0xFF
        // bytes that the writer leaves out.
        ViewBuffer back;
        ASSERT_TRUE(ReadHexText(FormatHexText(image, size), back));
        for (std::size_t a = 0; a < FileImageSize; ++a) {
            ASSERT_EQ(back[a], a < static_cast<std::size_t>(size) ? image[a] : 0xFF)
                << "size " << size << " address " << a;
        }
    }
}

TEST(HexSaveFile, WritesTheFile) {
    TempDir dir;
    ViewBuffer buffer = Erased();
    buffer[0] = 0x02;
    buffer[2] = 0x30;
    std::string path = dir.file("out.hex");
    EXPECT_TRUE(SaveHexFile(buffer, path, 2048).ok());
    // Byte 1 was not set but lies below the last used one, so it is written as FF. The sum 03 + 02
    // + FF + 30 is 134 hex, and 34 + CC is 100.
    EXPECT_EQ(TempDir::read(path), ":0300000002FF30CC\r\n:00000001FF\r\n");
}

#ifndef _WIN32 // POSIX file permissions
TEST(HexSaveFile, ReplacesAnExistingFileAndKeepsItsPermissions) {
    TempDir dir;
    // Much longer than the new text, so old bytes left at the end would show.
    std::string path = dir.write("out.hex", std::string(100000, 'x'));
    chmod(path.c_str(), 0640);
    ViewBuffer buffer = Erased();
    ASSERT_TRUE(SaveHexFile(buffer, path, 2048).ok());
    EXPECT_EQ(TempDir::read(path), ":01000000FF00\r\n:00000001FF\r\n");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}
#endif

#ifndef _WIN32 // POSIX file permissions
TEST(HexSaveFile, ReadOnlyFileIsNotReplaced) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may write any file";
    }
    TempDir dir;
    std::string path = dir.write("ro.hex", "old");
    // Renaming a new file over this one needs write permission on the directory alone, so a save
    // by replacement would get through unless SaveHexFile respects the file's own mode.
    chmod(path.c_str(), 0444);
    ViewBuffer buffer = Erased();
    FileResult result = SaveHexFile(buffer, path, 2048);
    EXPECT_EQ(result.status, FileStatus::IoError);
    EXPECT_EQ(result.error, "Доступ запрещён");
    EXPECT_EQ(TempDir::read(path), "old");
}
#endif

#ifndef _WIN32 // symbolic links need a privilege on Windows
// A rename onto the link's own path would turn the link into a plain file and leave real.hex with
// its old contents.
TEST(HexSaveFile, SavingThroughALinkReplacesTheFileItNames) {
    TempDir dir;
    std::string real = dir.write("real.hex", "old");
    std::string link = dir.file("link.hex");
    std::filesystem::create_symlink(real, link);
    ViewBuffer buffer = Erased();
    ASSERT_TRUE(SaveHexFile(buffer, link, 2048).ok());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(TempDir::read(real), ":01000000FF00\r\n:00000001FF\r\n");
}
#endif

TEST(HexSaveFile, MissingDirectoryIsAnIoErrorWithTheSystemsReason) {
    TempDir dir;
    ViewBuffer buffer = Erased();
    FileResult result = SaveHexFile(buffer, dir.file("no/such/dir/out.hex"), 2048);
    EXPECT_EQ(result.status, FileStatus::IoError);
    EXPECT_EQ(result.error, "Нет такого файла или папки");
}

#ifndef _WIN32 // the file size limit is POSIX only
TEST(HexSaveFile, FailedWriteLeavesTheOldFileAndNoLeftovers) {
    TempDir dir;
    const std::string old = ":0100000011EE\r\n:00000001FF\r\n";
    std::string path = dir.write("prog.hex", old);
    ViewBuffer buffer = Erased();
    // Zeros are not trimmed as trailing 0xFF bytes are, so the text has 1280 data records of 45
    // characters each, far above the 4096 bytes allowed.
    buffer.fill(0x00);
    FileResult result;
    {
        FileSizeLimit limit(4096);
        result = SaveHexFile(buffer, path, 20480);
    }
    EXPECT_EQ(result.status, FileStatus::IoError);
    EXPECT_EQ(result.error, "Файл слишком велик");
    EXPECT_EQ(TempDir::read(path), old);
    std::vector<std::string> names;
    // A temporary file left behind by the failed save would appear here as a second name.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"prog.hex"});
}
#endif

} // namespace
