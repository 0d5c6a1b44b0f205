#pragma once

#include "chip/MemoryText.h"
#include "files/FileResult.h"
#include "i18n/Format.h"
#include "i18n/Text.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Texts the file commands show to the user.
namespace FileTexts {

inline constexpr Text OpenCaption = Text("Открытие файла");
inline constexpr Text HexFormatError = Text("Ошибка в формате Hex - файла!");
inline constexpr Text EepFormatError = Text("Ошибка в формате EEP - файла!");
inline constexpr Text SrecFormatError = Text("Ошибка в формате S-record - файла!");
// %1 the file's name
inline constexpr Text OpenByNameError = Text("Ошибка при открытии файла %1");
// File dialog filters: description and pattern pairs.
inline constexpr Text FilterBinHex = Text("Двоичные файлы *.bin|*.bin|HEX - файлы *.hex|*.hex");
inline constexpr Text FilterEep = Text("|Файлы EEPROM *.eep|*.eep");
inline constexpr Text FilterSrec =
    Text("|Motorola S-record (*.s19;*.srec;*.mot)|*.s19;*.srec;*.mot");
#ifdef _WIN32
inline constexpr Text FilterAll = Text("|Все файлы *.*|*.*");
#else
// Names without a dot are files too.
inline constexpr Text FilterAll = Text("|Все файлы *.*|*");
#endif

// An image that held no data loads as the blank buffer; the status bar says so.
inline std::string NoData(const std::string& fileName) {
    return Format(Text("В файле %1 нет данных: буфер заполнен байтами FFh."), fileName);
}

// A file named at the start whose name tells no format the shown memory takes.
inline std::string FormatNotByName(const std::string& fileName) {
    return Format(Text("По имени файла %1 не понять его формат.\r\nОткройте его командой «Файл» → "
                       "«Открыть» и выберите тип файла."),
                  fileName);
}

inline constexpr Text SaveCaption = Text("Сохранение файла");
// %1 the file's name, %2 the system's reason
inline constexpr Text CannotRead = Text("Не удалось прочитать файл %1\r\n%2");
inline constexpr Text CannotWrite = Text("Не удалось записать файл %1\r\n%2");

// The name says EEP, the Flash is shown.
inline constexpr Text EepNotForFlash =
    Text("Файл EEP содержит данные EEPROM.\r\nОткройте его на вкладке EEPROM.");
inline constexpr Text FlashNotAsEep =
    Text("В формате EEP сохраняется только EEPROM.\r\nДля FLASH выберите имя *.bin или *.hex.");

// "FLASH" or "EEPROM", as the messages name the memories.
inline const char* MemoryName(bool eeprom) {
    return ::MemoryName(eeprom ? mkEeprom : mkFlash);
}

// A file larger than the chip's memory was loaded: it takes `extent` bytes, more than the
// chip's `chipSize`.
inline std::string LargerThanChip(bool eeprom, const std::string& chip, uint64_t extent,
                                  int32_t chipSize, std::size_t bufferSize) {
    if (extent > bufferSize) {
        return Format(Text("Данные файла занимают %1 байт, а память %2 микросхемы %3 - %4 байт."
                           "\r\nЗагружены первые %5 байт, но в микросхему будут записаны только "
                           "первые %4 байт."),
                      extent, MemoryName(eeprom), chip, chipSize, bufferSize);
    }
    return Format(Text("Данные файла занимают %1 байт, а память %2 микросхемы %3 - %4 байт.\r\n"
                       "Данные загружены полностью, но в микросхему будут записаны только первые "
                       "%4 байт."),
                  extent, MemoryName(eeprom), chip, chipSize);
}

// Save would write fewer bytes than the file gave at its load (`loaded`, more than the chip's
// `chipSize`). Yes writes them all.
inline std::string SaveWouldShrink(const std::string& fileName, int32_t loaded, int32_t chipSize) {
    return Format(Text("В файле %1 было %2 байт образа, а в памяти FLASH микросхемы - %3 байт.\r\n"
                       "Сохранить все %2 байт?\r\n(\"Нет\" - файл не сохраняется.)"),
                  fileName, loaded, chipSize);
}

inline std::string FormatFaultText(FormatFault fault) {
    switch (fault) {
    case FormatFault::BadChecksum:
        return Text("неверная контрольная сумма");
    case FormatFault::CutShort:
        return Text("запись оборвана");
    case FormatFault::NotHexDigit:
        return Text("не шестнадцатеричная цифра");
    case FormatFault::UnknownType:
        return Text("неизвестный тип записи");
    case FormatFault::BadLength:
        return Text("неверная длина записи");
    case FormatFault::AddressBeyond:
        return Text("адрес за пределами памяти");
    case FormatFault::NoSeparator:
        return Text("нет \":\" после адреса");
    case FormatFault::BadCount:
        return Text("число записей не совпадает");
    case FormatFault::None:
        break;
    }
    return "";
}

// "строка 3: неверная контрольная сумма"; empty when the reader named no line.
inline std::string FormatErrorDetail(const FormatProblem& problem) {
    if (problem.line == 0 || problem.fault == FormatFault::None)
        return {};
    return Format(Text("строка %1: %2"), problem.line, FormatFaultText(problem.fault));
}

inline std::string OpenByNameFailed(const std::string& fileName) {
    return Format(OpenByNameError, fileName);
}

// `what` is CannotRead or CannotWrite.
inline std::string IoFailed(const Text& what, const std::string& fileName,
                            const std::string& reason) {
    return Format(what, fileName, reason);
}

} // namespace FileTexts
