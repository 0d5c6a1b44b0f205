#pragma once

// Texts the programmer link shows to the user.
namespace LinkTexts {

inline constexpr const char* NoAnswer = "Компьютер не получает отклика от программатора.\r\n\r\n"
                                        "Возможные причины:\r\n\r\n"
                                        "1. Программатор выключен.\r\n"
                                        "2. Программатор не подключен к компьютеру.\r\n"
                                        "3. Неправильно выбран порт компьютера.\r\n"
                                        "4. Неисправен программатор или порт компьютера.";

inline constexpr const char* OpenPortCaption = "Открытие порта";
inline constexpr const char* OpenPortError = "Ошибка при открытии порта "; // + name + "."

// Captions of the no-answer message, naming the step that got no answer.
inline constexpr const char* CaptionReadSignature = "Чтение сигнатурных байт";
inline constexpr const char* CaptionSetChipType = "Установка типа микросхемы";
inline constexpr const char* CaptionProgramChip = "Программирование микросхемы";
inline constexpr const char* CaptionProgramConfig = "Программирование битов конфигурации";
inline constexpr const char* CaptionProgramLock = "Программирование битов защиты";
inline constexpr const char* CaptionReadLockFuse = "Чтение битов защиты и конфигурации";

// Labels of the progress windows.
inline constexpr const char* ReadingEeprom = "Выполняется чтение EEPROM";
inline constexpr const char* ReadingFlash = "Выполняется чтение FLASH";
inline constexpr const char* ProgrammingEeprom = "Программирование EEPROM";
inline constexpr const char* ProgrammingFlash = "Программирование FLASH";

// Why a read did not start: the chip has no memory of that kind (an AT89C has no EEPROM).
inline constexpr const char* NoMemoryPrefix = "У микросхемы "; // + chip name
inline constexpr const char* NoEepromSuffix = " нет памяти EEPROM: читать нечего.";
inline constexpr const char* NoFlashSuffix = " нет памяти FLASH: читать нечего.";
inline constexpr const char* NoChipSelected = "Не выбран тип микросхемы.";
inline constexpr const char* BufferTooSmall = "Память микросхемы не помещается в буфер.";

} // namespace LinkTexts
