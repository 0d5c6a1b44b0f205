#pragma once

#include "chip/MemoryKind.h"

#include <optional>
#include <string>
#include <string_view>

class CommandHost;

// The filter of the open dialog that stands for a file of this name with this memory shown:
// the entry of the format FormatByName names (HEX for ".hex" and ".ihx", S-record for ".s19",
// ".srec" and ".mot", ...); nothing for other names, and for ".eep" on the Flash, whose list
// has no EEP entry: it is never read as EEP.
std::optional<int> DroppedFileFilter(MemoryKind memory, std::string_view fileName);

// A file dropped on the window: loaded into the shown memory's image as Open loads a file
// chosen in its dialog with the filter its extension names, messages and all (the dialog
// offers it next time). False, with nothing done, for a name DroppedFileFilter does not take.
bool OpenDroppedCommand(CommandHost& host, const std::string& fileName);

// A file named when the program was started (`tarnix FILE`, a file manager's "Open with"):
// opened as if dropped on the window; a name whose format the window cannot tell is said.
void OpenNamedFileCommand(CommandHost& host, const std::string& fileName);
