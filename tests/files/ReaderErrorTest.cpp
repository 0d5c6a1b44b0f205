// Where and why each text reader stops: the line number counts every line the reader was
// given (blank and skipped ones too), as an editor shows them.
#include "files/EepFile.h"
#include "files/FileTexts.h"
#include "files/IntelHex.h"
#include "files/SRecord.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

enum class Reader { Hex, SRecord, Eep };

struct ErrorCase {
    const char* name;
    Reader reader;
    std::string text;
    // Counted from 1. A problem whose line is 0 stands for no fault.
    std::size_t line;
    FormatFault fault;
};

// Failures name the case, not its bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives the three readers one signature, so a single table can drive them all. Eep leaves the
// switch by its break and is served by the last return, so a new reader needs a case of its own or
// it would be read as EEP. The nullptr stands in the extent's place, as no extent is checked here.
bool Read(Reader reader, std::string_view text, std::span<uint8_t> buffer, FormatProblem& problem) {
    switch (reader) {
    case Reader::Hex:
        return ReadHexText(text, buffer, nullptr, &problem);
    case Reader::SRecord:
        return ReadSRecordText(text, buffer, nullptr, &problem);
    case Reader::Eep:
        break;
    }
    return ReadEepText(text, buffer, nullptr, &problem);
}

class ReaderErrors : public testing::TestWithParam<ErrorCase> {};

// The fault is compared as well as the line, since a reader could stop at the right place for the
// wrong reason. S-record checksums follow another rule than HEX ones: they are the ones'
// complement of the sum. In hex, 06 + 02 + 30 is 38 and its complement is C7, so the row with C8
// must give BadChecksum.
TEST_P(ReaderErrors, NameTheLineAndTheFault) {
    const ErrorCase& c = GetParam();
    std::array<uint8_t, FileImageSize> buffer{};
    FormatProblem problem;
    EXPECT_FALSE(Read(c.reader, c.text, buffer, problem));
    EXPECT_EQ(problem.line, c.line);
    EXPECT_EQ(problem.fault, c.fault);
}

constexpr Reader H = Reader::Hex;
constexpr Reader S = Reader::SRecord;
constexpr Reader E = Reader::Eep;
using F = FormatFault;

const ErrorCase Cases[] = {
    {"HexBadChecksum", H, ":0100000011EE\r\n:0300010002003000\r\n", 2, F::BadChecksum},
    {"HexChecksumOfAnAddressRecord", H, ":020000040000FB\r\n", 1, F::BadChecksum},
    {"HexChecksumMissing", H, ":0100000011EE\r\n:03000000020030\r\n", 2, F::CutShort},
    {"HexHalfAChecksum", H, ":03000000020030C\r\n", 1, F::CutShort},
    {"HexDataCut", H, ":0100000011EE\n:0300010002\n", 2, F::CutShort},
    {"HexColonAlone", H, ":\r\n", 1, F::CutShort},
    {"HexTypeMissing", H, ":0100000\r\n", 1, F::CutShort},
    {"HexNotHexInTheData", H, ":03000000AAZZBB00\r\n", 1, F::NotHexDigit},
    {"HexNotHexInTheCount", H, ":G100000011EE\r\n", 1, F::NotHexDigit},
    {"HexNotHexInTheAddress", H, ":0100000011EE\r\n:01zz000011\r\n", 2, F::NotHexDigit},
    {"HexUnknownType", H, "; comment\r\n:0100000A11E4\r\n", 2, F::UnknownType},
    {"HexType06", H, ":02000006AABB93\r\n", 1, F::UnknownType},
    {"HexAddressRecordOfOneByte", H, ":0100000400FB\r\n", 1, F::BadLength},
    {"HexEndRecordWithData", H, ":01000001AA54\r\n", 1, F::BadLength},
    {"HexDataPastFourGigabytes", H, ":02000004FFFFFC\r\n:02FFFF001122CD\r\n", 2, F::AddressBeyond},
    {"HexBlankLinesCount", H, "\r\n\r\n:0100000011EF\r\n", 3, F::BadChecksum},
    {"HexEveryLineEndCounts", H, "x\r\n\ny\r:0100000011EF", 4, F::BadChecksum},

    {"SrecBadChecksum", S, "S0030000FC\nS1060000020030C8\n", 2, F::BadChecksum},
    {"SrecHeaderChecksum", S, "S0030000FD\n", 1, F::BadChecksum},
    {"SrecEndChecksum", S, "S1060000020030C7\nS9030000FD\n", 2, F::BadChecksum},
    {"SrecDataCut", S, "S10600000200\n", 1, F::CutShort},
    {"SrecChecksumMissing", S, "S1060000020030\n", 1, F::CutShort},
    {"SrecTypeMissing", S, "S0030000FC\r\nS\r\n", 2, F::CutShort},
    {"SrecCountMissing", S, "S1\r\n", 1, F::CutShort},
    {"SrecNotHexInTheData", S, "S1060000020G30C7\n", 1, F::NotHexDigit},
    {"SrecNotHexInTheCount", S, "S1x60000020030C7\n", 1, F::NotHexDigit},
    {"SrecReservedType", S, "S4030000FC\n", 1, F::UnknownType},
    {"SrecLetterForType", S, "S0030000FC\nSX030000FC\n", 2, F::UnknownType},
    {"SrecCountTooSmallForTheAddress", S, "S2030000FC\n", 1, F::BadLength},
    {"SrecCountZero", S, "S100\n", 1, F::BadLength},
    {"SrecRecordCountWrong", S, "S1060000020030C7\nS5030002FA\n", 2, F::BadCount},
    {"SrecRecordCount24Wrong", S, "S1060000020030C7\nS604000000FB\n", 2, F::BadCount},
    {"SrecDataPastFourGigabytes", S, "S307FFFFFFFF1122C9\n", 1, F::AddressBeyond},

    {"EepNotHexInTheValue", E, "0000:12\r\n0001:3 \r\n", 2, F::NotHexDigit},
    {"EepNotHexInTheAddress", E, "0000:12\r\n000G:12\r\n", 2, F::NotHexDigit},
    {"EepBlankLine", E, "0000:12\r\n\r\n", 2, F::CutShort},
    {"EepShorterThanFive", E, "0000:12\r\n000:1\r\n", 2, F::NotHexDigit},
    {"EepAddressOfThreeDigits", E, "000", 1, F::CutShort},
    {"EepNoValue", E, "0000:\r\n", 1, F::CutShort},
    {"EepFiveAddressDigits", E, "00001:12\r\n", 1, F::NoSeparator},
    {"EepWrongSeparator", E, "0000=12\r\n", 1, F::NoSeparator},
    {"EepBadSecondDigit", E, "0000:1G\r\n", 1, F::NotHexDigit},
};
// GoogleTest puts the prefix in front, so these run as Cases/ReaderErrors and the plain tests
// below can use the name ReaderErrors.
INSTANTIATE_TEST_SUITE_P(Cases, ReaderErrors, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<ErrorCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(ReaderErrors, GoodTextNamesNoLine) {
    std::array<uint8_t, FileImageSize> buffer{};
    // Starts out holding a fault, as after an earlier failed load, so the test fails unless a good
    // load resets both fields.
    FormatProblem problem{7, FormatFault::BadChecksum};
    EXPECT_TRUE(ReadHexText(":0100000011EE\r\n", buffer, nullptr, &problem));
    EXPECT_EQ(problem.line, 0u);
    EXPECT_EQ(problem.fault, FormatFault::None);
}

TEST(ReaderErrors, DetailSaysLineAndReason) {
    // The detail joins the line number and the Russian reason for the fault, and the test pins the
    // exact wording that HexConvTool prints after "format error".
    EXPECT_EQ(FileTexts::FormatErrorDetail({3, FormatFault::BadChecksum}),
              "строка 3: неверная контрольная сумма");
    EXPECT_EQ(FileTexts::FormatErrorDetail({12, FormatFault::CutShort}),
              "строка 12: запись оборвана");
    EXPECT_EQ(FileTexts::FormatErrorDetail({1, FormatFault::NotHexDigit}),
              "строка 1: не шестнадцатеричная цифра");
    EXPECT_EQ(FileTexts::FormatErrorDetail({2, FormatFault::UnknownType}),
              "строка 2: неизвестный тип записи");
    EXPECT_EQ(FileTexts::FormatErrorDetail({2, FormatFault::AddressBeyond}),
              "строка 2: адрес за пределами памяти");
    EXPECT_EQ(FileTexts::FormatErrorDetail({}), "");
}

} // namespace
