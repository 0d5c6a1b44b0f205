#pragma once

// Texts the configuration shows to the user.
namespace ConfigTexts {

inline constexpr const char* WriteFailedCaption = "Файл настроек";
// + file name + "\r\n" + the system's reason + "\r\n\r\n" + WriteFailedConsequence
inline constexpr const char* WriteFailedText = "Не удалось записать файл настроек ";
inline constexpr const char* WriteFailedConsequence =
    "Программа продолжит работу, но изменённые настройки не будут сохранены.";

// + file name + "\r\n" + the system's reason + "\r\n\r\n" + ReadFailedConsequence
inline constexpr const char* ReadFailedText = "Не удалось прочитать файл настроек ";
inline constexpr const char* ReadFailedConsequence =
    "Программа продолжит работу с настройками по умолчанию, но изменённые настройки не будут "
    "сохранены.";

} // namespace ConfigTexts
