#pragma once

#include "i18n/Text.h"

// A text with a number before a noun, whose words follow the number: in Russian three forms
// (1 байт, 2 байта, 5 байт), in English two. The source gives the Russian form for 1 and the
// one for 2; every catalogue holds all the forms of its language and the rule that picks one.
// `PluralText("...", "...")` is what xgettext looks for.
class PluralText {
public:
    constexpr PluralText(const char* one, const char* few) : m_one(one), m_few(few) {}

    // The form for `count` in the chosen language; valid for the whole run.
    const char* operator()(unsigned long long count) const;

private:
    const char* m_one;
    const char* m_few;
};
