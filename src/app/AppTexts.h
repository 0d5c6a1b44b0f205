#pragma once

#include "i18n/Format.h"
#include "ops/OpsTexts.h"
#include "ops/ProductionTexts.h"

#include <string>

// Texts the start-up, main window and small windows show to the user.
namespace AppTexts {

// Start window
inline constexpr const char* StartCaption = "Программатор AT89C51";
inline constexpr const char* NoPorts = "Нет доступных COM-портов!";
inline constexpr const char* WillEnd = "Работа программы будет завершена.";
inline constexpr const char* StartMsInfo = "Запустить MS Info";
inline constexpr const char* Close = "Закрыть";
inline constexpr const char* Help = "Помощь";

// Main window
inline constexpr const char* MainCaption = "Программатор AT89C51/52/55";
inline constexpr const char* Ready = "Готово";
inline constexpr const char* HintOpen = "Открыть файл|Считать файл с диска в буфер FLASH";
inline constexpr const char* HintSave = "Сохранить файл|Сохранить данные из буфера FLASH на диск";
inline constexpr const char* HintRead = "Читать микросхему|Считать содержимое микросхемы в буфер";
inline constexpr const char* HintWrite =
    "Запрограммировать микросхему|Записать данные из буфера в микросхему";
inline constexpr const char* HintCompare = "Сравнить|Сравнить содержимое микросхемы и буфера";
inline constexpr const char* HintCheck = "Идентификация|Прочитать сигнатурные байт";
inline constexpr const char* HintBlankCheck =
    "Проверка на чистоту|Прочитать память микросхемы и проверить, что все байты равны FFh";

inline constexpr const char* ChipGroup = "Микросхема";
inline constexpr const char* HintChipName = "Выбор типа контроллера";
inline constexpr const char* Bytes = " байт";
inline constexpr const char* Voltage1 = "Напряжение";
inline constexpr const char* Voltage2 = "программирования";
inline constexpr const char* HintUpp = "Выбор напряжения программирования";
inline constexpr const char* Volt = "Вольт";
inline constexpr const char* Auto = "Автоматическая";
inline constexpr const char* HintAuto =
    "Ручной или автоматический выбор типа контроллера и напряжения программирования";
inline constexpr const char* Auto2 = "установка";
inline constexpr const char* Auto3 = "параметров";
inline constexpr const char* LockBits = "Биты защиты:";
inline constexpr const char* Lock1 = "Бит защиты 1 (LB1)";
inline constexpr const char* Lock2 = "Бит защиты 2 (LB2)";
inline constexpr const char* Lock3 = "Бит защиты 3 (LB3)";
inline constexpr const char* FuseBits = "FUSE биты";
inline constexpr const char* Program = "Запрограммировать";
inline constexpr const char* HintLockBits = "Программирование битов защиты";
inline constexpr const char* ReadBits = "Прочитать";
inline constexpr const char* WriteVerify = "Запись с проверкой";
inline constexpr const char* TabFlash = "Flash";
inline constexpr const char* TabEeprom = "EEPROM";
inline constexpr const char* DataPrefix = "Данные: ";
inline constexpr const char* AddressPrefix = "Адрес: ";
inline constexpr const char* ProgramBoth = "Программировать FLASH и EEPROM";

// Main menu
inline constexpr const char* MenuFile = "&Файл";
inline constexpr const char* MenuOpen = "&Открыть";
inline constexpr const char* MenuSave = "&Сохранить";
inline constexpr const char* MenuSaveAs = "Сохранить &как ";
inline constexpr const char* MenuExit = "&Выход";
inline constexpr const char* MenuChip = "&Микросхема";
inline constexpr const char* MenuWrite = "&Записать";
inline constexpr const char* MenuRead = "&Прочитать";
inline constexpr const char* MenuErase = "&Очистить";
inline constexpr const char* MenuCompare = "&Сравнить";
inline constexpr const char* MenuIdentify = "Идентификация";
inline constexpr const char* MenuBlankCheck = OpsTexts::BlankCheckCaption.russian();
inline constexpr const char* MenuSettings = "&Настройки";
inline constexpr const char* MenuPort = "Порт";
inline constexpr const char* MenuOption = "Разное";
inline constexpr const char* MenuHelp = "&Помощь";
// The edit menu, between «Файл» and «Микросхема»: it works on the memory shown.
inline constexpr const char* MenuEdit = "П&равка";
inline constexpr const char* MenuUndo = "&Отменить";
inline constexpr const char* MenuRedo = "&Повторить";
inline constexpr const char* MenuCopy = "&Копировать";
inline constexpr const char* MenuPaste = "&Вставить";
inline constexpr const char* MenuFill = "&Заполнить…";
inline constexpr const char* MenuSelectAll = "Выделить в&сё";
inline constexpr const char* MenuFind = "&Найти…";
inline constexpr const char* MenuFindNext = "Найти &далее";
inline constexpr const char* MenuFindPrevious = "Найти &ранее";
inline constexpr const char* MenuNextDifference = "Следующее о&тличие";
inline constexpr const char* MenuPreviousDifference = "Предыдущее отл&ичие";
inline constexpr const char* MenuGoTo = "Перейти к &адресу…";
inline constexpr const char* MenuAbout = "О про&грамме";
inline constexpr const char* MenuContents = "Содер&жание";

// Configured port that could not be used
inline constexpr const char* CannotUsePort1 = "Невозможно использовать порт ";
inline constexpr const char* CannotUsePort2 = "записанный в файле конфигурации.";
inline constexpr const char* CannotUsePort3 = "Будет использован порт ";

// The port in use, in the status bar, and a port whose device went away
inline constexpr const char* PortInUse = "Порт: "; // + name [+ " (" + device + ")"]
inline constexpr const char* PortNotOpen = "Порт: не открыт";
inline constexpr const char* PortLost1 = "Связь с устройством "; // + device or name
inline constexpr const char* PortLost2 =
    " потеряна: адаптер отключён или неисправен.\r\nПодключите его снова (порт откроется при "
    "следующей команде) или выберите другой порт в меню «Настройки» → «Порт».";
// The shown memory's checksum in the status bar: over the chip's size, as it would stand in
// the chip. A memory the chip does not have shows the prefix and a dash.
inline constexpr const char* CrcPrefix = "CRC32: "; // + 8 upper-case hex digits
inline constexpr const char* CrcNone = "CRC32: —";
// The byte log
inline constexpr const char* ByteLogCaption = "Журнал обмена";
inline constexpr const char* ByteLogFailed = "Невозможно записать журнал обмена в файл "; // + path
inline constexpr const char* ByteLogFileName = "tarnix-trace.log";

// Progress windows
inline constexpr const char* ReadFormCaption = "Чтение микросхемы";
inline constexpr const char* ReadFormLabel = "Выполняется чтение";
inline constexpr const char* WriteFormCaption = "Программирование";
inline constexpr const char* WriteFormLabel = " Программирование микросхемы ";
// Both progress windows: the button that stops the transfer, and the time still to go.
inline constexpr const char* StopTransfer = "Прервать";
inline constexpr const char* TimeLeftPrefix = "Осталось: "; // + m:ss

// Identification report
inline constexpr const char* IdCaption = "Идентификация";
inline constexpr const char* IdClose = "&Закрыть";

// Options
inline constexpr const char* OptionCaption = "Настройки";
inline constexpr const char* OptionEndMessage = "Не выводить сообщение при завершении программы";
inline constexpr const char* OptionErase =
    "Перед программированием всегда выполнять очистку памяти";
inline constexpr const char* OptionReadAfterErase = "Выполнять контрольное чтение после очистки";
inline constexpr const char* OptionByteLog =
    "Записывать обмен с программатором в журнал (tarnix-trace.log)";
inline constexpr const char* OptionCancel = "Отменить";
inline constexpr const char* OptionOk = "OK";
inline constexpr const char* OptionSave = "Сохранить";
// The serial number written into each chip programmed, and the programming log
inline constexpr const char* SerialGroup = ProductionTexts::SerialCaption.russian();
inline constexpr const char* SerialOn = "Записывать серийный номер при программировании";
inline constexpr const char* SerialMemory = "Память:";
inline constexpr const char* SerialAddress = "Адрес:";
inline constexpr const char* SerialLength = "Длина, байт:";
inline constexpr const char* SerialFormat = "Формат:";
inline constexpr const char* SerialNext = "Следующий номер:";
inline constexpr const char* SerialStep = "Шаг:";
// The formats in the order of the list: le, be, bcd, ascii.
inline constexpr const char* SerialFormatLe = "двоичный, младший байт первым";
inline constexpr const char* SerialFormatBe = "двоичный, старший байт первым";
inline constexpr const char* SerialFormatBcd = "двоично-десятичный (BCD)";
inline constexpr const char* SerialFormatAscii = "десятичные цифры ASCII";
inline constexpr const char* SerialNextNotNumber =
    "серийный номер: следующий номер должен быть десятичным числом";
inline constexpr const char* SerialStepNotNumber =
    "серийный номер: шаг должен быть десятичным числом больше нуля";
inline constexpr const char* LogGroup = ProductionTexts::LogCaption.russian();
inline constexpr const char* LogHint =
    "Файл CSV, в который добавляется строка о каждой запрограммированной микросхеме; пусто - "
    "журнал не ведётся.";
inline constexpr const char* LogBrowse = "Обзор...";
inline constexpr const char* LogDialogTitle = "Журнал программирования";
inline constexpr const char* LogDialogFilter = "Файлы CSV *.csv|*.csv|Все файлы *.*|*";

// After no answer: the other serial devices present, one per line in %2, each line ending in
// "\r\n".
inline std::string OtherDevices(const std::string& port, const std::string& devices) {
    return Format(
        std::string_view("Программатор не отвечает на порту %1. Кроме него есть последовательные "
                         "устройства:\r\n\r\n%2\r\nЕсли программатор подключён к одному из них, "
                         "выберите его в меню «Настройки» → «Порт»."),
        port, devices);
}

// The command line: tarnix [--demo] [ФАЙЛ]
inline std::string UnknownArgument(const std::string& argument) {
    return Format(std::string_view("неизвестный параметр %1"), argument);
}
inline constexpr const char* OneFileOnly = "открыть можно только один файл";
inline constexpr const char* DemoCaption = "Демонстрация";
inline std::string DemoMissing(const std::string& part, const std::string& programDir) {
    return Format(std::string_view(
                      "Для демонстрации не найден %1 рядом с программой (%2): он устанавливается "
                      "вместе с ней."),
                  part, programDir);
}
inline constexpr const char* DemoNoDevice = "он не назвал своё устройство";
inline std::string DemoFailed(const std::string& reason) {
    return Format(std::string_view("Имитатор программатора для демонстрации не запустился: %1."),
                  reason);
}
// The conveyor: chip after chip with the window's settings. Each line is one sentence; %1,
// %2, ... are its values.
inline constexpr const char* MenuConveyor = "Автоматический режим";
inline constexpr const char* HintConveyor =
    "Автоматический режим|Программировать микросхему за микросхемой: после каждой вынуть её и "
    "вставить следующую; Esc или эта кнопка останавливают";
inline constexpr const char* ConveyorStop = "Прервать";
inline constexpr const char* ConveyorWaitingFirst = "Ждём микросхему: вставьте её в панельку.";
// The tally beside the tool button, a line each.
inline constexpr const char* ConveyorPassed = "Прошли: %1";
inline constexpr const char* ConveyorFailed = "Не прошли: %1";
// The last chip, in the status line: its serial number, its result as the log names it, and
// for one that failed what the command would have shown in a box (caption: text).
inline constexpr const char* ConveyorChipPassed =
    "Микросхема прошла. Выньте её и вставьте следующую.";
inline constexpr const char* ConveyorChipPassedSerial =
    "Микросхема № %1 прошла. Выньте её и вставьте следующую.";
inline constexpr const char* ConveyorChipFailed = "Микросхема не прошла (%1). %2";
inline constexpr const char* ConveyorChipFailedSerial = "Микросхема № %1 не прошла (%2). %3";
inline constexpr const char* ConveyorEnded = "Автоматический режим остановлен.";

// Exit reminder
inline constexpr const char* WarningCaption = "Завершение работы";
inline constexpr const char* Warning1 = "НЕ ЗАБУДЬТЕ";
inline constexpr const char* Warning2 = "УДАЛИТЬ МИКРОСХЕМУ";
inline constexpr const char* Warning3 = "ИЗ ПРОГРАММАТОРА!";
inline constexpr const char* WarningOk = "OK";

// About
inline constexpr const char* AboutCaption = "О программе";

// The edit menu's notes in the status bar. A text with %1, %2... takes its values through
// QString::arg, so a translation may put them in another order.
// The selection: first and last address, the count of bytes, their CRC-32 and 16-bit sum.
inline constexpr const char* SelectionInfo = "%1–%2, длина %3, CRC32 %4, сумма %5";
// Bytes marked by the last compare (or verify) in the memory shown.
inline constexpr const char* DifferencesInfo = "Отличий: %1";
inline constexpr const char* DifferenceAt = "Отличие %1 из %2";
inline constexpr const char* NoDifferences = "Отличий нет";
// Find went round the end of the memory (or its start, searching backward).
inline constexpr const char* WrappedToStart = "Поиск продолжен с начала";
inline constexpr const char* WrappedToEnd = "Поиск продолжен с конца";
inline constexpr const char* NotFound = "не найдено";
inline constexpr const char* ReplacedCount = "Заменено: %1";
inline constexpr const char* Copied = "Скопировано в буфер обмена, байт: %1";
inline constexpr const char* Pasted = "Вставлено с адреса %1, байт: %2";
// A paste refused: nothing changed.
inline constexpr const char* PasteCaption = "Вставка";
// %1 bytes, from address %2, the memory's last address %3.
inline constexpr const char* PasteTooLong =
    "Вставка не выполнена: %1 байт от адреса %2 не помещаются в память микросхемы, она "
    "кончается адресом %3. Ничего не изменено.";
// %1: the first word that is not hex pairs.
inline constexpr const char* PasteNotHex =
    "Вставка не выполнена: в буфере обмена не шестнадцатеричные байты («%1»). Нужны пары цифр "
    "0–9 и A–F через пробел, например «02 00 30». Ничего не изменено.";
inline constexpr const char* PasteEmpty =
    "Вставка не выполнена: в буфере обмена нет байтов. Ничего не изменено.";

} // namespace AppTexts
