#pragma once

#include "chip/MemoryText.h"
#include "files/FileResult.h"
#include "platform/TextFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Texts the file commands show to the user.
namespace FileTexts {

inline constexpr const char* OpenCaption = "Открытие файла";
inline constexpr const char* HexFormatError = "Ошибка в формате Hex - файла!";
inline constexpr const char* EepFormatError = "Ошибка в формате EEP - файла!";
inline constexpr const char* SrecFormatError = "Ошибка в формате S-record - файла!";
inline constexpr const char* OpenByNameError = "Ошибка при открытии файла "; // + file name
// File dialog filters: description and pattern pairs.
inline constexpr const char* FilterBinHex = "Двоичные файлы *.bin|*.bin|HEX - файлы *.hex|*.hex";
inline constexpr const char* FilterEep = "|Файлы EEPROM *.eep|*.eep";
inline constexpr const char* FilterSrec =
    "|Motorola S-record (*.s19;*.srec;*.mot)|*.s19;*.srec;*.mot";
#ifdef _WIN32
inline constexpr const char* FilterAll = "|Все файлы *.*|*.*";
#else
// Names without a dot are files too.
inline constexpr const char* FilterAll = "|Все файлы *.*|*";
#endif

// An image that held no data loads as the blank buffer; the status bar says so.
inline std::string NoData(const std::string& fileName) {
    return FormatText("В файле %1 нет данных: буфер заполнен байтами FFh.", {fileName});
}

// A file named at the start whose name tells no format the shown memory takes.
inline std::string FormatNotByName(const std::string& fileName) {
    return FormatText("По имени файла %1 не понять его формат.\r\nОткройте его командой «Файл» → "
                      "«Открыть» и выберите тип файла.",
                      {fileName});
}

inline constexpr const char* SaveCaption = "Сохранение файла";
// + file name + "\r\n" + the system's reason
inline constexpr const char* CannotRead = "Не удалось прочитать файл ";
inline constexpr const char* CannotWrite = "Не удалось записать файл ";

// The name says EEP, the Flash is shown.
inline constexpr const char* EepNotForFlash =
    "Файл EEP содержит данные EEPROM.\r\nОткройте его на вкладке EEPROM.";
inline constexpr const char* FlashNotAsEep =
    "В формате EEP сохраняется только EEPROM.\r\nДля FLASH выберите имя *.bin или *.hex.";

// "FLASH" or "EEPROM", as the messages name the memories.
inline const char* MemoryName(bool eeprom) {
    return ::MemoryName(eeprom ? mkEeprom : mkFlash);
}

// A file larger than the chip's memory was loaded.
inline std::string LargerThanChip(bool eeprom, const std::string& chip, uint64_t extent,
                                  int32_t chipSize, std::size_t bufferSize) {
    const std::string size = std::to_string(chipSize);
    std::string text = "Данные файла занимают " + std::to_string(extent) + " байт, а память " +
                       MemoryName(eeprom) + " микросхемы " + chip + " - " + size + " байт.\r\n";
    if (extent > bufferSize) {
        text += "Загружены первые " + std::to_string(bufferSize) + " байт, но в микросхему";
    } else {
        text += "Данные загружены полностью, но в микросхему";
    }
    return text + " будут записаны только первые " + size + " байт.";
}

// Save would write fewer bytes than the file gave at its load. Yes writes them all.
inline std::string SaveWouldShrink(const std::string& fileName, int32_t loaded, int32_t chipSize) {
    return "В файле " + fileName + " было " + std::to_string(loaded) +
           " байт образа, а в памяти FLASH микросхемы - " + std::to_string(chipSize) +
           " байт.\r\nСохранить все " + std::to_string(loaded) +
           " байт?\r\n(\"Нет\" - файл не сохраняется.)";
}

inline const char* FormatFaultText(FormatFault fault) {
    switch (fault) {
    case FormatFault::BadChecksum:
        return "неверная контрольная сумма";
    case FormatFault::CutShort:
        return "запись оборвана";
    case FormatFault::NotHexDigit:
        return "не шестнадцатеричная цифра";
    case FormatFault::UnknownType:
        return "неизвестный тип записи";
    case FormatFault::BadLength:
        return "неверная длина записи";
    case FormatFault::AddressBeyond:
        return "адрес за пределами памяти";
    case FormatFault::NoSeparator:
        return "нет \":\" после адреса";
    case FormatFault::BadCount:
        return "число записей не совпадает";
    case FormatFault::None:
        break;
    }
    return "";
}

// "строка 3: неверная контрольная сумма"; empty when the reader named no line.
inline std::string FormatErrorDetail(const FormatProblem& problem) {
    if (problem.line == 0 || problem.fault == FormatFault::None)
        return {};
    return "строка " + std::to_string(problem.line) + ": " + FormatFaultText(problem.fault);
}

inline std::string OpenByNameFailed(const std::string& fileName) {
    return OpenByNameError + fileName;
}

inline std::string IoFailed(const char* what, const std::string& fileName,
                            const std::string& reason) {
    return what + fileName + "\r\n" + reason;
}

} // namespace FileTexts
