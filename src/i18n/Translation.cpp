#include "i18n/Translation.h"

#include "i18n/Catalogue.h"
#include "i18n/EmbeddedCatalogue.h"

#include <atomic>

namespace {

struct Language {
    std::string name;
    Catalogue catalogue;
};

// Read once, on first use; never changed afterwards, so any thread may read them.
const std::vector<Language>& languages() {
    static const std::vector<Language> all = [] {
        std::vector<Language> read;
        for (const EmbeddedCatalogue& embedded : EmbeddedCatalogues()) {
            std::optional<Catalogue> catalogue = Catalogue::Read({embedded.bytes, embedded.size});
            if (catalogue)
                read.push_back({embedded.language, std::move(*catalogue)});
        }
        return read;
    }();
    return all;
}

const Language* named(std::string_view name) {
    for (const Language& language : languages()) {
        if (language.name == name)
            return &language;
    }
    return nullptr;
}

// Null until a language is set: then Russian, whose catalogue holds its plural forms.
std::atomic<const Language*> chosen{nullptr};

const Language* current() {
    const Language* language = chosen.load(std::memory_order_acquire);
    if (language)
        return language;
    static const Language* const russian = named("ru");
    return russian;
}

} // namespace

std::vector<std::string> Languages() {
    std::vector<std::string> names;
    for (const Language& language : languages())
        names.push_back(language.name);
    return names;
}

bool SetLanguage(std::string_view name) {
    const Language* language = named(name);
    if (!language)
        return false;
    chosen.store(language, std::memory_order_release);
    return true;
}

std::string CurrentLanguage() {
    const Language* language = current();
    return language ? language->name : "ru";
}

const char* Translate(const char* russian) {
    const Language* language = current();
    const char* found = language ? language->catalogue.find(russian) : nullptr;
    return found ? found : russian;
}

const char* TranslatePlural(const char* one, const char* few, unsigned long long count) {
    const Language* language = current();
    const char* found = language ? language->catalogue.findPlural(one, count) : nullptr;
    if (found)
        return found;
    return count == 1 ? one : few;
}
