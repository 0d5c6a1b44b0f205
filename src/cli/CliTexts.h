#pragma once

// Texts of the command line's own; the commands' messages come from the commands.
namespace CliTexts {

inline constexpr const char* AnsweredYes = "Ответ «Да»: "; // + option
inline constexpr const char* NotAnswered = "Ответ «Нет»: чтобы ответить «Да», укажите ";
inline constexpr const char* UnknownChipCaption = "Неизвестная микросхема";
inline constexpr const char* FileCaption = "Файл";
inline constexpr const char* NoFormat =
    "Формат файла не понятен по расширению: укажите --format hex, bin, eep или srec";
inline constexpr const char* EepOnlyEeprom = "Формат EEP только для EEPROM";
inline constexpr const char* NoCurrentChip =
    "Ответ «Нет»: текущих установок нет, укажите микросхему: -c ИМЯ";
inline constexpr const char* FileTooLarge = "Файл больше памяти микросхемы: "; // + sizes
inline constexpr const char* FileReadFailed = "Ошибка при чтении файла ";
inline constexpr const char* FileFormatError = "Ошибка в формате файла ";
inline constexpr const char* FileWriteFailed = "Ошибка при записи файла ";
inline constexpr const char* NoFuseBits = "У микросхемы нет битов конфигурации: "; // + chip
inline constexpr const char* TraceFailed = "Невозможно записать протокол линии ";
inline constexpr const char* Differing = "Несовпадающих байт: "; // + count
inline constexpr const char* FirstAddresses = "Первые адреса:";  // + hex addresses
inline constexpr const char* Stopped = "Остановлено по сигналу.";

} // namespace CliTexts
