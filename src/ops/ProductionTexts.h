#pragma once

#include "platform/TextFormat.h"

#include <cstdint>
#include <string>

// Texts of the production aids: serial numbers, their counter file, the programming log.
namespace ProductionTexts {

// The options' group titles, and the captions of the messages about them.
inline constexpr const char* SerialCaption = "Серийный номер";
inline constexpr const char* LogCaption = "Журнал программирования";
inline constexpr const char* SerialStepZero = "серийный номер: шаг должен быть больше нуля";
// + "FLASH" or "EEPROM" + the tail
inline constexpr const char* SerialMemoryNotProgrammed = "Серийный номер записывается в ";
inline constexpr const char* SerialMemoryNotProgrammedTail =
    ", а она сейчас не программируется.\r\nОткройте её вкладку или отметьте «Программировать "
    "FLASH и EEPROM».";

// Serial number place, "MEM:ADDR:LEN[:FORMAT]"
inline constexpr const char* SerialShape =
    "серийный номер: нужно ПАМЯТЬ:АДРЕС:ДЛИНА[:ФОРМАТ], например eeprom:0x10:2:le";
inline std::string SerialUnknownMemory(const std::string& text) {
    return "серийный номер: неизвестная память «" + text + "»; нужно flash или eeprom";
}
inline std::string SerialBadAddress(const std::string& text) {
    return "серийный номер: неверный адрес «" + text +
           "»; нужно десятичное число или шестнадцатеричное с 0x";
}
inline std::string SerialBadLength(const std::string& text) {
    return "серийный номер: неверная длина «" + text + "»; нужно число байт от 1 до 8";
}
inline std::string SerialUnknownFormat(const std::string& text) {
    return "серийный номер: неизвестный формат «" + text + "»; нужно le, be, bcd или ascii";
}
inline std::string SerialDoesNotFit(uint64_t number, int length, const std::string& format) {
    return "серийный номер " + std::to_string(number) + " не помещается в " +
           std::to_string(length) + " байт в формате " + format;
}
inline std::string SerialOutsideMemory(int address, int length, int memorySize) {
    const int64_t last = int64_t{address} + length - 1; // a place at the top must not overflow
    return "серийный номер: байты " + std::to_string(address) + "–" + std::to_string(last) +
           " выходят за память микросхемы (" + std::to_string(memorySize) + " байт)";
}

// Serial counter file
inline std::string CounterBadContent(const std::string& path) {
    return "файл счётчика серийных номеров " + path +
           " не содержит десятичного числа; исправьте или удалите его";
}
inline std::string CounterReadFailed(const std::string& path, const std::string& reason) {
    return "не удалось прочитать файл счётчика серийных номеров " + path + ": " + reason;
}
inline std::string CounterWriteFailed(const std::string& path, const std::string& reason) {
    return "не удалось записать файл счётчика серийных номеров " + path + ": " + reason;
}
inline std::string CounterLinkDangling(const std::string& path, const std::string& target) {
    return FormatText("файл счётчика серийных номеров %1 — ссылка на %2, а его нет; подключите "
                      "диск с ним или исправьте ссылку: новый счётчик начал бы номера заново",
                      {path, target});
}
inline std::string CounterNoFolder(const std::string& path, const std::string& folder) {
    return FormatText("файл счётчика серийных номеров %1 не создать: нет папки %2", {path, folder});
}
inline std::string CounterLockFailed(const std::string& path, const std::string& lockFile,
                                     const std::string& reason) {
    return FormatText("не удалось занять счётчик серийных номеров %1 через файл %2: %3",
                      {path, lockFile, reason});
}
inline std::string CounterVanished(const std::string& path) {
    return FormatText("файл счётчика серийных номеров %1 пропал во время работы; номера не выданы",
                      {path});
}
inline constexpr const char* CounterExhausted =
    "серийные номера кончились: следующий номер больше наибольшего возможного";

// Programming log
inline std::string LogOpenFailed(const std::string& path, const std::string& reason) {
    return "не удалось открыть журнал программирования " + path + ": " + reason;
}
inline std::string LogWriteFailed(const std::string& path, const std::string& reason) {
    return "не удалось записать в журнал программирования " + path + ": " + reason;
}

} // namespace ProductionTexts
