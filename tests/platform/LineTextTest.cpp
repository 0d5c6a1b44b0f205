/*
 * Covers the text form of traffic on a port in both directions: PortCallText() writes one call as
 * compact text, and ParseLineBytes() splits text back into bytes sent and bytes received. The
 * parser is given three notations, namely calls separated by commas, a log with times and notes,
 * and a simulator trace of in and out lines. Both functions are driven by case tables, and refused
 * texts must still yield the bytes that came before the bad part.
 */
#include "platform/LineText.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

struct CallCase {
    // Becomes the suffix of the generated test name, so it must be unique within its table and
    // free of spaces and punctuation.
    const char* name;
    PortCallKind kind;
    // Printed for reads only, where it may exceed the bytes that arrived: 33 requested and two
    // received gives "R33 04 AB".
    int requested;
    Bytes bytes;
    const char* text;
};

class PortCallTextTest : public ::testing::TestWithParam<CallCase> {};

TEST_P(PortCallTextTest, WritesTheCompactForm) {
    const CallCase& c = GetParam();
    EXPECT_EQ(PortCallText(c.kind, c.requested, c.bytes), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PortCallTextTest,
    ::testing::Values(CallCase{"Write", PortCallKind::Write, 1, {0x09}, "W 09"},
                      CallCase{"WriteOfSeveral", PortCallKind::Write, 2, {0x0A, 0xFF}, "W 0A FF"},
                      CallCase{"WriteRefused", PortCallKind::Write, 1, {}, "W -"},
                      CallCase{"FullRead", PortCallKind::Read, 2, {0x89, 0x01}, "R2 89 01"},
                      CallCase{"ShortRead", PortCallKind::Read, 33, {0x04, 0xAB}, "R33 04 AB"},
                      CallCase{"EmptyRead", PortCallKind::Read, 1, {}, "R1 -"}),
    [](const auto& row) { return std::string(row.param.name); });

// Shared by the accepted and the refused suite; in the latter the byte lists hold what was parsed
// before the error.
struct ParseCase {
    const char* name;
    const char* text;
    Bytes sent;
    Bytes received;
};

class ParseLineBytesTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseLineBytesTest, SplitsTheDirections) {
    const ParseCase& c = GetParam();
    const LineBytes bytes = ParseLineBytes(c.text);
    EXPECT_TRUE(bytes.ok()) << bytes.error;
    EXPECT_EQ(bytes.sent, c.sent);
    EXPECT_EQ(bytes.received, c.received);
}

// W and "in" bytes count as sent, R and "out" bytes as received. The count after R is not held
// against the bytes present, so R33 with three bytes passes. A note runs to the end of its line,
// commas included.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseLineBytesTest,
    ::testing::Values(
        ParseCase{"Empty", "", {}, {}},
        ParseCase{"LineRecordText",
                  "W 09, R2 89 01, W 01, R4 81 1E 51 FF",
                  {0x09, 0x01},
                  {0x89, 0x01, 0x81, 0x1E, 0x51, 0xFF}},
        ParseCase{"CallsThatMovedNothing", "W 02, R1 -, W -", {0x02}, {}},
        ParseCase{"ByteLog",
                  "# /dev/ttyUSB0, opened\n0.000 W 0D\n0.612 R1 8D\n0.700 W 03\n"
                  "17.250 R33 04 01 02\n17.300 # configure, refused\n",
                  {0x0D, 0x03},
                  {0x8D, 0x04, 0x01, 0x02}},
        ParseCase{"NoteWithCommas", "0.5 # one, two\n1.0 W 05\n", {0x05}, {}},
        ParseCase{"SimulatorTrace",
                  "in 0D\nout 8D\nin 03\nout 04\nout aa\n",
                  {0x0D, 0x03},
                  {0x8D, 0x04, 0xAA}},
        ParseCase{"CarriageReturnsAndBlankLines", "in 0D\r\n\r\nout 8D\r\n", {0x0D}, {0x8D}}),
    [](const auto& row) { return std::string(row.param.name); });

class ParseLineBytesRefused : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseLineBytesRefused, NamesThePartAndKeepsTheBytesBefore) {
    const ParseCase& c = GetParam();
    const LineBytes bytes = ParseLineBytes(c.text);
    EXPECT_FALSE(bytes.ok());
    EXPECT_EQ(bytes.sent, c.sent);
    EXPECT_EQ(bytes.received, c.received);
}

// A bad part contributes nothing, even if it starts well: "R2 01 -" does not keep the 01.
INSTANTIATE_TEST_SUITE_P(Cases, ParseLineBytesRefused,
                         ::testing::Values(ParseCase{"UnknownCall", "W 01, X 02", {0x01}, {}},
                                           ParseCase{"ReadWithoutCount", "W 01, R 02", {0x01}, {}},
                                           ParseCase{"ByteTooWide", "in 01\nout 123\n", {0x01}, {}},
                                           ParseCase{"NotHex", "W 0G", {}, {}},
                                           ParseCase{"TraceWithTwoBytes", "out 01 02", {}, {}},
                                           ParseCase{"CallWithoutBytes", "1.5 W", {}, {}},
                                           ParseCase{"DashAmongBytes", "R2 01 -", {}, {}}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ParseLineBytes, ErrorQuotesThePart) {
    // The part is quoted untrimmed, with the blanks after the comma and at the end.
    EXPECT_EQ(ParseLineBytes("W 01,  X 02 ").error, "not understood: \"  X 02 \"");
}

} // namespace
