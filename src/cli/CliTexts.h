#pragma once

// Texts of the command line's own; the commands' messages come from the commands.
namespace CliTexts {

inline constexpr const char* AnsweredYes = "Ответ «Да»: "; // + option
inline constexpr const char* NotAnswered = "Ответ «Нет»: чтобы ответить «Да», укажите ";
inline constexpr const char* UnknownChipCaption = "Неизвестная микросхема";
inline constexpr const char* FileCaption = "Файл";
inline constexpr const char* NoFormat =
    "Формат файла не понятен по расширению: укажите --format hex, bin или eep";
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
inline constexpr const char* NoData = "В файле нет данных: "; // + file
inline constexpr const char* WrittenTwice =
    "Два задания записали бы один и тот же файл: "; // + both paths
inline constexpr const char* TraceOverFile =
    "Протокол линии не может писать в файл, который читает или записывает задание: "; // + path
inline constexpr const char* ChipCaption = "Микросхема";
inline constexpr const char* NamedChip = "Указана микросхема "; // + name
inline constexpr const char* ButSignature = ", а сигнатура ";   // + bytes
inline constexpr const char* NamesChip = " принадлежит ";       // + name
inline constexpr const char* NamesNoChip = " не принадлежит ни одной известной микросхеме";
inline constexpr const char* WrongChipForced =
    "Ответ «Да»: --force, работа с указанной микросхемой";
inline constexpr const char* WrongChipHint = "Проверьте микросхему в панели или укажите --force";
inline constexpr const char* NoEeprom = "У микросхемы нет EEPROM: "; // + chip
inline constexpr const char* ErasedFlashAndEeprom = "Микросхема очищена: стёрты FLASH и EEPROM";
inline constexpr const char* ErasedFlash = "Микросхема очищена: стёрта FLASH (EEPROM у неё нет)";
inline constexpr const char* ResultsLost =
    "tarnix-cli: не удалось записать результаты в стандартный вывод";
inline constexpr const char* Erased = "Микросхема очищена: очистка стирает FLASH и EEPROM";

} // namespace CliTexts
