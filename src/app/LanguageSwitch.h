#pragma once

#include <string>

// Qt's own texts (standard buttons, the file dialog, the edit fields' menus) in the chosen
// language: Qt's translation into it, none for English, Qt's own language. Loaded again on
// each call; UnloadQtTexts takes them away.
void LoadQtTexts();
void UnloadQtTexts();

// Shows the program in `language` from now on, at once: its own texts, Qt's, and every window
// made so far (the texts remembered on its controls, then a LanguageChange event, which a
// window answers by showing again the texts it makes from values).
void SwitchLanguage(const std::string& language);
