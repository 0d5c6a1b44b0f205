// Values put into a whole sentence at its numbered places, in whatever order the sentence
// (or its translation) names them.

#include "platform/TextFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatText, PutsEachValueWhereItsNumberStands) {
    struct Case {
        const char* sentence;
        std::string expected;
    } cases[] = {
        {"%1 и %2 указывают на %3.", "--log и --trace указывают на a.csv."},
        {"%3: %2 then %1", "a.csv: --trace then --log"}, // another language's order
        {"%1%1", "--log--log"},
        {"100%% of %1", "100% of --log"},
        {"%4 has no value, %0 is no place", "%4 has no value, %0 is no place"},
        {"a lone % at the end %", "a lone % at the end %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatText(c.sentence, {"--log", "--trace", "a.csv"}), c.expected) << c.sentence;
}

TEST(FormatText, AValueHoldingAPlaceIsNotFilledAgain) {
    EXPECT_EQ(FormatText("%1 %2", {"%2", "x"}), "%2 x");
}

} // namespace
