#pragma once

#include "i18n/PluralRule.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// One language's translations, read from a GNU .mo file as msgfmt writes it: a header of
// 32-bit words (either byte order), a table of the msgids and one of their translations (each
// a length and an offset), every string ending in a NUL, a plural entry's forms one after the
// other with a NUL between. The strings stay in the bytes, which must outlive the catalogue
// (the built-in ones are static); a lookup allocates nothing and may run on any thread.
class Catalogue {
public:
    // Nothing when the bytes are no .mo file, or a string or table lies outside them.
    static std::optional<Catalogue> Read(std::span<const unsigned char> mo);

    // The translation of `msgid`; null when the catalogue has none.
    const char* find(std::string_view msgid) const;
    // The form of a plural entry for `count`, by the catalogue's Plural-Forms; null when the
    // catalogue has no such entry.
    const char* findPlural(std::string_view msgid, unsigned long long count) const;

    // The number of plural forms the catalogue's rule picks from.
    unsigned long long pluralForms() const { return m_pluralForms; }
    // The translations it holds, the header not counted.
    std::size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        std::string_view msgid;       // the singular msgid alone
        std::string_view translation; // every form, NULs between
    };

    const Entry* entry(std::string_view msgid) const;
    void readHeader(std::string_view header);

    std::vector<Entry> m_entries; // by msgid
    std::optional<PluralRule> m_plural;
    unsigned long long m_pluralForms = 2;
};
