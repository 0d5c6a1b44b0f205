#pragma once

#include "chip/MemoryKind.h"
#include "chip/ProgramState.h"
#include "files/FileResult.h"
#include "ops/FileFilters.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

class Prompts;

// Runs `load` on a scratch copy of the buffer and copies the result back only when it
// succeeded. The readers erase their buffer before they know whether the file is good; the
// user's buffer must not suffer for a bad or unreadable file, or what is on screen would no
// longer be what gets programmed.
FileResult LoadThroughScratch(std::span<uint8_t> buffer,
                              const std::function<FileResult(std::span<uint8_t>)>& load);

// Reads the file in the format into the buffer, through a scratch copy; a binary image up to
// the buffer's size, whatever the chip. A HEX or S-record file is read as what its first
// record says it is (FormatByContent).
FileResult ReadImage(ImageFormat format, std::span<uint8_t> buffer, const std::string& fileName);

// After a successful load: warns when the file held more than the chip's memory (its extent
// beyond `chipSize`, a chip without the memory excepted).
void WarnIfLargerThanChip(Prompts& prompts, MemoryKind memory, const std::string& chipName,
                          int32_t chipSize, std::uint64_t extent);

// Writes the buffer in the format: binary `flashSize` bytes, HEX and S-record up to
// `flashSize`, EEP `eepLines` lines. The file replaced is kept intact when the write fails.
FileResult WriteImage(ImageFormat format, std::span<const uint8_t> buffer,
                      const std::string& fileName, int32_t flashSize, int32_t eepLines);

// How many bytes of the Flash image a save to `fileName` writes: the chip's FlashSize, or all
// the file gave at its load when it is the file the image came from, it held more and the
// user agrees. nullopt when the user said no: nothing is to be written.
std::optional<int32_t> FlashSaveLength(Prompts& prompts, const ProgramState& state,
                                       const std::string& fileName);

// The message box of a failed read or write, with the system's reason; the command ends there
// and the program goes on.
void ShowReadFailure(Prompts& prompts, const std::string& fileName, const std::string& reason);
void ShowWriteFailure(Prompts& prompts, const std::string& fileName, const std::string& reason);

// A warning with the caption of the open commands and a single OK button; `detail`, when not
// empty, is the box's detail (where a file's format is wrong).
void ShowOpenWarning(Prompts& prompts, const std::string& text, const std::string& detail = {});
