#pragma once

#include "i18n/Format.h"
#include "i18n/PluralText.h"
#include "i18n/Text.h"

#include <cstdint>
#include <string>

// Texts of the production aids: serial numbers, their counter file, the programming log.
namespace ProductionTexts {

// The options' group titles, and the captions of the messages about them.
inline constexpr Text SerialCaption = Text("Серийный номер");
inline constexpr Text LogCaption = Text("Журнал программирования");
inline constexpr Text SerialStepZero = Text("серийный номер: шаг должен быть больше нуля");
inline constexpr Text CounterStepZero = Text("шаг серийных номеров должен быть не меньше 1");
// %1 "FLASH" or "EEPROM"
inline constexpr Text SerialMemoryNotProgrammed =
    Text("Серийный номер записывается в %1, а она сейчас не программируется.\r\nОткройте её "
         "вкладку или отметьте «Программировать FLASH и EEPROM».");

// Serial number place, "MEM:ADDR:LEN[:FORMAT]"
inline constexpr Text SerialShape =
    Text("серийный номер: нужно ПАМЯТЬ:АДРЕС:ДЛИНА[:ФОРМАТ], например eeprom:0x10:2:le");
inline std::string SerialUnknownMemory(const std::string& text) {
    return Format(Text("серийный номер: неизвестная память «%1»; нужно flash или eeprom"), text);
}
inline std::string SerialBadAddress(const std::string& text) {
    return Format(Text("серийный номер: неверный адрес «%1»; нужно десятичное число или "
                       "шестнадцатеричное с 0x"),
                  text);
}
inline std::string SerialBadLength(const std::string& text) {
    return Format(Text("серийный номер: неверная длина «%1»; нужно число байт от 1 до 8"), text);
}
inline std::string SerialUnknownFormat(const std::string& text) {
    return Format(Text("серийный номер: неизвестный формат «%1»; нужно le, be, bcd или ascii"),
                  text);
}
inline std::string SerialDoesNotFit(uint64_t number, int length, const std::string& format) {
    return Format(PluralText("серийный номер %1 не помещается в %2 байт в формате %3",
                             "серийный номер %1 не помещается в %2 байт в формате %3")(length),
                  number, length, format);
}
inline std::string SerialOutsideMemory(int address, int length, int memorySize) {
    const int64_t last = int64_t{address} + length - 1; // a place at the top must not overflow
    return Format(Text("серийный номер: байты %1–%2 выходят за память микросхемы (%3 байт)"),
                  address, last, memorySize);
}

// Serial counter file
inline std::string CounterBadContent(const std::string& path) {
    return Format(Text("файл счётчика серийных номеров %1 не содержит десятичного числа; "
                       "исправьте или удалите его"),
                  path);
}
inline std::string CounterReadFailed(const std::string& path, const std::string& reason) {
    return Format(Text("не удалось прочитать файл счётчика серийных номеров %1: %2"), path, reason);
}
inline std::string CounterWriteFailed(const std::string& path, const std::string& reason) {
    return Format(Text("не удалось записать файл счётчика серийных номеров %1: %2"), path, reason);
}
inline std::string CounterLinkDangling(const std::string& path, const std::string& target) {
    return Format(Text("файл счётчика серийных номеров %1 — ссылка на %2, а его нет; подключите "
                       "диск с ним или исправьте ссылку: новый счётчик начал бы номера заново"),
                  path, target);
}
inline std::string CounterNoFolder(const std::string& path, const std::string& folder) {
    return Format(Text("файл счётчика серийных номеров %1 не создать: нет папки %2"), path, folder);
}
inline std::string CounterLockFailed(const std::string& path, const std::string& lockFile,
                                     const std::string& reason) {
    return Format(Text("не удалось занять счётчик серийных номеров %1 через файл %2: %3"), path,
                  lockFile, reason);
}
inline std::string CounterVanished(const std::string& path) {
    return Format(
        Text("файл счётчика серийных номеров %1 пропал во время работы; номера не выданы"), path);
}
inline constexpr Text CounterExhausted =
    Text("серийные номера кончились: следующий номер больше наибольшего возможного");

// Programming log
inline std::string LogOpenFailed(const std::string& path, const std::string& reason) {
    return Format(Text("не удалось открыть журнал программирования %1: %2"), path, reason);
}
inline std::string LogWriteFailed(const std::string& path, const std::string& reason) {
    return Format(Text("не удалось записать в журнал программирования %1: %2"), path, reason);
}

} // namespace ProductionTexts
