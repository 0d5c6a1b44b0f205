#pragma once

#include "i18n/Text.h"

// Texts the programmer link shows to the user.
namespace LinkTexts {

inline constexpr Text NoAnswer = Text("Компьютер не получает отклика от программатора.\r\n\r\n"
                                      "Возможные причины:\r\n\r\n"
                                      "1. Программатор выключен.\r\n"
                                      "2. Программатор не подключен к компьютеру.\r\n"
                                      "3. Неправильно выбран порт компьютера.\r\n"
                                      "4. Неисправен программатор или порт компьютера.");

inline constexpr Text OpenPortCaption = Text("Открытие порта");
// %1 the port
inline constexpr Text OpenPortError = Text("Ошибка при открытии порта %1.");

// Captions of the no-answer message, naming the step that got no answer.
inline constexpr Text CaptionReadSignature = Text("Чтение сигнатурных байт");
inline constexpr Text CaptionSetChipType = Text("Установка типа микросхемы");
inline constexpr Text CaptionProgramChip = Text("Программирование микросхемы");
inline constexpr Text CaptionProgramConfig = Text("Программирование битов конфигурации");
inline constexpr Text CaptionProgramLock = Text("Программирование битов защиты");
inline constexpr Text CaptionReadLockFuse = Text("Чтение битов защиты и конфигурации");

// Labels of the progress windows.
inline constexpr Text ReadingEeprom = Text("Выполняется чтение EEPROM");
inline constexpr Text ReadingFlash = Text("Выполняется чтение FLASH");
inline constexpr Text ProgrammingEeprom = Text("Программирование EEPROM");
inline constexpr Text ProgrammingFlash = Text("Программирование FLASH");

// Why a read did not start: the chip has no memory of that kind (an AT89C has no EEPROM).
// %1 the chip
inline constexpr Text NoEeprom = Text("У микросхемы %1 нет памяти EEPROM: читать нечего.");
inline constexpr Text NoFlash = Text("У микросхемы %1 нет памяти FLASH: читать нечего.");
inline constexpr Text NoChipSelected = Text("Не выбран тип микросхемы.");
inline constexpr Text BufferTooSmall = Text("Память микросхемы не помещается в буфер.");

} // namespace LinkTexts
