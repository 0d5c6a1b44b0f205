#pragma once

// Texts the programmer link shows to the user.
namespace LinkTexts {

inline constexpr const char* NoAnswer =
    "Компьютер не получает отклика от программатора.\r\n\r\n"
    "Возможные причины:\r\n\r\n"
    "1. Программатор выключен.\r\n"
    "2. Программатор не подключен к компьютеру.\r\n"
    "3. Неправильно выбран порт компьютера.\r\n"
    "4. Неисправен программатор или порт компьтера.";

inline constexpr const char* OpenPortCaption = "Открытие порта";
inline constexpr const char* OpenPortError = "Ошибка при открытии порта "; // + name + "."

// Captions of the no-answer message, naming the step that got no answer.
inline constexpr const char* CaptionReadSignature = "Чтение сигнатурных байт";
inline constexpr const char* CaptionSetChipType = "Установка типа микросхемы";
inline constexpr const char* CaptionProgramChip = "Программирование микросхемы";
inline constexpr const char* CaptionProgramConfig = "Программирование битов конфигурации";
inline constexpr const char* CaptionProgramLock = "Программирование битов защиты";
inline constexpr const char* CaptionReadLockFuse = "Чтение битов защиты и конфигурации";

} // namespace LinkTexts
