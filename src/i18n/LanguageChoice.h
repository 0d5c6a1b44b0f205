#pragma once

#include <string>
#include <string_view>
#include <vector>

// What the user's environment says about the language, gathered by the caller so the rule
// stays a pure function. Unset variables are empty.
struct LanguageEnvironment {
    std::string language;   // LANGUAGE: languages in order of preference, separated by ":"
    std::string lcAll;      // LC_ALL
    std::string lcMessages; // LC_MESSAGES
    std::string lang;       // LANG; on Windows the language of the user's interface ("ru")
};

// The language of a locale name: "en_US.UTF-8" -> "en", "ru-RU" -> "ru"; empty for "C",
// "POSIX" (with or without a code set) and for an empty name.
std::string LocaleLanguage(std::string_view locale);

// The language to show the texts in, as gettext reads the environment but with Russian, the
// program's own language, where gettext would show no translation:
// 1. `setting` (Language= of Tarnix.ini) when it names one of `available` ("auto" does not);
// 2. the first language of LANGUAGE that is available;
// 3. the first of LC_ALL, LC_MESSAGES and LANG that is set: "ru" for Russian and for C, POSIX
//    or nothing set, its language when that is available, else "en".
// Whether a locale is installed on the machine does not matter.
std::string ChooseLanguage(const LanguageEnvironment& environment, std::string_view setting,
                           const std::vector<std::string>& available);

// The environment of this process: the variables, or on Windows the user's interface language.
LanguageEnvironment SystemLanguageEnvironment();

// ChooseLanguage for this process and the languages built in.
std::string LanguageForThisRun(std::string_view setting);
