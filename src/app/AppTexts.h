#pragma once

#include "i18n/Format.h"
#include "i18n/Text.h"
#include "ops/OpsTexts.h"
#include "ops/ProductionTexts.h"

#include <string>

// Texts the start-up, main window and small windows show to the user. A text with %1, %2...
// takes its values through Format or QString::arg, so a translation may put them in another
// order. A text shown on several lines (labels one under the other) has its lines split by
// "\n", so it is translated as the one sentence it is.
namespace AppTexts {

// Start window
inline constexpr Text StartCaption = Text("Программатор AT89C51");
inline constexpr Text NoPorts = Text("Нет доступных COM-портов!");
inline constexpr Text WillEnd = Text("Работа программы будет завершена.");
inline constexpr Text StartMsInfo = Text("Запустить MS Info");
inline constexpr Text Close = Text("Закрыть");
inline constexpr Text Help = Text("Помощь");

// Main window
inline constexpr Text MainCaption = Text("Программатор AT89C51/52/55");
// %1: the file open.
inline constexpr Text MainCaptionFile = Text("Программатор AT89C51/52/55 - %1");
inline constexpr Text Ready = Text("Готово");
inline constexpr Text HintOpen = Text("Открыть файл|Считать файл с диска в буфер FLASH");
inline constexpr Text HintSave = Text("Сохранить файл|Сохранить данные из буфера FLASH на диск");
inline constexpr Text HintRead = Text("Читать микросхему|Считать содержимое микросхемы в буфер");
inline constexpr Text HintWrite =
    Text("Запрограммировать микросхему|Записать данные из буфера в микросхему");
inline constexpr Text HintCompare = Text("Сравнить|Сравнить содержимое микросхемы и буфера");
inline constexpr Text HintCheck = Text("Идентификация|Прочитать сигнатурные байт");
inline constexpr Text HintBlankCheck =
    Text("Проверка на чистоту|Прочитать память микросхемы и проверить, что все байты равны FFh");

inline constexpr Text ChipGroup = Text("Микросхема");
inline constexpr Text HintChipName = Text("Выбор типа контроллера");
// The memory size under the chip list; %1: the number of bytes.
inline constexpr Text MemSize = Text("%1 байт");
inline constexpr Text Voltage = Text("Напряжение\nпрограммирования");
inline constexpr Text HintUpp = Text("Выбор напряжения программирования");
inline constexpr Text Volt = Text("Вольт");
// The first line is the check box, the others the labels under it.
inline constexpr Text Auto = Text("Автоматическая\nустановка\nпараметров");
inline constexpr Text HintAuto =
    Text("Ручной или автоматический выбор типа контроллера и напряжения программирования");
inline constexpr Text LockBits = Text("Биты защиты:");
inline constexpr Text Lock1 = Text("Бит защиты 1 (LB1)");
inline constexpr Text Lock2 = Text("Бит защиты 2 (LB2)");
inline constexpr Text Lock3 = Text("Бит защиты 3 (LB3)");
inline constexpr Text FuseBits = Text("FUSE биты");
inline constexpr Text Program = Text("Запрограммировать");
inline constexpr Text HintLockBits = Text("Программирование битов защиты");
inline constexpr Text ReadBits = Text("Прочитать");
inline constexpr Text WriteVerify = Text("Запись с проверкой");
inline constexpr Text TabFlash = Text("Flash");
inline constexpr Text TabEeprom = Text("EEPROM");
// The byte under the cursor and its address, in hex.
inline constexpr Text Data = Text("Данные: %1");
inline constexpr Text Address = Text("Адрес: %1");
inline constexpr Text ProgramBoth = Text("Программировать FLASH и EEPROM");

// Main menu
inline constexpr Text MenuFile = Text("&Файл");
inline constexpr Text MenuOpen = Text("&Открыть");
inline constexpr Text MenuSave = Text("&Сохранить");
inline constexpr Text MenuSaveAs = Text("Сохранить &как ");
inline constexpr Text MenuExit = Text("&Выход");
inline constexpr Text MenuChip = Text("&Микросхема");
inline constexpr Text MenuWrite = Text("&Записать");
inline constexpr Text MenuRead = Text("&Прочитать");
inline constexpr Text MenuErase = Text("&Очистить");
inline constexpr Text MenuCompare = Text("&Сравнить");
inline constexpr Text MenuIdentify = Text("Идентификация");
inline constexpr Text MenuBlankCheck = OpsTexts::BlankCheckCaption;
inline constexpr Text MenuSettings = Text("&Настройки");
inline constexpr Text MenuPort = Text("Порт");
inline constexpr Text MenuOption = Text("Разное");
inline constexpr Text MenuHelp = Text("&Помощь");
// The edit menu, between «Файл» and «Микросхема»: it works on the memory shown.
inline constexpr Text MenuEdit = Text("П&равка");
inline constexpr Text MenuUndo = Text("&Отменить");
inline constexpr Text MenuRedo = Text("&Повторить");
inline constexpr Text MenuCopy = Text("&Копировать");
inline constexpr Text MenuPaste = Text("&Вставить");
inline constexpr Text MenuFill = Text("&Заполнить…");
inline constexpr Text MenuSelectAll = Text("Выделить в&сё");
inline constexpr Text MenuFind = Text("&Найти…");
inline constexpr Text MenuFindNext = Text("Найти &далее");
inline constexpr Text MenuFindPrevious = Text("Найти &ранее");
inline constexpr Text MenuNextDifference = Text("Следующее о&тличие");
inline constexpr Text MenuPreviousDifference = Text("Предыдущее отл&ичие");
inline constexpr Text MenuGoTo = Text("Перейти к &адресу…");
inline constexpr Text MenuAbout = Text("О про&грамме");
inline constexpr Text MenuContents = Text("Содер&жание");
// The language of the window, under «Настройки». The submenu and the languages are named in
// both or their own language, so that anyone finds their own; «Авто» follows the system.
inline constexpr const char* MenuLanguage = "Язык / Language";
inline constexpr Text MenuLanguageAuto = Text("Авто");
inline constexpr const char* MenuLanguageRussian = "Русский";
inline constexpr const char* MenuLanguageEnglish = "English";

// Configured port that could not be used: %1 the configured one, %2 the one used instead.
inline constexpr Text CannotUsePort = Text("Невозможно использовать порт %1,\r\nзаписанный в "
                                           "файле конфигурации.\r\nБудет использован порт %2.");

// The port in use, in the status bar, and a port whose device went away
inline constexpr Text PortInUse = Text("Порт: %1");
// %1: the port's name, %2: the device it stands for.
inline constexpr Text PortInUseDevice = Text("Порт: %1 (%2)");
inline constexpr Text PortNotOpen = Text("Порт: не открыт");
// %1: the device (or the port's name).
inline constexpr Text PortLost =
    Text("Связь с устройством %1 потеряна: адаптер отключён или неисправен.\r\nПодключите его "
         "снова (порт откроется при следующей команде) или выберите другой порт в меню "
         "«Настройки» → «Порт».");
// The shown memory's checksum in the status bar: over the chip's size, as it would stand in
// the chip (%1: 8 upper-case hex digits). A memory the chip does not have shows a dash.
inline constexpr Text Crc = Text("CRC32: %1");
inline constexpr Text CrcNone = Text("CRC32: —");
// The byte log
inline constexpr Text ByteLogCaption = Text("Журнал обмена");
// %1: the file.
inline constexpr Text ByteLogFailed = Text("Невозможно записать журнал обмена в файл %1.");
inline constexpr const char* ByteLogFileName = "tarnix-trace.log";

// Progress windows
inline constexpr Text ReadFormCaption = Text("Чтение микросхемы");
inline constexpr Text ReadFormLabel = Text("Выполняется чтение");
inline constexpr Text WriteFormCaption = Text("Программирование");
inline constexpr Text WriteFormLabel = Text(" Программирование микросхемы ");
// Both progress windows: the button that stops the transfer, and the time still to go.
inline constexpr Text StopTransfer = Text("Прервать");
// %1: minutes and seconds, m:ss.
inline constexpr Text TimeLeft = Text("Осталось: %1");

// Identification report
inline constexpr Text IdCaption = Text("Идентификация");
inline constexpr Text IdClose = Text("&Закрыть");

// Options
inline constexpr Text OptionCaption = Text("Настройки");
inline constexpr Text OptionEndMessage = Text("Не выводить сообщение при завершении программы");
inline constexpr Text OptionErase = Text("Перед программированием всегда выполнять очистку памяти");
inline constexpr Text OptionReadAfterErase = Text("Выполнять контрольное чтение после очистки");
inline constexpr Text OptionByteLog =
    Text("Записывать обмен с программатором в журнал (tarnix-trace.log)");
inline constexpr Text OptionCancel = Text("Отменить");
inline constexpr Text OptionOk = Text("OK");
inline constexpr Text OptionSave = Text("Сохранить");
// The serial number written into each chip programmed, and the programming log
inline constexpr Text SerialGroup = ProductionTexts::SerialCaption;
inline constexpr Text SerialOn = Text("Записывать серийный номер при программировании");
inline constexpr Text SerialMemory = Text("Память:");
inline constexpr Text SerialAddress = Text("Адрес:");
inline constexpr Text SerialLength = Text("Длина, байт:");
inline constexpr Text SerialFormat = Text("Формат:");
inline constexpr Text SerialNext = Text("Следующий номер:");
inline constexpr Text SerialStep = Text("Шаг:");
// The formats in the order of the list: le, be, bcd, ascii.
inline constexpr Text SerialFormatLe = Text("двоичный, младший байт первым");
inline constexpr Text SerialFormatBe = Text("двоичный, старший байт первым");
inline constexpr Text SerialFormatBcd = Text("двоично-десятичный (BCD)");
inline constexpr Text SerialFormatAscii = Text("десятичные цифры ASCII");
inline constexpr Text SerialNextNotNumber =
    Text("серийный номер: следующий номер должен быть десятичным числом");
inline constexpr Text SerialStepNotNumber =
    Text("серийный номер: шаг должен быть десятичным числом больше нуля");
inline constexpr Text LogGroup = ProductionTexts::LogCaption;
inline constexpr Text LogHint =
    Text("Файл CSV, в который добавляется строка о каждой запрограммированной микросхеме; пусто - "
         "журнал не ведётся.");
inline constexpr Text LogBrowse = Text("Обзор...");
inline constexpr Text LogDialogTitle = Text("Журнал программирования");
inline constexpr Text LogDialogFilter = Text("Файлы CSV *.csv|*.csv|Все файлы *.*|*");

// After no answer: the other serial devices present, one per line in %2, each line ending in
// "\r\n".
inline std::string OtherDevices(const std::string& port, const std::string& devices) {
    return Format(Text("Программатор не отвечает на порту %1. Кроме него есть последовательные "
                       "устройства:\r\n\r\n%2\r\nЕсли программатор подключён к одному из них, "
                       "выберите его в меню «Настройки» → «Порт»."),
                  port, devices);
}

// The command line: tarnix [--demo] [ФАЙЛ]
inline std::string UnknownArgument(const std::string& argument) {
    return Format(Text("неизвестный параметр %1"), argument);
}
inline constexpr Text OneFileOnly = Text("открыть можно только один файл");
inline constexpr Text DemoCaption = Text("Демонстрация");
inline std::string DemoMissing(const std::string& part, const std::string& programDir) {
    return Format(Text("Для демонстрации не найден %1 рядом с программой (%2): он устанавливается "
                       "вместе с ней."),
                  part, programDir);
}
inline constexpr Text DemoNoDevice = Text("он не назвал своё устройство");
inline std::string DemoFailed(const std::string& reason) {
    return Format(Text("Имитатор программатора для демонстрации не запустился: %1."), reason);
}
// The conveyor: chip after chip with the window's settings. Each line is one sentence; %1,
// %2, ... are its values.
inline constexpr Text MenuConveyor = Text("Автоматический режим");
inline constexpr Text HintConveyor =
    Text("Автоматический режим|Программировать микросхему за микросхемой: после каждой вынуть её и "
         "вставить следующую; Esc или эта кнопка останавливают");
inline constexpr Text ConveyorStop = Text("Прервать");
inline constexpr Text ConveyorWaitingFirst = Text("Ждём микросхему: вставьте её в панельку.");
// The tally beside the tool button, a line each.
inline constexpr Text ConveyorPassed = Text("Прошли: %1");
inline constexpr Text ConveyorFailed = Text("Не прошли: %1");
// The last chip, in the status line: its serial number, its result as the log names it, and
// for one that failed what the command would have shown in a box (caption: text).
inline constexpr Text ConveyorChipPassed =
    Text("Микросхема прошла. Выньте её и вставьте следующую.");
inline constexpr Text ConveyorChipPassedSerial =
    Text("Микросхема № %1 прошла. Выньте её и вставьте следующую.");
inline constexpr Text ConveyorChipFailed = Text("Микросхема не прошла (%1). %2");
inline constexpr Text ConveyorChipFailedSerial = Text("Микросхема № %1 не прошла (%2). %3");
inline constexpr Text ConveyorEnded = Text("Автоматический режим остановлен.");

// Exit reminder
inline constexpr Text WarningCaption = Text("Завершение работы");
// Three lines, each as large as fits.
inline constexpr Text Warning = Text("НЕ ЗАБУДЬТЕ\nУДАЛИТЬ МИКРОСХЕМУ\nИЗ ПРОГРАММАТОРА!");
inline constexpr Text WarningOk = Text("OK");

// About: the caption, and the lines drawn on its picture (%1: the version).
inline constexpr Text AboutCaption = Text("О программе");
inline constexpr Text AboutTitle = Text("Программатор AT89C51/52/55");
inline constexpr Text AboutVersion = Text("Версия %1");

// Help
inline constexpr Text HelpContents = Text("Содержание");
inline constexpr Text HelpBack = Text("Назад");

// The edit menu's notes in the status bar.
// The selection: first and last address, the count of bytes, their CRC-32 and 16-bit sum.
inline constexpr Text SelectionInfo = Text("%1–%2, длина %3, CRC32 %4, сумма %5");
// Bytes marked by the last compare (or verify) in the memory shown.
inline constexpr Text DifferencesInfo = Text("Отличий: %1");
inline constexpr Text DifferenceAt = Text("Отличие %1 из %2");
inline constexpr Text NoDifferences = Text("Отличий нет");
// Find went round the end of the memory (or its start, searching backward).
inline constexpr Text WrappedToStart = Text("Поиск продолжен с начала");
inline constexpr Text WrappedToEnd = Text("Поиск продолжен с конца");
inline constexpr Text NotFound = Text("не найдено");
inline constexpr Text ReplacedCount = Text("Заменено: %1");
inline constexpr Text Copied = Text("Скопировано в буфер обмена, байт: %1");
inline constexpr Text Pasted = Text("Вставлено с адреса %1, байт: %2");
// A paste refused: nothing changed.
inline constexpr Text PasteCaption = Text("Вставка");
// %1 bytes, from address %2, the memory's last address %3.
inline constexpr Text PasteTooLong =
    Text("Вставка не выполнена: %1 байт от адреса %2 не помещаются в память микросхемы, она "
         "кончается адресом %3. Ничего не изменено.");
// %1: the first word that is not hex pairs.
inline constexpr Text PasteNotHex =
    Text("Вставка не выполнена: в буфере обмена не шестнадцатеричные байты («%1»). Нужны пары цифр "
         "0–9 и A–F через пробел, например «02 00 30». Ничего не изменено.");
inline constexpr Text PasteEmpty =
    Text("Вставка не выполнена: в буфере обмена нет байтов. Ничего не изменено.");

} // namespace AppTexts
