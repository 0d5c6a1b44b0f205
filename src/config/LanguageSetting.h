#pragma once

#include <string>

// Language= of [Options] in the Tarnix.ini at `iniPath`, in lower case: a language ("ru",
// "en") chosen over the environment, or "auto" (also for a missing file, key or value), which
// leaves the choice to the environment.
std::string LanguageSetting(const std::string& iniPath);

// A Language= value as the setting reads it: lower case, "auto" when empty.
std::string LanguageValue(std::string value);
