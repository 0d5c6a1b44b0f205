/*
 * Fills the placeholders in one pass from left to right, so a percent sign inside an inserted
 * value is not expanded again.
 */
#include "platform/TextFormat.h"

std::string FormatText(std::string_view sentence, std::initializer_list<std::string_view> values) {
    std::string text;
    text.reserve(sentence.size());
    for (std::size_t i = 0; i < sentence.size(); ++i) {
        // The zero stands in past the end, so a trailing "%" is copied as it is.
        const char next = i + 1 < sentence.size() ? sentence[i + 1] : '\0';
        if (sentence[i] == '%' && next == '%') {
            text += '%';
            ++i;
        } else if (sentence[i] == '%' && next >= '1' && next <= '9' &&
                   static_cast<std::size_t>(next - '1') < values.size()) {
            text += *(values.begin() + (next - '1'));
            ++i;
        } else {
            text += sentence[i];
        }
    }
    return text;
}
