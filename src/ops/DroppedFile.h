#pragma once

#include "MemoryKind.h"

#include <optional>
#include <string>
#include <string_view>

class CommandHost;

// The filter of the open dialog that stands for a file of this name with this memory shown:
// 2 (HEX) for ".hex", 1 (binary) for ".bin", 3 (EEP) for ".eep" on the EEPROM, in any case of
// letters; nothing for other names, and for ".eep" on the Flash, which is never read as EEP.
std::optional<int> DroppedFileFilter(MemoryKind memory, std::string_view fileName);

// A file dropped on the window: loaded into the shown memory's image as Open loads a file
// chosen in its dialog with the filter its extension names, messages and all (the dialog
// offers it next time). False, with nothing done, for a name DroppedFileFilter does not take.
bool OpenDroppedCommand(CommandHost& host, const std::string& fileName);
