#pragma once

// Texts the hex view shows to the user.
namespace ViewTexts {

inline constexpr const char* FontItem = "Шрифт";

// The go-to-address window (Ctrl+G).
inline constexpr const char* GoToCaption = "Переход к адресу";
inline constexpr const char* GoToLabel = "Адрес (шестнадцатеричный):";

} // namespace ViewTexts
