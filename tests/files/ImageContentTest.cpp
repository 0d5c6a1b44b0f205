// A text image read as what its first record says it is, whatever its name: srec_cat writes
// S-records unless told otherwise, and users call them ".hex".

#include "files/ImageContent.h"
#include "TempDir.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct RecordCase {
    const char* name;
    std::string text;
    // nullopt where the text holds no record of either kind.
    std::optional<ImageFormat> format;
};

class FirstRecord : public testing::TestWithParam<RecordCase> {};

TEST_P(FirstRecord, NamesTheFormat) {
    EXPECT_EQ(FormatByFirstRecord(GetParam().text), GetParam().format);
}

// Starting with the right letter is not enough: "Serial 12", "See the notes" and "s1 is no record"
// are passed over, and so are a colon or an S alone. The damaged HEX record, with an X among its
// digits, does not settle the format either, so the S9 line after it does.
const RecordCase RecordCases[] = {
    {"IntelHex", ":03000000020030CB\r\n:00000001FF\r\n", ImageFormat::Hex},
    {"SRecords", "S00600004844521B\r\nS1060000020030C7\r\nS9030000FC\r\n", ImageFormat::Srec},
    {"SRecordsWithUnixLineEnds", "S1060000020030C7\nS9030000FC\n", ImageFormat::Srec},
    {"LowerCaseDigits", "s1 is no record\nS1060000020030c7\n", ImageFormat::Srec},
    {"CommentsAndBlankLinesFirst", "\r\n; firmware 1.2\r\nSee the notes\r\n:00000001FF\r\n",
     ImageFormat::Hex},
    {"TrailingBlanks", "S9030000FC  \r\n", ImageFormat::Srec},
    {"AWordThatStartsWithS", "Serial 12\r\n:00000001FF\r\n", ImageFormat::Hex},
    {"NoRecord", "<!DOCTYPE html>\r\n<html></html>\r\n", std::nullopt},
    {"Empty", "", std::nullopt},
    {"AColonAlone", ":\r\nS\r\n", std::nullopt},
    {"ADamagedFirstRecordIsNoneOfThem", ":0300000002003XCB\r\nS9030000FC\r\n", ImageFormat::Srec},
};
INSTANTIATE_TEST_SUITE_P(Files, FirstRecord, testing::ValuesIn(RecordCases), CaseName<RecordCase>);

TEST(FormatByContent, TextImagesAreReadAsWhatTheyHoldOthersAsNamed) {
    TempDir dir;
    const std::string srecAsHex = dir.write("fw.hex", "S1060000020030C7\r\nS9030000FC\r\n");
    const std::string hexAsSrec = dir.write("fw.s19", ":03000000020030CB\r\n:00000001FF\r\n");
    const std::string page = dir.write("page.hex", "<html></html>\r\n");
    // The contents are a valid S-record and the result must still be Binary: in these cases
    // content overrides the name just between the two text formats.
    const std::string binary = dir.write("fw.bin", "S1060000020030C7\r\n");
    struct Case {
        std::string file;
        // The format the caller asked for; the next field is the one the file should be loaded as.
        ImageFormat named;
        ImageFormat read;
    } cases[] = {
        {srecAsHex, ImageFormat::Hex, ImageFormat::Srec},
        {hexAsSrec, ImageFormat::Srec, ImageFormat::Hex},
        {page, ImageFormat::Hex, ImageFormat::Hex},                    // no record: as named
        {binary, ImageFormat::Binary, ImageFormat::Binary},            // a binary image is bytes
        {srecAsHex, ImageFormat::Eep, ImageFormat::Eep},               // so is a choice of EEP
        {dir.file("missing.hex"), ImageFormat::Hex, ImageFormat::Hex}, // the read says why
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatByContent(c.file, c.named), c.read) << c.file;
}

} // namespace
