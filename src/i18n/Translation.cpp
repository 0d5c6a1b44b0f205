#include "i18n/Translation.h"

#include "i18n/Catalogue.h"
#include "i18n/EmbeddedCatalogue.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

namespace {

// A built-in catalogue, read the first time its language is wanted: a run needs one of them,
// and reading one walks every string of it.
struct Language {
    const EmbeddedCatalogue* embedded = nullptr;
    std::once_flag once;
    std::optional<Catalogue> catalogue;
};

// Listed once, on first use; the list never changes afterwards, so any thread may read it.
const std::vector<std::unique_ptr<Language>>& languages() {
    static const std::vector<std::unique_ptr<Language>> all = [] {
        std::vector<std::unique_ptr<Language>> listed;
        for (const EmbeddedCatalogue& embedded : EmbeddedCatalogues()) {
            listed.push_back(std::make_unique<Language>());
            listed.back()->embedded = &embedded;
        }
        return listed;
    }();
    return all;
}

// The language's catalogue, read on the first call from any thread; null when it is no .mo.
const Catalogue* catalogueOf(Language& language) {
    std::call_once(language.once, [&language] {
        language.catalogue = Catalogue::Read({language.embedded->bytes, language.embedded->size});
    });
    return language.catalogue ? &*language.catalogue : nullptr;
}

Language* named(std::string_view name) {
    for (const std::unique_ptr<Language>& language : languages()) {
        if (language->embedded->language == name)
            return language.get();
    }
    return nullptr;
}

// Null until a language is set: then Russian, whose catalogue holds its plural forms.
std::atomic<Language*> chosen{nullptr};

Language* current() {
    Language* language = chosen.load(std::memory_order_acquire);
    if (language)
        return language;
    static Language* const russian = named("ru");
    return russian;
}

const Catalogue* currentCatalogue() {
    Language* language = current();
    return language ? catalogueOf(*language) : nullptr;
}

// Russian is the texts' own language: its catalogue gives every singular text back as it is
// (the catalogue check makes sure), so it is read only for its plural forms.
bool textsOwnLanguage(const Language* language) {
    return !language || std::string_view(language->embedded->language) == "ru";
}

} // namespace

std::vector<std::string> Languages() {
    std::vector<std::string> names;
    for (const std::unique_ptr<Language>& language : languages())
        names.emplace_back(language->embedded->language);
    return names;
}

bool SetLanguage(std::string_view name) {
    Language* language = named(name);
    if (!language || (!textsOwnLanguage(language) && !catalogueOf(*language)))
        return false;
    chosen.store(language, std::memory_order_release);
    return true;
}

std::string CurrentLanguage() {
    const Language* language = current();
    return language ? language->embedded->language : "ru";
}

const char* Translate(const char* russian) {
    if (textsOwnLanguage(current()))
        return russian;
    const Catalogue* catalogue = currentCatalogue();
    const char* found = catalogue ? catalogue->find(russian) : nullptr;
    return found ? found : russian;
}

const char* TranslatePlural(const char* one, const char* few, unsigned long long count) {
    const Catalogue* catalogue = currentCatalogue();
    const char* found = catalogue ? catalogue->findPlural(one, count) : nullptr;
    if (found)
        return found;
    return count == 1 ? one : few;
}
