/*
 * Tests the end of the name against each known extension in turn; the name alone decides, and no
 * file is opened.
 */
#include "files/ImageFormat.h"

#include <algorithm>

std::optional<ImageFormat> FormatByName(std::string_view name) {
    const auto endsWith = [name](std::string_view lowerTail) {
        // Without this check the subtraction below would wrap around for a name shorter than the
        // extension.
        if (name.size() < lowerTail.size()) {
            return false;
        }
        const std::string_view tail = name.substr(name.size() - lowerTail.size());
        return std::equal(tail.begin(), tail.end(), lowerTail.begin(), [](char c, char lower) {
            // Folds only A to Z of the name, independent of the locale, so extensions must be
            // passed in lower case.
            return (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == lower;
        });
    };
    if (endsWith(".hex") || endsWith(".ihx")) {
        return ImageFormat::Hex;
    }
    if (endsWith(".bin")) {
        return ImageFormat::Binary;
    }
    if (endsWith(".eep")) {
        return ImageFormat::Eep;
    }
    if (endsWith(".s19") || endsWith(".srec") || endsWith(".mot")) {
        return ImageFormat::Srec;
    }
    return std::nullopt;
}
