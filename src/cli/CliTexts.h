#pragma once

#include "i18n/Format.h"
#include "i18n/Text.h"

#include <string>

// Texts of the command line's own; the commands' messages come from the commands.
namespace CliTexts {

// %1 the option that answers: "--yes" or "--force"
inline constexpr Text AnsweredYes = Text("Ответ «Да»: %1");
inline constexpr Text NotAnswered = Text("Ответ «Нет»: чтобы ответить «Да», укажите %1");
inline constexpr Text UnknownChipCaption = Text("Неизвестная микросхема");
inline constexpr Text FileCaption = Text("Файл");
inline constexpr Text NoFormat =
    Text("Формат файла не понятен по расширению: укажите --format hex, bin, eep или srec");
inline constexpr Text EepOnlyEeprom = Text("Формат EEP только для EEPROM");
inline constexpr Text NoCurrentChip =
    Text("Ответ «Нет»: текущих установок нет, укажите микросхему: -c ИМЯ");
// %1 how far the file's data reach, %2 the chip's memory, %3 the chip
inline constexpr Text FileTooLarge = Text("Файл больше памяти микросхемы: %1 > %2 (%3)");
// %1 the file, %2 the reason
inline constexpr Text FileReadFailed = Text("Ошибка при чтении файла %1: %2");
inline constexpr Text FileFormatError = Text("Ошибка в формате файла %1");
// %2 the line and what is wrong with it
inline constexpr Text FileFormatErrorAt = Text("Ошибка в формате файла %1, %2");
inline constexpr Text FileWriteFailed = Text("Ошибка при записи файла %1: %2");
inline constexpr Text TraceFailed = Text("Невозможно записать протокол линии %1: %2");
// %1 the count of differing bytes
inline constexpr Text DifferingCaption = Text("Проверка (Несовпадающих байт: %1)");
// %1 the first addresses, in hex
inline constexpr Text FirstAddresses = Text("Первые адреса: %1");
inline constexpr Text Stopped = Text("Остановлено по сигналу.");
// %1 the file
inline constexpr Text NoData = Text("В файле нет данных: %1");
// %1 and %2 the two names of the file
inline constexpr Text WrittenTwice = Text("Два задания записали бы один и тот же файл: %1, %2");
// %1 the file
inline constexpr Text TraceOverFile =
    Text("Протокол линии не может писать в файл, который читает или записывает задание: %1");
// The files of a run, each for one role.
inline constexpr Text OperationFileRole = Text("файл операции");
inline std::string NotRegularFile(const std::string& option, const std::string& path) {
    return Format(Text("%2, указанный в %1, — не обычный файл, а устройство, канал или папка: "
                       "укажите обычный файл."),
                  option, path);
}
inline std::string SameFileTwice(const std::string& role, const std::string& otherRole,
                                 const std::string& path) {
    return Format(Text("%1 и %2 указывают на один и тот же файл %3: укажите разные файлы."), role,
                  otherRole, path);
}
inline constexpr Text ChipCaption = Text("Микросхема");
// %1 the chip named, %2 the signature read, %3 the chip it belongs to
inline constexpr Text WrongChip = Text("Указана микросхема %1, а сигнатура %2 принадлежит %3");
inline constexpr Text WrongChipUnknown =
    Text("Указана микросхема %1, а сигнатура %2 не принадлежит ни одной известной микросхеме");
inline constexpr Text WrongChipForced = Text("Ответ «Да»: --force, работа с указанной микросхемой");
inline constexpr Text WrongChipHint = Text("Проверьте микросхему в панели или укажите --force");
// %1 the chip
inline constexpr Text NoEeprom = Text("У микросхемы нет EEPROM: %1");
inline constexpr Text ErasedFlashAndEeprom = Text("Микросхема очищена: стёрты FLASH и EEPROM");
inline constexpr Text ErasedFlash = Text("Микросхема очищена: стёрта FLASH (EEPROM у неё нет)");
inline constexpr Text ResultsLost =
    Text("tarnix-cli: не удалось записать результаты в стандартный вывод");
inline constexpr Text Erased = Text("Микросхема очищена: очистка стирает FLASH и EEPROM");

// Production runs
inline constexpr Text Unchanged =
    Text("Микросхема уже совпадает с файлом: не очищалась и не программировалась");
inline constexpr Text WaitingForChip =
    Text("Ждём смены микросхемы: выньте запрограммированную и вставьте следующую");
// %1 the device
inline constexpr Text PortLost =
    Text("Связь с устройством %1 потеряна: программатор или адаптер отключён; работа на этом порту "
         "закончена.");

// The serial devices: tarnix-cli ports, -P auto, the default port that does not open.
inline constexpr Text PortOpens = Text("открывается");
// %1 the reason
inline constexpr Text PortDoesNotOpen = Text("не открывается: %1");
// %1 the chip, or UnknownSignature
inline constexpr Text ProgrammerAnswers = Text("программатор, в панели: %1");
// %1 the signature bytes
inline constexpr Text UnknownSignature = Text("неизвестная сигнатура %1");
inline constexpr Text NoProgrammer = Text("программатор не отвечает");
inline constexpr Text NoSerialDevices = Text("Последовательные устройства не найдены.");
inline constexpr Text AutoNone = Text("-P auto: программатор не отвечает ни на одном порту.");
inline constexpr Text AutoSeveral =
    Text("-P auto: программатор отвечает на нескольких портах; укажите один: -P ИМЯ.");
// %1 the port
inline constexpr Text AutoFound = Text("-P auto: программатор на %1");
inline constexpr Text DevicesPresent = Text("Найдены последовательные устройства:");
inline std::string OtherDevices(const std::string& port) {
    return Format(Text("Программатор не отвечает на порту %1; другие последовательные устройства:"),
                  port);
}
inline constexpr Text NameOneWithP =
    Text("Укажите порт: -P ИМЯ или -P auto (tarnix-cli ports --probe покажет, где программатор).");
inline constexpr Text ProbeOnlyForPorts = Text("--probe только с операцией ports");

} // namespace CliTexts
