#pragma once

#include "i18n/Translation.h"

#include <string_view>

// Shows the texts in `language` for the life of the object, then in Russian again, the
// language every other test expects.
class LanguageScope {
public:
    explicit LanguageScope(std::string_view language) : m_set(SetLanguage(language)) {}
    ~LanguageScope() { SetLanguage("ru"); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

    // False when the language has no catalogue.
    bool set() const { return m_set; }

private:
    bool m_set;
};
