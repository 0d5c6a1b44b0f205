#pragma once

#include "MemoryKind.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TMainForm;
class TReadForm;
class TWriteForm;

// Read, compare, identify, program, erase, lock and fuse bits: the commands of the main
// window that talk to the programmer. Each runs to its end on the user-interface thread and
// reports through the window's prompts. The progress windows are made on first use and kept.
class ChipCommands {
public:
    ChipCommands();
    ~ChipCommands();
    ChipCommands(const ChipCommands&) = delete;
    ChipCommands& operator=(const ChipCommands&) = delete;

    void tbReadChipClick(TMainForm& form);
    void tbChipWriteClick(TMainForm& form);
    void tbCompareClick(TMainForm& form);
    void N16Click(TMainForm& form);
    void mnEraseClick(TMainForm& form);
    void cbLock1Click(TMainForm& form);
    void cbSPIENClick(TMainForm& form);
    void btLockBitsClick(TMainForm& form);
    void btReadFuseAndLockClick(TMainForm& form);

    TReadForm& readForm();
    TWriteForm& writeForm();

private:
    // How a read ended, for compare: only a read that got as far as the transfer (or was
    // refused by the user) leaves the buffer in a state worth comparing.
    enum class ReadEnd { Ran, Stopped };
    ReadEnd readChip(TMainForm& form);

    std::unique_ptr<TReadForm> m_readForm;
    std::unique_ptr<TWriteForm> m_writeForm;
    std::vector<uint8_t> m_scratch; // the buffer's contents while compare reads the chip
};
