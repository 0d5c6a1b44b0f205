#pragma once

#include <string>

// Texts the file commands show to the user.
namespace FileTexts {

inline constexpr const char* OpenCaption = "Открытие файла";
inline constexpr const char* HexFormatError = "Ошибка в формате Hex - файла!";
inline constexpr const char* EepFormatError = "Ошибка в формате EEP - файла!";
inline constexpr const char* OpenByNameError = "Ошибка при открытии файла "; // + file name

inline std::string OpenByNameFailed(const std::string& fileName)
{
    return OpenByNameError + fileName;
}

} // namespace FileTexts
