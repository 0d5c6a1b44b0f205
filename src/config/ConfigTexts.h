#pragma once

#include "i18n/Text.h"

// Texts the configuration shows to the user.
namespace ConfigTexts {

inline constexpr Text WriteFailedCaption = Text("Файл настроек");
// %1 the file's name, %2 the system's reason
inline constexpr Text WriteFailedText =
    Text("Не удалось записать файл настроек %1\r\n%2\r\n\r\n"
         "Программа продолжит работу, но изменённые настройки не будут сохранены.");
inline constexpr Text ReadFailedText =
    Text("Не удалось прочитать файл настроек %1\r\n%2\r\n\r\n"
         "Программа продолжит работу с настройками по умолчанию, но изменённые настройки не "
         "будут сохранены.");

} // namespace ConfigTexts
