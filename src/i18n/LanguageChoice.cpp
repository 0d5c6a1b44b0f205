/*
 * Settles which language a run shows, from the setting and the environment. LanguageForThisRun
 * gathers the environment and the built-in languages and hands both to ChooseLanguage, which looks
 * at nothing else. Locale names go through LocaleLanguage before they are compared; the setting is
 * compared exactly as written.
 */
#include "i18n/LanguageChoice.h"

#include "i18n/Translation.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace {

bool has(const std::vector<std::string>& available, std::string_view language) {
    return !language.empty() &&
           std::find(available.begin(), available.end(), language) != available.end();
}

#ifndef _WIN32
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}
#else
// "ru" for a Russian interface; empty when Windows does not say.
std::string interfaceLanguage() {
    const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    char name[16] = {};
    if (GetLocaleInfoA(locale, LOCALE_SISO639LANGNAME, name, sizeof name) == 0)
        return {};
    return name;
}
#endif

} // namespace

std::string LocaleLanguage(std::string_view locale) {
    std::string language(locale.substr(0, locale.find_first_of("_-.@")));
    // Lower case lets "RU_ru" match "ru"; the unsigned char keeps tolower away from negative
    // values, which it does not accept.
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (language == "c" || language == "posix")
        return {};
    return language;
}

std::string ChooseLanguage(const LanguageEnvironment& environment, std::string_view setting,
                           const std::vector<std::string>& available) {
    if (has(available, setting))
        return std::string(setting);
    std::string_view list = environment.language;
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        std::string language = LocaleLanguage(list.substr(0, colon));
        if (has(available, language))
            return language;
        // Without the npos test, npos + 1 would wrap to 0 and the last entry would repeat forever.
        // With en and ru available, "de:en_GB" skips de and returns en.
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    std::string_view locale = environment.lang;
    // The first variable that is set decides alone: LC_ALL=de_DE with LANG=ru_RU gives "en" when
    // de is not available, not "ru".
    for (const std::string* value : {&environment.lcAll, &environment.lcMessages}) {
        if (!value->empty()) {
            locale = *value;
            break;
        }
    }
    const std::string language = LocaleLanguage(locale);
    // Russian needs no entry in `available`, since the texts themselves are Russian.
    if (language.empty() || language == "ru")
        return "ru";
    return has(available, language) ? language : "en";
}

LanguageEnvironment SystemLanguageEnvironment() {
    LanguageEnvironment environment;
#ifdef _WIN32
    environment.lang = interfaceLanguage();
#else
    environment.language = variable("LANGUAGE");
    environment.lcAll = variable("LC_ALL");
    environment.lcMessages = variable("LC_MESSAGES");
    environment.lang = variable("LANG");
#endif
    return environment;
}

std::string LanguageForThisRun(std::string_view setting) {
    return ChooseLanguage(SystemLanguageEnvironment(), setting, Languages());
}
