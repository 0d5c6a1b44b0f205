#pragma once

#include "ops/ProductionError.h"
#include "platform/TextFormat.h"

#include <cstdint>
#include <string>

// Texts of the production aids: serial numbers, their counter file, the programming log, the
// conveyor. Every message is one sentence; %1, %2, ... are its values (FormatText).
namespace ProductionTexts {

// The options' group titles, and the captions of the messages about them.
inline constexpr const char* SerialCaption = "Серийный номер";
inline constexpr const char* LogCaption = "Журнал программирования";
inline constexpr const char* FileCaption = "Файл";

// A status line: the number went into the image about to be programmed.
inline constexpr const char* SerialPut = "Серийный номер: %1";

// ProductionError, one pattern per kind.
inline constexpr const char* SerialShape =
    "серийный номер: нужно ПАМЯТЬ:АДРЕС:ДЛИНА[:ФОРМАТ], например eeprom:0x10:2:le";
inline constexpr const char* SerialUnknownMemory =
    "серийный номер: неизвестная память «%1»; нужно flash или eeprom";
inline constexpr const char* SerialBadAddress =
    "серийный номер: неверный адрес «%1»; нужно десятичное число или шестнадцатеричное с 0x";
inline constexpr const char* SerialBadLength =
    "серийный номер: неверная длина «%1»; нужно число байт от 1 до 8";
inline constexpr const char* SerialUnknownFormat =
    "серийный номер: неизвестный формат «%1»; нужно le, be, bcd или ascii";
inline constexpr const char* SerialStepZero = "серийный номер: шаг должен быть больше нуля";
inline constexpr const char* SerialDoesNotFit =
    "серийный номер %1 не помещается в %2 байт в формате %3";
inline constexpr const char* SerialOutsideMemory =
    "серийный номер: байты %1–%2 выходят за память микросхемы (%3 байт)";
inline constexpr const char* SerialNotProgrammed =
    "Серийный номер записывается в %1, а она сейчас не программируется.\r\nОткройте её вкладку "
    "или отметьте «Программировать FLASH и EEPROM».";
inline constexpr const char* CounterExhausted =
    "серийные номера кончились: следующий номер больше наибольшего возможного";
inline constexpr const char* LogOpenFailed = "не удалось открыть журнал программирования %1: %2";
inline constexpr const char* LogWriteFailed =
    "не удалось записать в журнал программирования %1: %2";
inline constexpr const char* CrcDiffers =
    "CRC-32 файла не тот, что указан в --expect-crc: %1: %2, ожидался %3";

// The words of a production error, with its values in them.
inline std::string ErrorText(const ProductionError& error) {
    using Kind = ProductionError::Kind;
    const char* pattern = "%1";
    switch (error.kind) {
    case Kind::SerialShape:
        pattern = SerialShape;
        break;
    case Kind::SerialUnknownMemory:
        pattern = SerialUnknownMemory;
        break;
    case Kind::SerialBadAddress:
        pattern = SerialBadAddress;
        break;
    case Kind::SerialBadLength:
        pattern = SerialBadLength;
        break;
    case Kind::SerialUnknownFormat:
        pattern = SerialUnknownFormat;
        break;
    case Kind::SerialStepZero:
        pattern = SerialStepZero;
        break;
    case Kind::SerialDoesNotFit:
        pattern = SerialDoesNotFit;
        break;
    case Kind::SerialOutsideMemory:
        pattern = SerialOutsideMemory;
        break;
    case Kind::SerialNotProgrammed:
        pattern = SerialNotProgrammed;
        break;
    case Kind::SerialsExhausted:
        pattern = CounterExhausted;
        break;
    case Kind::CounterFailed:
        break;
    case Kind::LogOpenFailed:
        pattern = LogOpenFailed;
        break;
    case Kind::LogWriteFailed:
        pattern = LogWriteFailed;
        break;
    case Kind::CrcDiffers:
        pattern = CrcDiffers;
        break;
    }
    const auto value = [&error](std::size_t i) -> std::string_view {
        return i < error.values.size() ? std::string_view(error.values[i]) : std::string_view();
    };
    return FormatText(pattern, {value(0), value(1), value(2)});
}

// The caption of a message about it: what it concerns.
inline const char* ErrorCaption(const ProductionError& error) {
    using Kind = ProductionError::Kind;
    switch (error.kind) {
    case Kind::LogOpenFailed:
    case Kind::LogWriteFailed:
        return LogCaption;
    case Kind::CrcDiffers:
        return FileCaption;
    default:
        return SerialCaption;
    }
}

// The serial counter file's own messages (SerialCounter).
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

} // namespace ProductionTexts
