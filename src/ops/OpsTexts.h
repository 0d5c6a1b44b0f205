#pragma once

#include "chip/MemoryText.h"
#include "i18n/Format.h"
#include "i18n/Text.h"

#include <cstdint>
#include <string>

// Texts the chip commands and their progress windows show to the user.
namespace OpsTexts {

// Read, compare, identify
inline constexpr Text CannotReadId =
    Text("Невозможно прочитать байты идентификации.\r\nПродолжить с текущими установками ?");
inline constexpr Text ReadSignatureCaption = Text("Чтение сигнатурных байт");
inline constexpr Text ReadSignatureError = Text("Ошибка при чтении сигнатурных байт!");
// %1 the address, in decimal
inline constexpr Text ReadEepromError = Text("Ошибка при чтении EEPROM !\r\nАдрес %1");
inline constexpr Text ReadEepromCaption = Text("Чтение EEPROM");
inline constexpr Text ReadChipError = Text("Ошибка при чтении микросхемы!");
// %1 the chip
inline constexpr Text ReadChipCaption = Text("Чтение %1");

// Program and erase
inline constexpr Text MessageCaption = Text("Сообщение");
// %1 the address, in decimal
inline constexpr Text ProgramEepromError = Text("Ошибка при программировании EEPROM !\r\nАдрес %1");
inline constexpr Text ProgramEepromCaption = Text("Программирование EEPROM");
// %1 the address, in decimal
inline constexpr Text ProgramFlashError = Text("Ошибка при программировании FLASH !\r\nАдрес %1");
inline constexpr Text ProgramFlashCaption = Text("Программирование FLASH");
inline constexpr Text ProgramChipCaption = Text("Программирование микросхемы");
// The device refused the chip type: nothing was programmed.
inline constexpr Text SetChipTypeError =
    Text("Ошибка при установке типа микросхемы !\r\nМикросхема не запрограммирована.");
// An image to be programmed holds data beyond the chip's memory: one line per memory, then
// the question.
inline std::string ImageLargerThanChip(bool eeprom, int32_t extent, const std::string& chip,
                                       int32_t size) {
    return Format(Text("Образ %1 занимает %2 байт, а память микросхемы %3 - %4 байт.\r\n"),
                  MemoryName(eeprom ? mkEeprom : mkFlash), extent, chip, size);
}
inline constexpr Text ProgramWhatFits =
    Text("Будет записано только то, что помещается в микросхему. Продолжить?");
inline constexpr Text EraseConfirm =
    Text("Внимание !\r\nПри очистке микросхемы все находящиеся\r\nв ней данные будут потеряны.\r\n"
         "Вы уверены, что хотите выполнить очистку?");
inline constexpr Text EraseConfirmCaption = Text("Подтверждение");
inline constexpr Text EraseError = Text("Ошибка при очистке микросхемы");

// Verification after programming; %1 is the memory's name ("FLASH", "EEPROM").
inline constexpr Text VerifyCaption = Text("Проверка %1");
// %2 the bytes compared
inline constexpr Text VerifyPassed = Text("Проверка пройдена: %1, байт: %2");
// %2 the differing bytes, %3 the first of them in hex
inline constexpr Text VerifyFailed =
    Text("Ошибка при проверке %1 !\r\nНесовпадающих байт: %2\r\nПервый адрес: %3h");
inline constexpr Text VerifyReadError = Text("Ошибка при чтении микросхемы!");
inline constexpr Text VerifyStopped = Text("Проверка прервана: %1");

// A read or programming run the user stopped; %1 the first address not done, in hex.
inline constexpr Text ReadStoppedAt =
    Text("Чтение прервано.\r\nОстановлено на адресе %1h.\r\n"
         "Прочитана только часть памяти: данные после этого адреса в буфере прежние.");
inline constexpr Text ProgramStoppedAt =
    Text("Программирование прервано.\r\nОстановлено на адресе %1h.\r\n"
         "Микросхема запрограммирована не полностью: с этого адреса данные не записаны.");
// %1 the chip
inline constexpr Text NoFuseBits = Text("У микросхемы нет битов конфигурации: %1");

// Lock and fuse bits
inline constexpr Text ConfigBitsError = Text("Ошибка при программировании битов конфигурации !");
inline constexpr Text ConfigBitsCaption = Text("Программирование битов кофигурации");
inline constexpr Text LockBitsError = Text("Ошибка при программировании битов защиты !");
inline constexpr Text LockBitsCaption = Text("Программирование битов защиты");
inline constexpr Text ReadBitsError = Text("Ошибка при чтении битов защиты и конфигурации!");
inline constexpr Text ReadBitsCaption = Text("Чтение битов защиты и конфигурации");
// %1 the chip
inline constexpr Text CannotReadBits =
    Text("Для контроллера %1 невозможно прочитать\r\nбиты конфигурации и защиты");

} // namespace OpsTexts

// Blank check: every byte of the shown memory erased (0xFF)?
namespace OpsTexts {

inline constexpr Text BlankCheckCaption = Text("Проверка на чистоту");
inline std::string BlankText(MemoryKind kind, int size) {
    return Format(Text("Память %1 чистая: все %2 байт равны FFh."), MemoryName(kind), size);
}
inline std::string NotBlankText(MemoryKind kind, int count, int firstAddress) {
    return Format(Text("Память %1 не чистая !\r\nБайт, не равных FFh: %2\r\nПервый адрес: %3h"),
                  MemoryName(kind), count, HexAddress(firstAddress));
}

} // namespace OpsTexts
