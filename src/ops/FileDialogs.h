#pragma once

#include "chip/MemoryKind.h"
#include "chip/ProgramState.h"
#include "ops/CommandOutcome.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

class Prompts;

// What an open loaded.
struct OpenedFile {
    std::string fileName;
    bool noData = false; // the file gave no byte: the buffer is all 0xFF
};

// What one file dialog keeps from one use to the next.
struct FileDialogMemory {
    int filterIndex = 1;
    std::string fileName;         // the path chosen last, offered again
    std::string defaultExtension; // set after a save, for the next one
};

// The open and the save dialog of the program, one of each for the whole run, and the loads and
// writes they lead to. Loads go through a scratch image, so a file that is bad or cannot be
// read leaves the buffer as it was; I/O failures are reported with the system's reason.
class FileDialogs {
public:
    // Asks for a file and loads it into the buffer in the format its extension names, else
    // the chosen filter's (an EEP file is refused for the Flash); a HEX or S-record file in
    // the format its first record names. A Flash load also sets FlashFileName, FileKind and
    // FlashFileLength. A file larger than the chip's memory loads with a warning. The file
    // loaded; nothing when the user cancelled or the load failed (the failure has been
    // reported).
    std::optional<OpenedFile> OpenFileDialog(Prompts& prompts, ProgramState& state,
                                             MemoryKind memory, std::span<uint8_t> buffer);

    // Asks for a name and writes the buffer in the format its extension names, else the chosen
    // filter's (the Flash is never written as EEP); `eepLines` is the line count of an EEP
    // file. A Flash save also sets FlashFileName, FileKind and FlashFileLength. Done with the
    // bytes written; Declined when the user cancelled.
    CommandOutcome SaveFileDialog(Prompts& prompts, ProgramState& state, MemoryKind memory,
                                  std::span<const uint8_t> buffer, int32_t eepLines = 0);

    const FileDialogMemory& openMemory() const { return m_open; }
    const FileDialogMemory& saveMemory() const { return m_save; }

private:
    FileDialogMemory m_open;
    FileDialogMemory m_save;
};
