#pragma once

#include "MemoryKind.h"

#include <optional>
#include <string>
#include <string_view>

// Which filters the open and save dialogs offer, and which format a file is read or written
// in: the one its extension names, else the one of the filter the user left selected.

enum class ImageFormat { Binary, Hex, Eep };

// Open: binary, HEX, (EEPROM only: EEP,) all files.
std::string OpenFilter(MemoryKind memory);
// Save: binary, HEX, (EEPROM only: EEP).
std::string SaveFilter(MemoryKind memory);

// Number of entries in a "description|pattern|..." filter list.
int FilterCount(std::string_view filter);

// The index a dialog preselects: the one kept from its last use, or the last entry offered
// when the kept one lies beyond this list (an EEPROM choice meeting a Flash list).
int PreselectedIndex(int keptIndex, int count);

// The same for both dialogs: index 2 is HEX; index 3 is EEP for the EEPROM only; everything
// else (all files included) is binary, so the Flash buffer is never read or written as EEP.
ImageFormat FormatForFilter(MemoryKind memory, int filterIndex);

// The format ".hex", ".bin" or ".eep" (any letter case) at the end of the name names; nullopt
// for any other name.
std::optional<ImageFormat> FormatByName(std::string_view name);

// FormatByName, else FormatForFilter. May be EEP for the Flash: the caller refuses that.
ImageFormat FormatFor(std::string_view name, MemoryKind memory, int filterIndex);

// Extension the save dialog adds at its next use to a name typed without one.
const char* DefaultExtension(ImageFormat format);

// The path up to and including its last directory separator; empty when it has none.
std::string DirectoryOf(std::string_view path);
