/*
 * Splits a hint at its first bar: "a|b|c" gives "a" and "b|c".
 */
#include "app/HintText.h"

HintParts SplitHint(std::string_view hint) {
    const size_t bar = hint.find('|');
    if (bar == std::string_view::npos)
        return {std::string(hint), std::string(hint)};
    return {std::string(hint.substr(0, bar)), std::string(hint.substr(bar + 1))};
}
