/*
 * Feeds two parsers from tables of texts, each paired with the number it should give or with
 * nullopt. One reads a byte of one or two hex digits, the other an address of one to four.
 */
#include "view/ParseHexByte.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct ParseCase {
    std::string text;
    std::optional<uint8_t> value;
};

class ParseHexByteTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseHexByteTest, AcceptsOneOrTwoHexDigitsOnly) {
    EXPECT_EQ(ParseHexByte(GetParam().text), GetParam().value);
}

// A text of the right length still fails when it holds a space, a sign or bytes outside ASCII.
INSTANTIATE_TEST_SUITE_P(
    EditBoxTexts, ParseHexByteTest,
    testing::Values(ParseCase{"1", 0x01}, ParseCase{"1f", 0x1F}, ParseCase{"A5", 0xA5},
                    ParseCase{"ff", 0xFF}, ParseCase{"00", 0x00}, ParseCase{"1G", std::nullopt},
                    ParseCase{"123", std::nullopt}, ParseCase{" 5", std::nullopt},
                    ParseCase{"5 ", std::nullopt}, ParseCase{"", std::nullopt},
                    ParseCase{"-1", std::nullopt}, ParseCase{"\xD0\xAB", std::nullopt}));

struct AddressCase {
    std::string text;
    std::optional<int> value;
};

class ParseHexAddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(ParseHexAddressTest, AcceptsOneToFourHexDigitsOnly) {
    EXPECT_EQ(ParseHexAddress(GetParam().text), GetParam().value);
}

// The digits are the only limit: FFFF passes as 65535, while 10000 fails for its fifth digit and
// 0x10 for its x.
INSTANTIATE_TEST_SUITE_P(
    GoToTexts, ParseHexAddressTest,
    testing::Values(AddressCase{"0", 0}, AddressCase{"7fff", 0x7FFF}, AddressCase{"1A2", 0x1A2},
                    AddressCase{"FFFF", 0xFFFF}, AddressCase{"10000", std::nullopt},
                    AddressCase{"", std::nullopt}, AddressCase{"0x10", std::nullopt},
                    AddressCase{" 10", std::nullopt}, AddressCase{"1g", std::nullopt}));

} // namespace
