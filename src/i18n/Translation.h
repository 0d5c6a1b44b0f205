#pragma once

#include <string>
#include <string_view>
#include <vector>

// The language the program shows its texts in. Each program's main chooses it once at start
// (LanguageForThisRun), before any thread runs; until then, and for a language without a
// catalogue, the texts are Russian. Looking a text up is safe from any thread.

// The languages with a catalogue built in: "en", "ru", ...
std::vector<std::string> Languages();

// Shows every text from now on in `language`; false, and nothing changes, when it has no
// catalogue.
bool SetLanguage(std::string_view language);

// The language chosen: "ru" until SetLanguage says otherwise.
std::string CurrentLanguage();

// `russian` in the chosen language: the catalogue's translation, or `russian` itself.
const char* Translate(const char* russian);

// The form for `count` of a text with plural forms; without a translation, `one` for 1 and
// `few` for any other count.
const char* TranslatePlural(const char* one, const char* few, unsigned long long count);
