/*
 * Checks both directions between bytes and hex text. Formatting gives one fixed form, while
 * parsing takes several forms of the same bytes and reports either the bytes or a problem with the
 * place of the bad word. A separate test covers long texts, where the count and the bytes kept
 * part ways.
 */
#include "chip/HexPairs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(HexPairs, FormatsUpperCasePairsSeparatedByBlanks) {
    EXPECT_EQ(FormatHexPairs(std::vector<uint8_t>{0x02, 0x00, 0x30, 0xAB}), "02 00 30 AB");
    EXPECT_EQ(FormatHexPairs(std::vector<uint8_t>{0x0F}), "0F");
    EXPECT_EQ(FormatHexPairs({}), "");
}

TEST(HexPairs, ReadsPairsBetweenAnyWhiteSpace) {
    using Problem = HexPairsResult::Problem;
    const struct {
        const char* text;
        Problem problem;
        std::vector<uint8_t> bytes;
        std::string word; // the offending word
    } cases[] = {
        {"02 00 30", Problem::None, {0x02, 0x00, 0x30}, ""},
        {"020030", Problem::None, {0x02, 0x00, 0x30}, ""},
        {" \t02\r\n00   30\n", Problem::None, {0x02, 0x00, 0x30}, ""},
        {"ab Cd eF", Problem::None, {0xAB, 0xCD, 0xEF}, ""},
        {"", Problem::Empty, {}, ""},
        {" \r\n\t ", Problem::Empty, {}, ""},
        {"02 0 30", Problem::NotPairs, {}, "0"},
        {"02 003 30", Problem::NotPairs, {}, "003"},
        {"0x02", Problem::NotPairs, {}, "0x02"},
        {"02,00", Problem::NotPairs, {}, "02,00"},
        {"12 GG", Problem::NotPairs, {}, "GG"},
        {"12 \xD0\xAF\xD0\xAF", Problem::NotPairs, {}, "\xD0\xAF\xD0\xAF"}, // "ЯЯ"
    };
    for (const auto& c : cases) {
        const HexPairsResult result = ParseHexPairs(c.text);
        EXPECT_EQ(result.problem, c.problem) << c.text;
        // Nothing is kept from a text with a bad word, not even the good pairs before it: "12 GG"
        // gives no bytes at all.
        EXPECT_EQ(result.bytes, c.bytes) << c.text;
        if (c.problem == Problem::NotPairs) {
            // The place is given as offset and length in the original text: for "02 003 30" that
            // is 3 and 3, which cuts out "003".
            EXPECT_EQ(std::string(c.text).substr(result.wordAt, result.wordLength), c.word);
        }
    }
}

TEST(HexPairs, CountsEveryByteButKeepsOnlyWhatWasAskedFor) {
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "A5 ";
    // The limit of 4 bounds the bytes stored, not the text read, so the count still covers all
    // 100000 pairs.
    const HexPairsResult result = ParseHexPairs(text, 4);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.count, 100000u);
    EXPECT_EQ(result.bytes, (std::vector<uint8_t>{0xA5, 0xA5, 0xA5, 0xA5}));

    // A bad word after the kept part still makes the whole text wrong.
    EXPECT_EQ(ParseHexPairs("01 02 03 zz", 2).problem, HexPairsResult::Problem::NotPairs);
}
