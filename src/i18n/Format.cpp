/*
 * Fills the pattern in one pass from left to right; inserted arguments are not scanned again, so a
 * value that itself contains %1 comes out as it is.
 */
#include "i18n/Format.h"

std::string FormatList(std::string_view pattern, const std::string* args, std::size_t count) {
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (index < count) {
                text += args[index];
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}
