#pragma once

#include "chip/MemoryText.h"

#include <cstdint>
#include <string>

// Texts the chip commands and their progress windows show to the user.
namespace OpsTexts {

// Read, compare, identify
inline constexpr const char* CannotReadId =
    "Невозможно прочитать байты идентификации.\r\nПродолжить с текущими установками ?";
inline constexpr const char* ReadSignatureCaption = "Чтение сигнатурных байт";
inline constexpr const char* ReadSignatureError = "Ошибка при чтении сигнатурных байт!";
inline constexpr const char* ReadEepromError = "Ошибка при чтении EEPROM !\r\nАдрес "; // + address
inline constexpr const char* ReadEepromCaption = "Чтение EEPROM";
inline constexpr const char* ReadChipError = "Ошибка при чтении микросхемы!";
inline constexpr const char* ReadChipCaptionPrefix = "Чтение "; // + chip name

// Program and erase
inline constexpr const char* MessageCaption = "Сообщение";
inline constexpr const char* ProgramEepromError =
    "Ошибка при программировании EEPROM !\r\nАдрес "; // + address
inline constexpr const char* ProgramEepromCaption = "Программирование EEPROM";
inline constexpr const char* ProgramFlashError =
    "Ошибка при программировании FLASH !\r\nАдрес "; // + address
inline constexpr const char* ProgramFlashCaption = "Программирование FLASH";
inline constexpr const char* ProgramChipCaption = "Программирование микросхемы";
// The device refused the chip type: nothing was programmed.
inline constexpr const char* SetChipTypeError =
    "Ошибка при установке типа микросхемы !\r\nМикросхема не запрограммирована.";
// An image to be programmed holds data beyond the chip's memory: one line per memory, then
// the question.
inline std::string ImageLargerThanChip(bool eeprom, int32_t extent, const std::string& chip,
                                       int32_t size) {
    return std::string("Образ ") + MemoryName(eeprom ? mkEeprom : mkFlash) + " занимает " +
           std::to_string(extent) + " байт, а память микросхемы " + chip + " - " +
           std::to_string(size) + " байт.\r\n";
}
inline constexpr const char* ProgramWhatFits =
    "Будет записано только то, что помещается в микросхему. Продолжить?";
inline constexpr const char* EraseConfirm =
    "Внимание !\r\nПри очистке микросхемы все находящиеся\r\nв ней данные будут потеряны.\r\n"
    "Вы уверены, что хотите выполнить очистку?";
inline constexpr const char* EraseConfirmCaption = "Подтверждение";
inline constexpr const char* EraseError = "Ошибка при очистке микросхемы";

// Verification after programming; the memory's name ("FLASH", "EEPROM") follows the prefixes.
inline constexpr const char* VerifyCaptionPrefix = "Проверка ";
inline constexpr const char* VerifyPassedPrefix = "Проверка пройдена: ";
inline constexpr const char* VerifyPassedBytes = ", байт: ";              // + count
inline constexpr const char* VerifyFailedPrefix = "Ошибка при проверке "; // + memory + " !"
inline constexpr const char* VerifyDiffering = "Несовпадающих байт: ";    // + count
inline constexpr const char* VerifyFirstAddress = "Первый адрес: ";       // + hex address
inline constexpr const char* VerifyReadError = "Ошибка при чтении микросхемы!";
inline constexpr const char* VerifyStopped = "Проверка прервана: "; // + memory

// A read or programming run the user stopped
inline constexpr const char* ReadStopped = "Чтение прервано.";
inline constexpr const char* ProgramStopped = "Программирование прервано.";
inline constexpr const char* NoFuseBits = "У микросхемы нет битов конфигурации: "; // + chip
inline constexpr const char* StoppedAtAddress = "Остановлено на адресе ";          // + hex + "h."
inline constexpr const char* ReadStoppedImage =
    "Прочитана только часть памяти: данные после этого адреса в буфере прежние.";
inline constexpr const char* ProgramStoppedChip =
    "Микросхема запрограммирована не полностью: с этого адреса данные не записаны.";

// Lock and fuse bits
inline constexpr const char* ConfigBitsError = "Ошибка при программировании битов конфигурации !";
inline constexpr const char* ConfigBitsCaption = "Программирование битов кофигурации";
inline constexpr const char* LockBitsError = "Ошибка при программировании битов защиты !";
inline constexpr const char* LockBitsCaption = "Программирование битов защиты";
inline constexpr const char* ReadBitsError = "Ошибка при чтении битов защиты и конфигурации!";
inline constexpr const char* ReadBitsCaption = "Чтение битов защиты и конфигурации";
inline constexpr const char* CannotReadBits1 = "Для контроллера "; // + chip name
inline constexpr const char* CannotReadBits2 = " невозможно прочитать";
inline constexpr const char* CannotReadBits3 = "биты конфигурации и защиты";

} // namespace OpsTexts

// Blank check: every byte of the shown memory erased (0xFF)?
namespace OpsTexts {

inline constexpr const char* BlankCheckCaption = "Проверка на чистоту";
inline std::string BlankText(MemoryKind kind, int size) {
    return std::string("Память ") + MemoryName(kind) + " чистая: все " + std::to_string(size) +
           " байт равны FFh.";
}
inline std::string NotBlankText(MemoryKind kind, int count, int firstAddress) {
    return std::string("Память ") + MemoryName(kind) +
           " не чистая !\r\nБайт, не равных FFh: " + std::to_string(count) +
           "\r\nПервый адрес: " + HexAddress(firstAddress) + "h";
}

} // namespace OpsTexts
