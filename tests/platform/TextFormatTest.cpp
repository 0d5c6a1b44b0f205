/*
 * Checks that FormatText puts values where %1, %2 and so on stand, in any order and more than
 * once, that %% gives a single %, and that a number without a value or a lone % at the end stays
 * as typed.
 */
#include "platform/TextFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(TextFormatTest, PutsTheValuesWhereTheSentenceNamesThem) {
    struct Case {
        const char* pattern;
        std::initializer_list<std::string_view> values;
        const char* text;
    };
    const Case cases[] = {
        {"файл %1: %2", {"a.csv", "нет места"}, "файл a.csv: нет места"},
        {"%2 — %1", {"first", "second"}, "second — first"}, // another language's order
        {"%1 и снова %1", {"x"}, "x и снова x"},
        {"100%% из %1", {"5"}, "100% из 5"},
        {"%3 без значения", {"a"}, "%3 без значения"},
        {"в конце %", {}, "в конце %"},
        {"%1", {"%2"}, "%2"}, // a value is never read as a pattern
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatText(c.pattern, c.values), c.text) << c.pattern;
}

} // namespace
