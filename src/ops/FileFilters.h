#pragma once

#include "chip/MemoryKind.h"
#include "files/ImageFormat.h"

#include <optional>
#include <string>
#include <string_view>

// Which filters the open and save dialogs offer, and which format a file is read or written
// in: the one its extension names, else the one of the filter the user left selected.

// Open: binary, HEX, (EEPROM only: EEP,) all files, S-record.
std::string OpenFilter(MemoryKind memory);
// Save: binary, HEX, (EEPROM only: EEP,) S-record.
std::string SaveFilter(MemoryKind memory);

// Number of entries in a "description|pattern|..." filter list.
int FilterCount(std::string_view filter);

// The index a dialog preselects: the one kept from its last use, or the last entry offered
// when the kept one lies beyond this list (an EEPROM choice meeting a Flash list).
int PreselectedIndex(int keptIndex, int count);

// The format entry `filterIndex` (1-based) of a filter list stands for, by its patterns: HEX,
// EEP or S-record for their entries; binary for the binary entry, all files and an index
// beyond the list. The Flash lists hold no EEP entry, so the Flash buffer is never read or
// written as EEP through a filter.
ImageFormat FormatForFilter(std::string_view filter, int filterIndex);

// The entry of the filter list that stands for the format; nullopt when it holds none.
std::optional<int> FilterIndexFor(std::string_view filter, ImageFormat format);

// FormatByName, else FormatForFilter. May be EEP for the Flash: the caller refuses that.
ImageFormat FormatFor(std::string_view name, std::string_view filter, int filterIndex);

// The format of the Flash file kind kept in the program state, and back. EEP has no kind: only
// the Flash's file is kept.
ImageFormat FormatOfKind(FileKind kind);
FileKind KindOfFormat(ImageFormat format);

// Extension the save dialog adds at its next use to a name typed without one.
const char* DefaultExtension(ImageFormat format);

// The path up to and including its last directory separator; empty when it has none.
std::string DirectoryOf(std::string_view path);
