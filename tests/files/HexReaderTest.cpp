/*
 * Checks the path from HEX text to memory image layer by layer: digit pairs through HexToByte,
 * line splitting through TextLineReader, records through ReadHexText and whole files through
 * LoadHexFile. The two tables are parameterised suites, in which one test body compares its result
 * with what the case expects. Buffers are one byte longer than the image, so a write just past its
 * end can be seen. The file tests make their inputs in a temporary directory and also look at
 * status, error text, problem line and extent.
 */
#include "TempDir.h"
#include "files/HexToByte.h"
#include "files/IntelHex.h"
#include "files/TextLineReader.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Signs, blanks and the 0x prefix are here because the strtol family accepts them: a HexToByte
// built on it would turn " 1" or "-1" into a number. "1" and "123" hold nothing but hex digits and
// still give nullopt for their length.
TEST(HexToByte, TakesExactlyTwoDigitsOfEitherCase) {
    const std::vector<std::pair<std::string, std::optional<uint8_t>>> cases = {
        {"00", 0x00},         {"7f", 0x7F},         {"A5", 0xA5},         {"fF", 0xFF},
        {"09", 0x09},         {"", std::nullopt},   {"1", std::nullopt},  {"123", std::nullopt},
        {"G0", std::nullopt}, {"0g", std::nullopt}, {" 1", std::nullopt}, {"-1", std::nullopt},
        {"0x", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(HexToByte(text), expected) << '"' << text << '"';
    }
}

// Copies each line into a string of its own, so the result does not depend on the text outliving
// the call.
std::vector<std::string> Lines(std::string_view text) {
    TextLineReader reader(text);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.next(line)) {
        lines.emplace_back(line);
    }
    return lines;
}

struct LineCase {
    // GoogleTest builds the test's name from this, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

// Failures name the case, not its bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class TextLineTable : public testing::TestWithParam<LineCase> {};

TEST_P(TextLineTable, SplitsTheTextIntoLines) {
    EXPECT_EQ(Lines(GetParam().text), GetParam().lines);
}

// A line end closes a line and does not open another: "a\r\n" gives one line, "a\r\n\r\n" gives
// "a" and an empty one. CR LF is a single end but LF CR is two, so "a\n\rb" has an empty line in
// the middle. Ctrl-Z (0x1A) ends the whole text and keeps what came before it, so "ab", Ctrl-Z,
// "cd" gives just "ab". The literals are split after \x1A because a following a, b or c would be
// read as another digit of the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLineTable,
    testing::Values(LineCase{"Empty", "", {}}, LineCase{"NoLineEnd", "a", {"a"}},
                    LineCase{"CrLfBeforeTheEnd", "a\r\n", {"a"}},
                    LineCase{"CrLf", "a\r\nb", {"a", "b"}},
                    LineCase{"LoneCr", "a\rb\r", {"a", "b"}},
                    LineCase{"LoneLf", "a\nb\n", {"a", "b"}},
                    LineCase{"MixedEnds", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
                    LineCase{"BlankCrLfLine", "a\r\n\r\n", {"a", ""}},
                    LineCase{"BlankLfLine", "a\n\nb", {"a", "", "b"}},
                    LineCase{"CrLfThenLf", "a\r\n\nb", {"a", "", "b"}},
                    LineCase{"LfCrIsTwoLineEnds", "a\n\rb", {"a", "", "b"}},
                    LineCase{"CrCrLf", "a\r\r\nb", {"a", "", "b"}},
                    LineCase{"OnlyCrLf", "\r\n", {""}}, LineCase{"OnlyLf", "\n", {""}},
                    LineCase{"CtrlZAfterALine",
                             "a\r\n\x1A"
                             "b\r\n",
                             {"a"}},
                    LineCase{"CtrlZInALine",
                             "ab\x1A"
                             "cd",
                             {"ab"}},
                    LineCase{"CtrlZFirst",
                             "\x1A"
                             "a\nb",
                             {}}),
    [](const testing::TestParamInfo<LineCase>& p) { return std::string(p.param.name); });

// The buffer as a hex view holds it: 32768 bytes for the files and one more that no file
// operation may touch.
using ViewBuffer = std::array<uint8_t, FileImageSize + 1>;
// Differs from the 0x00 the table test fills with and from the 0xFF of erased memory, so an erase
// that runs one byte too far is noticed.
constexpr uint8_t Sentinel = 0x55;

struct ReadCase {
    const char* name;
    std::string text;
    // False means a format error. The bytes are checked then too, since records ahead of the
    // faulty one stay loaded.
    bool ok;
    std::map<std::size_t, uint8_t> bytes; // every other address reads 0xFF
};

// Failures name the case, not its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class HexReadTable : public testing::TestWithParam<ReadCase> {};

TEST_P(HexReadTable, LoadsTheRecordsItShould) {
    const ReadCase& c = GetParam();
    ViewBuffer buffer;
    // Zeros play the old contents. Addresses without data must read 0xFF, so the reader has to
    // erase the image itself, even for an empty text.
    buffer.fill(0x00);
    buffer[FileImageSize] = Sentinel;

    // The reader is handed all 32769 bytes and has to stop at FileImageSize by itself. EXPECT
    // rather than ASSERT lets the byte checks run even when this result is wrong.
    EXPECT_EQ(ReadHexText(c.text, buffer), c.ok);

    // The whole image is compared because a misplaced byte shows up at an address no case lists.
    // In RecordRunningPast64K, 255 bytes start at FFFF; 16-bit arithmetic would wrap them onto
    // addresses 0 to 253, and the later record covers up address 0 alone.
    for (std::size_t a = 0; a < FileImageSize; ++a) {
        auto it = c.bytes.find(a);
        ASSERT_EQ(buffer[a], it == c.bytes.end() ? 0xFF : it->second) << "address " << a;
    }
    EXPECT_EQ(buffer[FileImageSize], Sentinel);
}

// A checksum brings the sum of the record's bytes to zero modulo 256: in WorkedExample 03 + 02 +
// 30 is 35 hex, and 35 + CB is 100. Segment 07FF times 16 is 7FF0, so offset 000F lands on 7FFF,
// the last image byte, while offset 0010 lands on 8000 and is dropped. Loading stops at the first
// faulty record, so the good one after it is not expected. An end record does not stop it, and a
// line with a blank before its colon is skipped as plain text.
INSTANTIATE_TEST_SUITE_P(
    Cases, HexReadTable,
    testing::Values(
        ReadCase{"Empty", "", true, {}}, ReadCase{"NoRecords", "hello\r\nworld\r\n", true, {}},
        ReadCase{"WorkedExample",
                 ":03000000020030CB\r\n:00000001FF\r\n",
                 true,
                 {{0, 0x02}, {1, 0x00}, {2, 0x30}}},
        ReadCase{"OtherTextAndBlankLinesSkipped",
                 "\r\n; comment\r\n:0100000011EE\r\n \r\n :0100010022DC\r\n:0100020033CA\r\n",
                 true,
                 {{0, 0x11}, {2, 0x33}}},
        ReadCase{"LowerCaseDigits", ":020a0b00beef3c\r\n", true, {{0x0A0B, 0xBE}, {0x0A0C, 0xEF}}},
        ReadCase{"TextAfterTheChecksumIgnored",
                 ":03000000020030CB ; reset vector\r\n",
                 true,
                 {{0, 0x02}, {1, 0x00}, {2, 0x30}}},
        // A record with data that was damaged or cut fails the load; its bytes are not stored.
        ReadCase{"BadChecksumIsAFormatError",
                 ":0100000011EE\r\n:0300010002003000\r\n:010005009961\r\n",
                 false,
                 {{0, 0x11}}},
        ReadCase{"ChecksumOffByOneIsAFormatError", ":03000000020030CC\r\n", false, {}},
        ReadCase{"ChecksumMissingIsAFormatError", ":03000000020030\r\n", false, {}},
        ReadCase{"HalfAChecksumIsAFormatError", ":03000000020030C\r\n", false, {}},
        ReadCase{"ChecksumNotHexIsAFormatError", ":03000000020030G5\r\n", false, {}},
        ReadCase{"TruncatedRecordIsAFormatError",
                 ":0100000011EE\r\n:0300010002\r\n:010005009961\r\n",
                 false,
                 {{0, 0x11}}},
        ReadCase{"NonHexPairIsAFormatError", ":03000000AAZZBB00\r\n:010010007778\r\n", false, {}},
        // The checksum is the pair right after the counted data, not the line's last pair.
        ReadCase{"CountSmallerThanTheDataIsAFormatError", ":02000000020030CB\r\n", false, {}},
        ReadCase{"BadChecksumBeyondTheBufferIsAFormatError", ":0380000001020376\r\n", false, {}},
        // Extended addresses place the data records after them; start addresses are skipped.
        ReadCase{"ExtendedLinearAddressZeroChangesNothing",
                 ":0100000011EE\r\n:020000040000FA\r\n:0100010022DC\r\n",
                 true,
                 {{0, 0x11}, {1, 0x22}}},
        ReadCase{"ExtendedSegmentAddressZero", ":020000020000FC\r\n", true, {}},
        ReadCase{"SegmentStartAddressSkipped", ":0400000300001234B3\r\n", true, {}},
        ReadCase{"LinearStartAddressSkipped",
                 ":0100000011EE\r\n:0400000500001234B1\r\n",
                 true,
                 {{0, 0x11}}},
        ReadCase{
            "SegmentTimesSixteen", ":020000020100FB\r\n:0100000011EE\r\n", true, {{0x1000, 0x11}}},
        ReadCase{"SegmentJustBelowTheEndOfTheBuffer",
                 ":0200000207FFF6\r\n:01000F00AA46\r\n:01001000BB34\r\n",
                 true,
                 {{0x7FFF, 0xAA}}},
        // Data above the buffer is dropped, never wrapped round into it.
        ReadCase{"LinearAddressAboveTheBuffer",
                 ":020000040001F9\r\n:0100000011EE\r\n:020000040000FA\r\n:0100010022DC\r\n",
                 true,
                 {{1, 0x22}}},
        ReadCase{"SegmentAboveTheBuffer", ":020000020800F4\r\n:0100000011EE\r\n", true, {}},
        ReadCase{
            "LastAddressOfTheAddressSpace", ":02000004FFFFFC\r\n:02FFFE001122CE\r\n", true, {}},
        ReadCase{"EndRecordWithData", ":01000001AA54\r\n", false, {}},
        ReadCase{"TypeMustBeTwoZeros", ":0100000A11E4\r\n", false, {}},
        ReadCase{"EndRecordInTheMiddle",
                 ":0100000011EE\r\n:00000001FF\r\n:0100010022DC\r\n",
                 true,
                 {{0, 0x11}, {1, 0x22}}},
        ReadCase{"CountZeroWithJunk", ":00zz??xxjunk\r\n:0100000011EE\r\n", true, {{0, 0x11}}},
        ReadCase{"LfOnlyEndsLines",
                 ":0100000011EE\n:0100010022DC\n:00000001FF\n",
                 true,
                 {{0, 0x11}, {1, 0x22}}},
        ReadCase{"LoneCrEndsLines", ":0100000011EE\r:0100010022DC", true, {{0, 0x11}, {1, 0x22}}},
        ReadCase{"MixedLineEnds",
                 ":0100000011EE\r\n:0100010022DC\n:0100020033CA\r",
                 true,
                 {{0, 0x11}, {1, 0x22}, {2, 0x33}}},
        ReadCase{"CtrlZEndsTheInput", ":0100000011EE\r\n\x1A:0100010022DC\r\n", true, {{0, 0x11}}},
        ReadCase{"BadByteCount", ":G100000011EE\r\n", false, {}},
        ReadCase{"ColonAlone", ":\r\n", false, {}},
        ReadCase{"AddressMissing", ":01\r\n", false, {}},
        ReadCase{
            "BadAddressAfterGoodRecord", ":0100000011EE\r\n:01zz000011\r\n", false, {{0, 0x11}}},
        ReadCase{"TypeMissing", ":0100000\r\n", false, {}},
        // Bytes at 32768 and above are dropped; the load goes on.
        ReadCase{"RecordCrossingTheEndOfTheBuffer",
                 ":037FFE00A1A2A39A\r\n:0100030044B8\r\n",
                 true,
                 {{0x7FFE, 0xA1}, {0x7FFF, 0xA2}, {3, 0x44}}},
        ReadCase{"RecordBeyondTheBuffer", ":0280000011224B\r\n:01FFFF00CC35\r\n", true, {}},
        ReadCase{"RecordRunningPast64K",
                 ":FFFFFF00" + std::string(510, 'A') + "AD\r\n:0100000001FE\r\n",
                 true,
                 {{0, 0x01}}}),
    [](const testing::TestParamInfo<ReadCase>& p) { return std::string(p.param.name); });

TEST(HexReadFile, ReadsTheFileIntoTheBuffer) {
    TempDir dir;
    std::string path = dir.write("a.hex", ":03000000020030CB\r\n:00000001FF\r\n");
    ViewBuffer buffer;
    buffer.fill(0x00);
    FileResult result = LoadHexFile(buffer, path);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(buffer[0], 0x02);
    EXPECT_EQ(buffer[2], 0x30);
    EXPECT_EQ(buffer[3], 0xFF);
}

TEST(HexReadFile, LfOnlyFileLoadsEveryRecord) {
    ViewBuffer image;
    image.fill(0xFF);
    for (std::size_t a = 0; a < 20480; ++a) {
        // 13 is odd, so the pattern passes through all 256 values before it repeats. The last
        // byte, at 20479, comes to 0xF8; were it 0xFF, the writer would leave it out and the
        // extent below would fall short of 20480.
        image[a] = static_cast<uint8_t>(a * 13 + 5);
    }
    std::string text = FormatHexText(image, 20480);
    std::erase(text, '\r'); // what most Unix tools write
    TempDir dir;
    std::string path = dir.write("unix.hex", text);
    ViewBuffer buffer;
    buffer.fill(0x00);
    FileResult result = LoadHexFile(buffer, path);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.extent, 20480u);
    for (std::size_t a = 0; a < FileImageSize; ++a) {
        ASSERT_EQ(buffer[a], image[a]) << "address " << a;
    }
}

TEST(HexReadFile, FormatErrorIsAResultNotAnIoError) {
    TempDir dir;
    // The first text has a correct checksum and fails on its type 06; the second has a known type
    // and a checksum one too high.
    for (const char* text : {":02000006AABB93\r\n", ":03000000020030CC\r\n:00000001FF\r\n"}) {
        std::string path = dir.write("a.hex", text);
        ViewBuffer buffer{};
        FileResult result = LoadHexFile(buffer, path);
        EXPECT_EQ(result.status, FileStatus::FormatError) << text;
        // The file itself was read, so there is no system message. HexConvTool relies on this: an
        // empty error makes it print the problem's line and reason instead.
        EXPECT_TRUE(result.error.empty()) << text;
        EXPECT_EQ(result.problem.line, 1u) << text;
    }
}

// The extent tells the caller how far the data reaches, above the buffer too, so a file
// whose extended addresses put it there is reported as larger than the chip.
TEST(HexReadFile, ExtentReachesDataAboveTheBuffer) {
    // An extent is the highest data address plus one. In hex, linear base 0001 gives 10000, and
    // one byte there makes 10001; segment 0800 gives 8000, and offset 0010 with two bytes makes
    // 8012. An address record with no data after it adds nothing, so the third case stays at 1.
    // The last case fills the top of the 32-bit address space, so its extent needs 64 bits.
    const std::pair<std::string, std::uint64_t> cases[] = {
        {":020000040001F9\r\n:0100000011EE\r\n", 0x10001},
        {":020000020800F4\r\n:02001000AABB89\r\n", 0x8012},
        {":0100000011EE\r\n:020000040000FA\r\n", 1},
        {":02000004FFFFFC\r\n:02FFFE001122CE\r\n", std::uint64_t{1} << 32},
    };
    for (const auto& [text, extent] : cases) {
        ViewBuffer buffer{};
        std::uint64_t top = 0;
        EXPECT_TRUE(ReadHexText(text, buffer, &top)) << text;
        EXPECT_EQ(top, extent) << text;
    }
}

TEST(HexReadFile, MissingFileIsAnIoErrorWithTheSystemsReasonAndTheBufferErased) {
    TempDir dir;
    ViewBuffer buffer;
    buffer.fill(0x00);
    FileResult result = LoadHexFile(buffer, dir.file("missing.hex"));
    EXPECT_EQ(result.status, FileStatus::IoError);
    EXPECT_EQ(result.error, "Нет такого файла или папки");
    // A failed open must not leave the previous image behind, where it could pass for the file's
    // contents. The extra byte keeps its 0x00, which shows that the erase stops at FileImageSize.
    EXPECT_EQ(buffer[0], 0xFF);
    EXPECT_EQ(buffer[FileImageSize - 1], 0xFF);
    EXPECT_EQ(buffer[FileImageSize], 0x00);
}

// On Linux a directory can be opened for reading and the error comes from the read, so this can
// take another path than a missing file.
TEST(HexReadFile, DirectoryIsAnIoError) {
    TempDir dir;
    ViewBuffer buffer{};
    FileResult result = LoadHexFile(buffer, dir.path());
    EXPECT_EQ(result.status, FileStatus::IoError);
    EXPECT_FALSE(result.error.empty());
}

} // namespace
