/*
 * Holds the Russian wording for serial numbers, the programming log and the CRC check, and turns
 * failures into it. A step that refuses to go on returns a ProductionError, a kind with its values
 * as strings; ErrorText() puts the values into that kind's pattern and ErrorCaption() picks the
 * title. The serial counter works with finished strings instead, built by the Counter functions at
 * the end. Values and placeholders are linked by position alone, so reordering either side garbles
 * a message without a compile error. Nothing here keeps state.
 */
#pragma once

#include "i18n/Format.h"
#include "i18n/PluralText.h"
#include "i18n/Text.h"
#include "ops/ProductionError.h"

#include <cstdint>
#include <string>

// Texts of the production aids: serial numbers, their counter file, the programming log, the
// conveyor. Every message is one sentence; %1, %2, ... are its values (Format).
namespace ProductionTexts {

// The options' group titles, and the captions of the messages about them.
inline constexpr Text SerialCaption = Text("Серийный номер");
inline constexpr Text LogCaption = Text("Журнал программирования");
inline constexpr Text FileCaption = Text("Файл");
// SerialCounter::open() returns this before it touches the file; numberAfter() later divides by
// the step, so zero must not get past it.
inline constexpr Text CounterStepZero = Text("шаг серийных номеров должен быть не меньше 1");

// A status line: the number went into the image about to be programmed.
inline constexpr Text SerialPut = Text("Серийный номер: %1");

// ProductionError, one pattern per kind.
inline constexpr Text SerialShape =
    Text("серийный номер: нужно ПАМЯТЬ:АДРЕС:ДЛИНА[:ФОРМАТ], например eeprom:0x10:2:le");
inline constexpr Text SerialUnknownMemory =
    Text("серийный номер: неизвестная память «%1»; нужно flash или eeprom");
inline constexpr Text SerialBadAddress =
    Text("серийный номер: неверный адрес «%1»; нужно десятичное число или шестнадцатеричное с 0x");
inline constexpr Text SerialBadLength =
    Text("серийный номер: неверная длина «%1»; нужно число байт от 1 до 8");
inline constexpr Text SerialUnknownFormat =
    Text("серийный номер: неизвестный формат «%1»; нужно le, be, bcd или ascii");
inline constexpr Text SerialStepZero = Text("серийный номер: шаг должен быть больше нуля");
// %2 the length in bytes: the noun follows it
inline constexpr PluralText SerialDoesNotFit =
    PluralText("серийный номер %1 не помещается в %2 байт в формате %3",
               "серийный номер %1 не помещается в %2 байт в формате %3");
// The second value is the last byte, inclusive: address 126 with length 4 gives 126–129, which
// does not fit a memory of 128 bytes.
inline constexpr Text SerialOutsideMemory =
    Text("серийный номер: байты %1–%2 выходят за память микросхемы (%3 байт)");
inline constexpr Text SerialNotProgrammed =
    Text("Серийный номер записывается в %1, а она сейчас не программируется.\r\nОткройте её "
         "вкладку или отметьте «Программировать FLASH и EEPROM».");
// SerialCounter::take() also returns this text directly. The number after the batch must itself
// fit 64 bits to be stored, so 18446744073709551615 can be stored but is not handed out.
inline constexpr Text CounterExhausted =
    Text("серийные номера кончились: следующий номер больше наибольшего возможного");
inline constexpr Text LogOpenFailed = Text("не удалось открыть журнал программирования %1: %2");
inline constexpr Text LogWriteFailed = Text("не удалось записать в журнал программирования %1: %2");
// Values in the order runSteps() gives them: the file, the CRC-32 computed over the chip's size,
// the one expected.
inline constexpr Text CrcDiffers =
    Text("CRC-32 файла не тот, что указан в --expect-crc: %1: %2, ожидался %3");

// The words of a production error, with its values in them.
inline std::string ErrorText(const ProductionError& error) {
    using Kind = ProductionError::Kind;
    // A value the error does not carry reads as empty instead of indexing past the end. The views
    // point into the error's own strings.
    const auto value = [&error](std::size_t i) -> std::string_view {
        return i < error.values.size() ? std::string_view(error.values[i]) : std::string_view();
    };
    // Three values are passed whatever the pattern uses, so a pattern with a %4 would need this
    // lambda extended.
    const auto text = [&](std::string_view pattern) {
        return Format(pattern, value(0), value(1), value(2));
    };
    switch (error.kind) {
    case Kind::SerialShape:
        return text(SerialShape.c_str());
    case Kind::SerialUnknownMemory:
        return text(SerialUnknownMemory.c_str());
    case Kind::SerialBadAddress:
        return text(SerialBadAddress.c_str());
    case Kind::SerialBadLength:
        return text(SerialBadLength.c_str());
    case Kind::SerialUnknownFormat:
        return text(SerialUnknownFormat.c_str());
    case Kind::SerialStepZero:
        return text(SerialStepZero.c_str());
    case Kind::SerialDoesNotFit: {
        // Read digit by digit, skipping other characters: "12" gives 1, then 12; an empty value
        // leaves 0.
        unsigned long long length = 0; // the byte count picks the form of the noun
        for (const char c : value(1))
            length = c >= '0' && c <= '9' ? length * 10 + static_cast<unsigned>(c - '0') : length;
        return text(SerialDoesNotFit(length));
    }
    case Kind::SerialOutsideMemory:
        return text(SerialOutsideMemory.c_str());
    case Kind::SerialNotProgrammed:
        return text(SerialNotProgrammed.c_str());
    case Kind::SerialsExhausted:
        return text(CounterExhausted.c_str());
    case Kind::CounterFailed:
        // Already a whole message, so it bypasses Format and a percent sign in a path stays as it
        // is.
        return std::string(value(0));
    case Kind::LogOpenFailed:
        return text(LogOpenFailed.c_str());
    case Kind::LogWriteFailed:
        return text(LogWriteFailed.c_str());
    case Kind::CrcDiffers:
        return text(CrcDiffers.c_str());
    }
    // Reached only by a kind without a case above; its first value is shown bare.
    return std::string(value(0));
}

// The caption of a message about it: what it concerns.
inline Text ErrorCaption(const ProductionError& error) {
    using Kind = ProductionError::Kind;
    switch (error.kind) {
    case Kind::LogOpenFailed:
    case Kind::LogWriteFailed:
        return LogCaption;
    case Kind::CrcDiffers:
        return FileCaption;
    // Covers the counter's failures too; a new kind that is not about serial numbers needs its own
    // case, or it gets this caption.
    default:
        return SerialCaption;
    }
}

// The serial counter file's own messages (SerialCounter).
inline std::string CounterBadContent(const std::string& path) {
    // ParseCounterText() rejects a blank file, a sign, trailing letters and numbers over 64 bits,
    // while spaces and line ends around the digits are accepted.
    return Format(Text("файл счётчика серийных номеров %1 не содержит десятичного числа; "
                       "исправьте или удалите его"),
                  path);
}
inline std::string CounterReadFailed(const std::string& path, const std::string& reason) {
    return Format(Text("не удалось прочитать файл счётчика серийных номеров %1: %2"), path, reason);
}
inline std::string CounterWriteFailed(const std::string& path, const std::string& reason) {
    // Also used when syncing the folder fails after the file was replaced: the new number is then
    // already stored, and the batch is skipped rather than issued.
    return Format(Text("не удалось записать файл счётчика серийных номеров %1: %2"), path, reason);
}
inline std::string CounterLinkDangling(const std::string& path, const std::string& target) {
    return Format(Text("файл счётчика серийных номеров %1 — ссылка на %2, а его нет; подключите "
                       "диск с ним или исправьте ссылку: новый счётчик начал бы номера заново"),
                  path, target);
}
inline std::string CounterNoFolder(const std::string& path, const std::string& folder) {
    // The folder is taken from the absolute path, so a bare file name is checked against the
    // current directory.
    return Format(Text("файл счётчика серийных номеров %1 не создать: нет папки %2"), path, folder);
}
inline std::string CounterLockFailed(const std::string& path, const std::string& lockFile,
                                     const std::string& reason) {
    // The lock file's name comes from the file the links lead to, so it may lie in another folder
    // than the path shown first.
    return Format(Text("не удалось занять счётчик серийных номеров %1 через файл %2: %3"), path,
                  lockFile, reason);
}
inline std::string CounterVanished(const std::string& path) {
    // Only for a file seen earlier, at opening or after a write; one that never existed just
    // starts from the initial number.
    return Format(
        Text("файл счётчика серийных номеров %1 пропал во время работы; номера не выданы"), path);
}

} // namespace ProductionTexts
