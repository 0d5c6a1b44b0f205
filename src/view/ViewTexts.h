#pragma once

#include "i18n/Text.h"

// Texts the hex view shows to the user. A text with %1, %2 takes its values through
// QString::arg, so a translation may put them in another order.
namespace ViewTexts {

inline constexpr Text FontItem = Text("Шрифт");

// The go-to-address window (Ctrl+G).
inline constexpr Text GoToCaption = Text("Переход к адресу");
inline constexpr Text GoToLabel = Text("Адрес (шестнадцатеричный):");

// The fill window: a range of the memory filled with a byte or a pattern of bytes.
inline constexpr Text FillCaption = Text("Заполнить");
inline constexpr Text FillFirst = Text("Первый адрес:");
inline constexpr Text FillLast = Text("Последний адрес:");
inline constexpr Text FillValue = Text("Значение (шестнадцатеричные байты):");
// %1: the last address of the memory, four hex digits.
inline constexpr Text FillRangeProblem =
    Text("Адреса должны лежать в памяти микросхемы, от 0000 до %1, и первый не может быть больше "
         "последнего.");
inline constexpr Text FillValueProblem =
    Text("Значение должно состоять из шестнадцатеричных байтов через пробел, например «FF» или "
         "«DE AD».");

// The find and replace window.
inline constexpr Text FindCaption = Text("Поиск и замена");
inline constexpr Text FindLabel = Text("Найти:");
inline constexpr Text ReplaceLabel = Text("Заменить на:");
inline constexpr Text FindAsText = Text("&Текст");
inline constexpr Text FindButton = Text("Найти");
inline constexpr Text ReplaceButton = Text("&Заменить");
inline constexpr Text ReplaceAllButton = Text("Заменить &все");
inline constexpr Text FindClose = Text("Закрыть");
inline constexpr Text FindHexProblem =
    Text("Ищутся шестнадцатеричные байты через пробел, например «10 11 12»; чтобы искать буквы, "
         "отметьте «Текст».");
inline constexpr Text FindTextProblem =
    Text("Текст может состоять только из латинских букв, цифр и знаков ASCII: их показывает правый "
         "столбец.");
// %1: the number of bytes searched for.
inline constexpr Text ReplaceLengthProblem =
    Text("Замена должна быть той же длины, что и то, что ищется: байт %1.");

} // namespace ViewTexts
