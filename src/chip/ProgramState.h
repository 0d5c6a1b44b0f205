#pragma once

#include "chip/MemoryKind.h"

#include <cstdint>
#include <string>
#include <vector>

// Main window bounds and state, as restored at start and saved at exit.
struct WindowPlacement {
    int32_t Top = 14;
    int32_t Left = 49;
    int32_t Width = 540;
    int32_t Height = 435;
    bool Maximized = false;

    bool operator==(const WindowPlacement&) const = default;
};

// The state shared by the whole program for one run. The application owns one instance
// and hands it by reference to whatever needs it; the open port itself lives in PortLink.
struct ProgramState {
    uint8_t PortMask = 0;             // bit n-1 set when COMn could be opened at start
    std::string PortName;             // "COM1" .. "COM4", the port in use
    std::string ConfiguredPort = "x"; // port named in the configuration; "x" for none
    int32_t CurrentChip = 0;          // selected ChipTable row
    uint8_t ProgVoltage = 5;          // 5 or 12
    uint8_t LockMask = 0;             // bit 0 LB1, bit 1 LB2, bit 2 LB3
    uint8_t FuseByte = 0xFF;          // AT90S: bit 5 SPIEN, bit 0 RCEN, 0 = program
    std::string FlashFileName = "noname";
    ::FileKind FileKind = fkBin; // format of FlashFileName
    int32_t FlashFileLength = 0; // bytes of image FlashFileName gave at its last load or save
    std::string WorkDirectory;   // initial directory of the file dialogs
    std::string ProgramDir;      // where the configuration file lies, with trailing separator
    bool NotEndMessage = false;
    bool EraseBeforeWrite = false;
    bool ReadAfterErase = false;
    bool VerifyAfterWrite = true;         // read back and compare after programming
    bool ByteLog = false;                 // write every call on the port to the byte log file
    std::vector<std::string> RecentFiles; // newest first, at most six
    WindowPlacement SavedPlacement;
    bool PlacementPending = false;
};
