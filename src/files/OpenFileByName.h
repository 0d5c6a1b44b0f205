#pragma once

#include "chip/MemoryKind.h"
#include "chip/ProgramState.h"
#include "files/FileResult.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The format a recent-list entry is loaded in, from the end of its name, in any letter case:
// fkSrec for ".srec"; then from the last four characters: fkHex for ".hex" and ".ihx", fkSrec
// for ".s19" and ".mot", nullopt for ".eep" (EEPROM data, never a Flash image) and when the
// fourth-last character is not a dot, fkBin for a dot followed by any other three characters.
std::optional<FileKind> FileKindByName(std::string_view name);

// Loads a recent-list entry into the buffer (pass a scratch copy to keep the user's buffer on
// failure) and on success sets state.FileKind, state.FlashFileName and state.FlashFileLength.
// A HEX or S-record file is read as what its first record says it is (FormatByContent).
// A name without the dot and a HEX or S-record format error are format errors (show
// FileTexts::OpenByNameFailed); a binary image is read up to the buffer's size, whatever the
// chip. The result's extent tells whether the image is larger than the chip.
FileResult OpenFileByName(const std::string& name, std::span<uint8_t> buffer, ProgramState& state);
