#pragma once

#include <string>

// Texts the file commands show to the user.
namespace FileTexts {

inline constexpr const char* OpenCaption = "Открытие файла";
inline constexpr const char* HexFormatError = "Ошибка в формате Hex - файла!";
inline constexpr const char* EepFormatError = "Ошибка в формате EEP - файла!";
inline constexpr const char* OpenByNameError = "Ошибка при открытии файла "; // + file name
// File dialog filters: description and pattern pairs.
inline constexpr const char* FilterBinHex = "Двоичные файлы *.bin|*.bin|HEX - файлы *.hex|*.hex";
inline constexpr const char* FilterEep = "|Файлы EEPROM *.eep|*.eep";
inline constexpr const char* FilterAll = "|Все файлы *.*|*.*";

inline constexpr const char* SaveCaption = "Сохранение файла";
// + file name + "\r\n" + the system's reason
inline constexpr const char* CannotRead = "Не удалось прочитать файл ";
inline constexpr const char* CannotWrite = "Не удалось записать файл ";

inline std::string OpenByNameFailed(const std::string& fileName) {
    return OpenByNameError + fileName;
}

inline std::string IoFailed(const char* what, const std::string& fileName,
                            const std::string& reason) {
    return what + fileName + "\r\n" + reason;
}

} // namespace FileTexts
