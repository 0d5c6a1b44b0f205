#include "i18n/Translation.h"
#include "i18n/Format.h"
#include "i18n/PluralText.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Each test leaves the program's language as it found it: Russian.
class Translation : public ::testing::Test {
protected:
    void TearDown() override { SetLanguage("ru"); }
};

TEST_F(Translation, BuildsEveryCatalogueOfPoIn) {
    const std::vector<std::string> languages = Languages();
    for (const char* language : {"en", "ru"})
        EXPECT_NE(std::find(languages.begin(), languages.end(), language), languages.end())
            << language;
}

TEST_F(Translation, IsRussianUntilALanguageIsChosen) {
    EXPECT_EQ(CurrentLanguage(), "ru");
    const char* russian = "Текст, которого нет ни в одном каталоге";
    EXPECT_EQ(Translate(russian), russian);
    EXPECT_EQ(Text(russian), std::string(russian));
}

TEST_F(Translation, ShowsTheRussianTextWhereACatalogueLacksIt) {
    ASSERT_TRUE(SetLanguage("en"));
    EXPECT_EQ(CurrentLanguage(), "en");
    const char* russian = "Текст, которого нет ни в одном каталоге";
    EXPECT_EQ(Translate(russian), russian);
    EXPECT_STREQ(TranslatePlural("%1 яблоко", "%1 яблока", 1), "%1 яблоко");
    EXPECT_STREQ(TranslatePlural("%1 яблоко", "%1 яблока", 5), "%1 яблока");
}

TEST_F(Translation, KeepsTheLanguageWhenAskedForOneWithoutACatalogue) {
    ASSERT_TRUE(SetLanguage("en"));
    EXPECT_FALSE(SetLanguage("de"));
    EXPECT_FALSE(SetLanguage(""));
    EXPECT_EQ(CurrentLanguage(), "en");
}

} // namespace
