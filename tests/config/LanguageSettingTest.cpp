/*
 * Checks that the interface language comes from the Language key of [Options], falls back to
 * "auto", and is not lost when the whole configuration is loaded and saved. Each test works on an
 * INI file in its own temporary directory.
 */
#include "config/LanguageSetting.h"
#include "TempDir.h"
#include "config/Configuration.h"

#include <gtest/gtest.h>

namespace {

class LanguageKey : public testing::Test {
protected:
    std::string iniPath() const { return dir.file("Tarnix.ini"); }
    void writeIni(const std::string& text) { dir.write("Tarnix.ini", text); }

    TempDir dir;
};

TEST_F(LanguageKey, ReadsLanguageOfOptions) {
    // Names ignore case, and the value is trimmed and lowered, so " EN " gives "en". An empty
    // value counts as "auto", like a missing key.
    const std::pair<const char*, const char*> cases[] = {
        {"[Options]\r\nLanguage=en\r\n", "en"}, {"[Options]\r\nLanguage=ru\r\n", "ru"},
        {"[options]\nlanguage = EN \n", "en"},  {"[Options]\r\nLanguage=auto\r\n", "auto"},
        {"[Options]\r\nLanguage=\r\n", "auto"}, {"[Options]\r\nPort=COM2\r\n", "auto"},
        {"[Other]\r\nLanguage=en\r\n", "auto"},
    };
    for (const auto& [text, language] : cases) {
        writeIni(text);
        EXPECT_EQ(LanguageSetting(iniPath()), language) << text;
    }
}

TEST_F(LanguageKey, IsAutoWithoutAFile) {
    EXPECT_EQ(LanguageSetting(iniPath()), "auto");
}

// The window loads and saves the file at every run: a file without the key keeps having none,
// one with the key keeps it.
TEST_F(LanguageKey, SurvivesTheWindowsLoadAndSave) {
    ProgramState state;
    state.ProgramDir = dir.path() + DirSeparator;
    WindowSettings windows;
    LoadConfiguration(state, windows);
    SaveConfiguration(state, windows);
    // The raw text is searched because LanguageSetting answers "auto" both for a missing key and
    // for a stored Language=auto.
    EXPECT_EQ(TempDir::read(iniPath()).find("Language"), std::string::npos);
    EXPECT_EQ(LanguageSetting(iniPath()), "auto");

    writeIni("[Options]\r\nLanguage=en\r\n");
    LoadConfiguration(state, windows);
    SaveConfiguration(state, windows);
    EXPECT_EQ(LanguageSetting(iniPath()), "en");
}

} // namespace
