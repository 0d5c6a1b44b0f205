#pragma once

// Texts of the identification report.
namespace IdTexts {

inline constexpr const char* IdHeading = "Прочитаны сигнатурные байты: ";
inline constexpr const char* IdMayMean = "Это может говорить о следующем:";
inline constexpr const char* IdCause1 = "1. Микросхема не установлена в программатор.";
inline constexpr const char* IdCause2 = "2. Микросхема неисправна.";
inline constexpr const char* IdCause3 = "3. Неисправен программатор.";
inline constexpr const char* IdMeans = "Это говорит о следующем:";
inline constexpr const char* IdMaker = "Производитель:";
inline constexpr const char* IdController = "Контроллер:";
inline constexpr const char* IdVoltage = "Напряжение программирования:";
inline constexpr const char* IdAtmel = "Atmel";
inline constexpr const char* IdUnknown = "неизвестен";
inline constexpr const char* Id12V = "12 вольт";
inline constexpr const char* Id5V = "5 вольт";
inline constexpr const char* IdAdapter = "Адаптер установлен.";
inline constexpr const char* IdNoAdapter = "Адаптер не установлен.";

} // namespace IdTexts
