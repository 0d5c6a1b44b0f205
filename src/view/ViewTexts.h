#pragma once

// Texts the hex view shows to the user. A text with %1, %2 takes its values through
// QString::arg, so a translation may put them in another order.
namespace ViewTexts {

inline constexpr const char* FontItem = "Шрифт";

// The go-to-address window (Ctrl+G).
inline constexpr const char* GoToCaption = "Переход к адресу";
inline constexpr const char* GoToLabel = "Адрес (шестнадцатеричный):";

// The fill window: a range of the memory filled with a byte or a pattern of bytes.
inline constexpr const char* FillCaption = "Заполнить";
inline constexpr const char* FillFirst = "Первый адрес:";
inline constexpr const char* FillLast = "Последний адрес:";
inline constexpr const char* FillValue = "Значение (шестнадцатеричные байты):";
// %1: the last address of the memory, four hex digits.
inline constexpr const char* FillRangeProblem =
    "Адреса должны лежать в памяти микросхемы, от 0000 до %1, и первый не может быть больше "
    "последнего.";
inline constexpr const char* FillValueProblem =
    "Значение должно состоять из шестнадцатеричных байтов через пробел, например «FF» или "
    "«DE AD».";

// The find and replace window.
inline constexpr const char* FindCaption = "Поиск и замена";
inline constexpr const char* FindLabel = "Найти:";
inline constexpr const char* ReplaceLabel = "Заменить на:";
inline constexpr const char* FindAsText = "&Текст";
inline constexpr const char* FindButton = "Найти";
inline constexpr const char* ReplaceButton = "&Заменить";
inline constexpr const char* ReplaceAllButton = "Заменить &все";
inline constexpr const char* FindClose = "Закрыть";
inline constexpr const char* FindHexProblem =
    "Ищутся шестнадцатеричные байты через пробел, например «10 11 12»; чтобы искать буквы, "
    "отметьте «Текст».";
inline constexpr const char* FindTextProblem =
    "Текст может состоять только из латинских букв, цифр и знаков ASCII: их показывает правый "
    "столбец.";
// %1: the number of bytes searched for.
inline constexpr const char* ReplaceLengthProblem =
    "Замена должна быть той же длины, что и то, что ищется: байт %1.";

} // namespace ViewTexts
