#include "i18n/PluralRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct RuleCase {
    const char* language;
    const char* expression;
    std::vector<std::pair<unsigned long long, unsigned long long>> countAndForm;
};

// The rules as the languages' catalogues write them.
const RuleCase Rules[] = {
    {"Russian",
     "(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)",
     {{0, 2},
      {1, 0},
      {2, 1},
      {4, 1},
      {5, 2},
      {11, 2},
      {12, 2},
      {14, 2},
      {21, 0},
      {22, 1},
      {25, 2},
      {101, 0},
      {111, 2},
      {112, 2},
      {1000, 2},
      {2048, 2},
      {1001, 0},
      {1002, 1}}},
    {"English", "(n != 1)", {{0, 1}, {1, 0}, {2, 1}, {100, 1}}},
    {"French", "(n > 1)", {{0, 0}, {1, 0}, {2, 1}}},
    {"Japanese", "0", {{0, 0}, {1, 0}, {7, 0}}},
    {"Polish",
     "(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)",
     {{1, 0}, {2, 1}, {5, 2}, {12, 2}, {21, 2}, {22, 1}}},
    {"Czech", "(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2", {{1, 0}, {3, 1}, {5, 2}, {0, 2}}},
    {"Slovenian",
     "(n%100==1 ? 0 : n%100==2 ? 1 : n%100==3 || n%100==4 ? 2 : 3)",
     {{1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {101, 0}, {104, 2}}},
    {"Arabic",
     "(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5)",
     {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {10, 3}, {11, 4}, {99, 4}, {100, 5}, {102, 5}, {103, 3}}},
};

TEST(PluralRule, PicksTheFormOfEachLanguage) {
    for (const RuleCase& c : Rules) {
        const std::optional<PluralRule> rule = PluralRule::Parse(c.expression);
        ASSERT_TRUE(rule) << c.language;
        for (const auto& [n, form] : c.countAndForm)
            EXPECT_EQ(rule->evaluate(n), form) << c.language << ", n = " << n;
    }
}

TEST(PluralRule, KeepsThePrecedenceAndAssociativityOfC) {
    const std::pair<const char*, unsigned long long> cases[] = {
        {"1 + 2 * 3", 7},
        {"(1 + 2) * 3", 9},
        {"10 - 3 - 2", 5},
        {"20 / 2 / 5", 2},
        {"7 % 4 * 2", 6},
        {"1 < 2 == 1", 1},
        {"0 || 1 && 0", 0},
        {"1 ? 2 : 0 ? 3 : 4", 2},
        {"0 ? 2 : 0 ? 3 : 4", 4},
        {"!0 + 1", 2},
        {"!!5", 1},
        {"n % 0", 0},
        {"n / 0", 0},
        {"  n\t==\n7  ", 1},
    };
    for (const auto& [expression, value] : cases) {
        const std::optional<PluralRule> rule = PluralRule::Parse(expression);
        ASSERT_TRUE(rule) << expression;
        EXPECT_EQ(rule->evaluate(7), value) << expression;
    }
}

TEST(PluralRule, RefusesWhatIsNoExpression) {
    const std::string deep = std::string(1000, '(') + "n" + std::string(1000, ')');
    for (const std::string& expression :
         {std::string(), std::string("n =="), std::string("(n"), std::string("n)"),
          std::string("n ? 1"), std::string("n ? 1 :"), std::string("x"), std::string("n = 1"),
          std::string("1 2"), std::string("n !"), std::string("99999999999 + n"), deep})
        EXPECT_FALSE(PluralRule::Parse(expression)) << expression.substr(0, 20);
}

} // namespace
