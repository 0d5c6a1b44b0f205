/*
 * Holds the wording that MakeIdReport puts into an IdReport. Three signature bytes of 0xFF lead to
 * the list of possible causes, with no values beside it; other signatures lead to the maker,
 * controller and voltage labels with their values.
 */
#pragma once

#include "i18n/Text.h"

// Texts of the identification report.
namespace IdTexts {

inline constexpr Text IdHeading = Text("Прочитаны сигнатурные байты: ");
// %1 the three signature bytes in hex ("1E 21 00")
inline constexpr Text IdHeadingBytes = Text("Прочитаны сигнатурные байты: %1");
inline constexpr Text IdMayMean = Text("Это может говорить о следующем:");
inline constexpr Text IdCause1 = Text("1. Микросхема не установлена в программатор.");
inline constexpr Text IdCause2 = Text("2. Микросхема неисправна.");
inline constexpr Text IdCause3 = Text("3. Неисправен программатор.");
inline constexpr Text IdMeans = Text("Это говорит о следующем:");
inline constexpr Text IdMaker = Text("Производитель:");
inline constexpr Text IdController = Text("Контроллер:");
inline constexpr Text IdVoltage = Text("Напряжение программирования:");
inline constexpr Text IdAtmel = Text("Atmel");
// Fills the maker line when the maker byte is not 0x1E, and the controller line when no part
// matches.
inline constexpr Text IdUnknown = Text("неизвестен");
inline constexpr Text Id12V = Text("12 вольт");
inline constexpr Text Id5V = Text("5 вольт");
inline constexpr Text IdAdapter = Text("Адаптер установлен.");
inline constexpr Text IdNoAdapter = Text("Адаптер не установлен.");

} // namespace IdTexts
