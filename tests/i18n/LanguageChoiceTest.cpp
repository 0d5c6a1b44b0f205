#include "i18n/LanguageChoice.h"

#include <gtest/gtest.h>

namespace {

const std::vector<std::string> Built = {"en", "ru"};

TEST(LanguageChoice, ReadsTheLanguageOfALocaleName) {
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "en"},
        {"ru_RU.UTF-8", "ru"},
        {"de_DE@euro", "de"},
        {"en", "en"},
        {"EN_us", "en"},
        {"ru-RU", "ru"},
        {"sr@latin", "sr"},
        {"C", ""},
        {"C.UTF-8", ""},
        {"POSIX", ""},
        {"", ""},
    };
    for (const auto& [locale, language] : cases)
        EXPECT_EQ(LocaleLanguage(locale), language) << locale;
}

struct Case {
    const char* what;
    LanguageEnvironment environment;
    const char* setting;
    const char* language;
};

TEST(LanguageChoice, FollowsTheEnvironmentAsGettextDoesWithRussianAsTheDefault) {
    const Case cases[] = {
        {"nothing set", {}, "", "ru"},
        {"LANG=C", {"", "", "", "C"}, "", "ru"},
        {"LANG=C.UTF-8", {"", "", "", "C.UTF-8"}, "", "ru"},
        {"LANG=POSIX", {"", "", "", "POSIX"}, "", "ru"},
        {"English", {"", "", "", "en_US.UTF-8"}, "", "en"},
        {"Russian", {"", "", "", "ru_RU.UTF-8"}, "", "ru"},
        {"a language without a catalogue", {"", "", "", "de_DE.UTF-8"}, "", "en"},
        {"LANGUAGE first", {"ru", "", "", "en_US.UTF-8"}, "", "ru"},
        {"the first of LANGUAGE with a catalogue",
         {"de:fr:ru:en", "", "", "en_US.UTF-8"},
         "",
         "ru"},
        {"LANGUAGE with regions", {"pt_BR:en_GB", "", "", "ru_RU.UTF-8"}, "", "en"},
        {"LANGUAGE without a catalogue", {"de", "", "", "ru_RU.UTF-8"}, "", "ru"},
        {"LANGUAGE without a catalogue, C", {"de:fr", "", "", "C.UTF-8"}, "", "ru"},
        {"LC_ALL before LANG", {"", "en_US.UTF-8", "", "ru_RU.UTF-8"}, "", "en"},
        {"LC_ALL=C before LANG", {"", "C", "", "en_US.UTF-8"}, "", "ru"},
        {"LC_MESSAGES before LANG", {"", "", "en_GB.UTF-8", "ru_RU.UTF-8"}, "", "en"},
        {"LC_ALL before LC_MESSAGES", {"", "ru_RU.UTF-8", "en_GB.UTF-8", ""}, "", "ru"},
        {"Windows' interface language", {"", "", "", "ru"}, "", "ru"},
        {"Language=ru over the environment", {"en", "en_US.UTF-8", "", "en_US.UTF-8"}, "ru", "ru"},
        {"Language=en over the environment", {"ru", "", "", "ru_RU.UTF-8"}, "en", "en"},
        {"Language=en with nothing set", {}, "en", "en"},
        {"Language=auto", {"", "", "", "en_US.UTF-8"}, "auto", "en"},
        {"a Language= without a catalogue", {"", "", "", "ru_RU.UTF-8"}, "de", "ru"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseLanguage(c.environment, c.setting, Built), c.language) << c.what;
}

TEST(LanguageChoice, GivesALanguageItsCatalogueOnceThereIsOne) {
    const std::vector<std::string> three = {"en", "ru", "xx"};
    EXPECT_EQ(ChooseLanguage({"", "", "", "xx_YY.UTF-8"}, "", three), "xx");
    EXPECT_EQ(ChooseLanguage({"de:xx", "", "", "en_US.UTF-8"}, "", three), "xx");
    EXPECT_EQ(ChooseLanguage({"", "", "", "ru_RU.UTF-8"}, "xx", three), "xx");
    EXPECT_EQ(ChooseLanguage({"", "", "", "xx_YY.UTF-8"}, "", Built), "en");
}

} // namespace
