#include "files/SRecord.h"
#include "TempDir.h"
#include "files/IntelHex.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// The buffer as a hex view holds it: 32768 bytes for the files and one more that no file
// operation may touch.
using ViewBuffer = std::array<uint8_t, FileImageSize + 1>;
constexpr uint8_t Sentinel = 0x55;

ViewBuffer Erased() {
    ViewBuffer buffer;
    buffer.fill(0xFF);
    return buffer;
}

struct ReadCase {
    const char* name;
    std::string text;
    std::map<std::size_t, uint8_t> bytes; // every other address reads 0xFF
    std::uint64_t extent;
};

// Failures name the case, not its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class SRecordReadTable : public testing::TestWithParam<ReadCase> {};

TEST_P(SRecordReadTable, LoadsTheDataRecords) {
    const ReadCase& c = GetParam();
    ViewBuffer buffer;
    buffer.fill(0x00);
    buffer[FileImageSize] = Sentinel;
    std::uint64_t extent = 0;
    ASSERT_TRUE(ReadSRecordText(c.text, buffer, &extent));
    for (std::size_t a = 0; a < FileImageSize; ++a) {
        auto it = c.bytes.find(a);
        ASSERT_EQ(buffer[a], it == c.bytes.end() ? 0xFF : it->second) << "address " << a;
    }
    EXPECT_EQ(buffer[FileImageSize], Sentinel);
    EXPECT_EQ(extent, c.extent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SRecordReadTable,
    testing::Values(
        ReadCase{"Empty", "", {}, 0},
        ReadCase{"HeaderAndEndOnly", "S0030000FC\r\nS9030000FC\r\n", {}, 0},
        ReadCase{"S19WithCountAndEnd",
                 "S00600004844521B\r\nS1060000020030C7\r\nS5030001FB\r\nS9030000FC\r\n",
                 {{0, 0x02}, {1, 0x00}, {2, 0x30}},
                 3},
        ReadCase{"S28", "S205000100AB4E\r\nS804000000FB\r\n", {{0x100, 0xAB}}, 0x101},
        ReadCase{"S37", "S30600000200CD2A\r\nS70500000000FA\r\n", {{0x200, 0xCD}}, 0x201},
        ReadCase{"S6Count",
                 "S1060000020030C7\r\nS604000001FA\r\n",
                 {{0, 0x02}, {1, 0x00}, {2, 0x30}},
                 3},
        ReadCase{"CountAfterEachBlock",
                 "S1060000020030C7\r\nS5030001FB\r\nS1040010AA41\r\nS5030002FA\r\n",
                 {{0, 0x02}, {1, 0x00}, {2, 0x30}, {0x10, 0xAA}},
                 0x11},
        ReadCase{"LowerCaseDigits", "S1060000020030c7\r\n", {{0, 0x02}, {1, 0x00}, {2, 0x30}}, 3},
        ReadCase{"OtherLinesSkipped",
                 "\r\n; S-records\r\n  S1060000020030C7\r\nS1060000020030C7 ; vector\r\n",
                 {{0, 0x02}, {1, 0x00}, {2, 0x30}},
                 3},
        ReadCase{"RecordWithoutData", "S1030000FC\r\n", {}, 0},
        ReadCase{"LfAndCrEndLines",
                 "S1040000AA51\nS1040001BB3F\rS1040002CC2D",
                 {{0, 0xAA}, {1, 0xBB}, {2, 0xCC}},
                 3},
        ReadCase{"CtrlZEndsTheInput", "S1040000AA51\r\n\x1AS1040001BB3F\r\n", {{0, 0xAA}}, 1},
        ReadCase{"EndInTheMiddle",
                 "S1040000AA51\r\nS9030000FC\r\nS1040001BB3F\r\n",
                 {{0, 0xAA}, {1, 0xBB}},
                 2},
        // Data above the buffer is dropped, never wrapped round into it; the extent tells.
        ReadCase{"RecordCrossingTheEndOfTheBuffer",
                 "S1067FFEA1A2A396\r\n",
                 {{0x7FFE, 0xA1}, {0x7FFF, 0xA2}},
                 0x8001},
        ReadCase{"S2Above64K", "S20501000011E8\r\nS1040001BB3F\r\n", {{1, 0xBB}}, 0x10001},
        ReadCase{"S3AtTheTopOfTheAddressSpace", "S306FFFFFFFE11ED\r\n", {}, 0xFFFFFFFF}),
    [](const testing::TestParamInfo<ReadCase>& p) { return std::string(p.param.name); });

// A bad record stops the load; what earlier lines stored stays, nothing of the bad one.
TEST(SRecordRead, BadRecordKeepsEarlierLinesOnly) {
    ViewBuffer buffer;
    buffer.fill(0x00);
    FormatProblem problem;
    EXPECT_FALSE(ReadSRecordText("S1040000AA51\r\nS1050001BBCC00\r\n", buffer, nullptr, &problem));
    EXPECT_EQ(buffer[0], 0xAA);
    EXPECT_EQ(buffer[1], 0xFF);
    EXPECT_EQ(buffer[2], 0xFF);
    EXPECT_EQ(problem.line, 2u);
}

TEST(SRecordWriter, WorkedExamples) {
    ViewBuffer blank = Erased();
    EXPECT_EQ(FormatSRecordText(blank, 2048), "S0030000FC\r\nS1040000FFFC\r\nS9030000FC\r\n");

    ViewBuffer four = Erased();
    four[0] = 0x02;
    four[1] = 0x00;
    four[2] = 0x30;
    four[3] = 0x44;
    EXPECT_EQ(FormatSRecordText(four, 2048), "S0030000FC\r\nS10700000200304482\r\nS9030000FC\r\n");
    EXPECT_EQ(FormatSRecordText(four, 0), "S0030000FC\r\nS9030000FC\r\n");
}

// The same records as the HEX writer: 16 bytes from address 0 to the last byte other than
// 0xFF below the size, the last record shorter.
TEST(SRecordWriter, RecordsFollowTheHexWritersLayout) {
    ViewBuffer image = Erased();
    image[0x20] = 0x7E;
    image[0x900] = 0x01; // beyond the size: not written
    const std::string text = FormatSRecordText(image, 2048);
    EXPECT_EQ(text.substr(0, 12), "S0030000FC\r\n");
    EXPECT_NE(text.find("\r\nS1130010"), std::string::npos);
    EXPECT_NE(text.find("\r\nS10400207E5D\r\nS9030000FC\r\n"), std::string::npos);
    EXPECT_EQ(text.find("S1040900"), std::string::npos);
    EXPECT_EQ(text.size(), 12 + 2 * (4 + 2 * 19 + 2) + (4 + 2 * 4 + 2) + 12);
}

// What the writer wrote, the reader loads back, for every size and random images with runs
// of 0xFF.
TEST(SRecordWriter, SavedTextLoadsBack) {
    std::mt19937 random(21);
    for (int32_t size : {1024, 2048, 4096, 8192, 20480, 32768}) {
        ViewBuffer image = Erased();
        for (int32_t a = 0; a < size; ++a)
            image[static_cast<std::size_t>(a)] = random() % 3 == 0 ? 0xFF : random() & 0xFF;
        ViewBuffer back;
        back.fill(0x00);
        back[FileImageSize] = Sentinel;
        std::uint64_t extent = 0;
        ASSERT_TRUE(ReadSRecordText(FormatSRecordText(image, size), back, &extent)) << size;
        EXPECT_LE(extent, static_cast<std::uint64_t>(size));
        for (std::size_t a = 0; a < FileImageSize; ++a)
            ASSERT_EQ(back[a], a < static_cast<std::size_t>(size) ? image[a] : 0xFF)
                << size << " address " << a;
        EXPECT_EQ(back[FileImageSize], Sentinel);
    }
}

TEST(SRecordFile, SaveAndLoadThroughTheFile) {
    TempDir dir;
    ViewBuffer image = Erased();
    image[5] = 0x42;
    const std::string path = dir.file("p.s19");
    ASSERT_TRUE(SaveSRecordFile(image, path, 1024).ok());
    EXPECT_EQ(TempDir::read(path), FormatSRecordText(image, 1024));
    ViewBuffer buffer;
    buffer.fill(0x00);
    FileResult result = LoadSRecordFile(buffer, path);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.extent, 6u);
    EXPECT_EQ(buffer[5], 0x42);
    EXPECT_EQ(buffer[6], 0xFF);
}

TEST(SRecordFile, FormatErrorCarriesTheLineAndMissingFileTheSystemsReason) {
    TempDir dir;
    ViewBuffer buffer{};
    FileResult bad = LoadSRecordFile(buffer, dir.write("b.srec", "S0030000FC\r\nS1040000AA52\r\n"));
    EXPECT_EQ(bad.status, FileStatus::FormatError);
    EXPECT_TRUE(bad.error.empty());
    EXPECT_EQ(bad.problem.line, 2u);
    EXPECT_EQ(bad.problem.fault, FormatFault::BadChecksum);

    FileResult missing = LoadSRecordFile(buffer, dir.file("gone.s19"));
    EXPECT_EQ(missing.status, FileStatus::IoError);
    EXPECT_EQ(missing.error, "Нет такого файла или папки");
}

// The same cap as HEX and EEP files: a text this long is no image of a 32 KB memory.
TEST(SRecordFile, TextLongerThanTheCapIsRefusedUnread) {
    TempDir dir;
    std::string text(MaxTextImageSize + 1, '\n');
    ViewBuffer buffer{};
    FileResult result = LoadSRecordFile(buffer, dir.write("huge.s19", text));
    EXPECT_EQ(result.status, FileStatus::IoError);
}

} // namespace
