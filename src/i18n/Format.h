#pragma once

#include "i18n/Text.h"

#include <array>
#include <concepts>
#include <string>
#include <string_view>

// Puts the arguments in place of %1 to %9 in `pattern`, wherever they stand, so a translation
// can put them in its own order. A "%" not followed by the number of an argument stays as it is.
std::string FormatList(std::string_view pattern, const std::string* args, std::size_t count);

inline std::string FormatArg(std::string_view text) {
    return std::string(text);
}
inline std::string FormatArg(const Text& text) {
    return text;
}
template <std::integral Number> std::string FormatArg(Number number) {
    return std::to_string(number);
}

// Format(Text("Адрес %1"), address): the whole sentence in the chosen language, the values in
// place. Numbers are written in decimal; anything else is passed as text.
template <class... Args> std::string Format(std::string_view pattern, const Args&... args) {
    const std::array<std::string, sizeof...(Args)> texts{FormatArg(args)...};
    return FormatList(pattern, texts.data(), texts.size());
}

template <class... Args> std::string Format(const Text& pattern, const Args&... args) {
    return Format(std::string_view(pattern.c_str()), args...);
}
