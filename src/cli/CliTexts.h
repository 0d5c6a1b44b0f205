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

// Production runs
inline constexpr const char* Unchanged =
    "Микросхема уже совпадает с файлом: не очищалась и не программировалась";
inline constexpr const char* WaitingForChip =
    "Ждём смены микросхемы: выньте запрограммированную и вставьте следующую";
// After each chip of a loop: its number, its outcome, the chips passed and failed so far.
inline constexpr const char* LoopLine = "микросхема %1: %2 (прошли %3, не прошли %4)";
inline constexpr const char* PortLost =
    "Связь с устройством %1 потеряна: программатор или адаптер отключён; работа на этом порту "
    "закончена.";

// The serial devices: tarnix-cli ports, -P auto, the default port that does not open.
inline constexpr const char* PortOpens = "открывается";
inline constexpr const char* PortDoesNotOpen = "не открывается: ";           // + reason
inline constexpr const char* ProgrammerAnswers = "программатор, в панели: "; // + chip
inline constexpr const char* UnknownSignature = "неизвестная сигнатура ";    // + bytes
inline constexpr const char* NoProgrammer = "программатор не отвечает";
inline constexpr const char* NoSerialDevices = "Последовательные устройства не найдены.";
inline constexpr const char* AutoNone = "-P auto: программатор не отвечает ни на одном порту.";
inline constexpr const char* AutoSeveral =
    "-P auto: программатор отвечает на нескольких портах; укажите один: -P ИМЯ.";
inline constexpr const char* AutoFound = "-P auto: программатор на "; // + port
inline constexpr const char* DevicesPresent = "Найдены последовательные устройства:";
inline constexpr const char* NameOneWithP =
    "Укажите порт: -P ИМЯ или -P auto (tarnix-cli ports --probe покажет, где программатор).";
inline constexpr const char* ProbeOnlyForPorts = "--probe только с операцией ports";

} // namespace CliTexts
