#include "i18n/Format.h"

#include <gtest/gtest.h>

namespace {

TEST(Format, PutsTheArgumentsWhereverTheirNumbersStand) {
    EXPECT_EQ(Format(std::string_view("Адрес %1"), 5), "Адрес 5");
    EXPECT_EQ(Format(std::string_view("%2 then %1"), "first", std::string("second")),
              "second then first");
    EXPECT_EQ(Format(std::string_view("%1-%1"), "a"), "a-a");
    EXPECT_EQ(Format(std::string_view("%1%2%3%4%5%6%7%8%9"), 1, 2, 3, 4, 5, 6, 7, 8, 9),
              "123456789");
    EXPECT_EQ(Format(std::string_view("%1"), "%2", "x"), "%2"); // an argument is not read again
    EXPECT_EQ(Format(std::string_view("")), "");
}

TEST(Format, LeavesEveryOtherPercentSignAsItIs) {
    EXPECT_EQ(Format(std::string_view("100% и %1%"), 50), "100% и 50%");
    EXPECT_EQ(Format(std::string_view("%0 %% %a %")), "%0 %% %a %");
    EXPECT_EQ(Format(std::string_view("%2 без второго"), "one"), "%2 без второго");
    EXPECT_EQ(Format(std::string_view("%10"), "x"), "x0");
}

TEST(Format, WritesNumbersInDecimal) {
    EXPECT_EQ(
        Format(std::string_view("%1 %2 %3"), -1, 4294967295u, uint64_t{18446744073709551615u}),
        "-1 4294967295 18446744073709551615");
}

} // namespace
