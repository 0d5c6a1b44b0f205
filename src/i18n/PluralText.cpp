/*
 * Asks TranslatePlural at each call, so an existing object follows a later SetLanguage.
 */
#include "i18n/PluralText.h"

#include "i18n/Translation.h"

const char* PluralText::operator()(unsigned long long count) const {
    return TranslatePlural(m_one, m_few, count);
}
