/*
 * Turns a missing key and an empty value alike into "auto", so the result is never an empty
 * string.
 */
#include "config/LanguageSetting.h"

#include "platform/IniProfile.h"

#include <algorithm>
#include <cctype>

std::string LanguageSetting(const std::string& iniPath) {
    return LanguageValue(IniProfile(iniPath).find("Options", "Language").value_or(""));
}

std::string LanguageValue(std::string value) {
    // The unsigned char parameter keeps std::tolower defined for bytes above 127.
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return value.empty() ? "auto" : value;
}
