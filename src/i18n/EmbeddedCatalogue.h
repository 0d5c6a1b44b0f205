#pragma once

#include <cstddef>
#include <span>

// A catalogue of po/, compiled by msgfmt and built into the program.
struct EmbeddedCatalogue {
    const char* language; // the .po file's name: "en", "ru"
    const unsigned char* bytes;
    std::size_t size;
};

// Every catalogue of po/, by language; defined in a source the build generates.
std::span<const EmbeddedCatalogue> EmbeddedCatalogues();
