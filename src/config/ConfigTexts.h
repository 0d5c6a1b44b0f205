#pragma once

// Texts the configuration shows to the user.
namespace ConfigTexts {

inline constexpr const char* WriteFailedCaption = "Файл настроек";
// + file name + "\r\n" + the system's reason + "\r\n\r\n" + WriteFailedConsequence
inline constexpr const char* WriteFailedText = "Не удалось записать файл настроек ";
inline constexpr const char* WriteFailedConsequence =
    "Программа продолжит работу, но изменённые настройки не будут сохранены.";

} // namespace ConfigTexts
