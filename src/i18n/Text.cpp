/*
 * Looks the translation up at each use, so comparing and printing a constant follow the language
 * current then.
 */
#include "i18n/Text.h"

#include "i18n/Translation.h"

#include <ostream>

const char* Text::c_str() const {
    return Translate(m_russian);
}

bool operator==(const Text& text, std::string_view other) {
    return other == text.c_str();
}

std::ostream& operator<<(std::ostream& out, const Text& text) {
    return out << text.c_str();
}
