#pragma once

#include "FileResult.h"
#include "MemoryKind.h"
#include "ProgramState.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The format a recent-list entry is loaded in, from the last four characters of its name:
// fkHex for ".hex" or ".HEX" exactly, fkBin for a dot followed by any other three characters
// (".Hex", ".bin", ".eep" ...), nullopt when the fourth-last character is not a dot.
std::optional<FileKind> FileKindByName(std::string_view name);

// Loads a recent-list entry into the buffer (pass a scratch copy to keep the user's buffer on
// failure) and on success sets state.FileKind and state.FlashFileName. A name without the dot
// and a HEX format error are format errors (show FileTexts::OpenByNameFailed); a binary image
// is FlashSize of the current chip long.
FileResult OpenFileByName(const std::string& name, std::span<uint8_t> buffer, ProgramState& state);
