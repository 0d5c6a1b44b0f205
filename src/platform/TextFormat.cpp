/*
 * Builds the text in one left-to-right pass over the pattern; inserted values are not scanned
 * again, so a "%1" inside a value stays literal.
 */
#include "platform/TextFormat.h"

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (pattern[i] == '%' && next == '%') {
            text += '%';
            ++i;
        } else if (pattern[i] == '%' && next >= '1' && next <= '9' &&
                   static_cast<std::size_t>(next - '1') < values.size()) {
            // "%2" gives index 1; of "%10" only "%1" is replaced and the 0 is copied as text.
            text += *(values.begin() + (next - '1'));
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}
