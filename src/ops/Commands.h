/*
 * Joins two command objects behind the one MainFormCommands interface: each override hands the
 * form to the method of the same name in m_files or m_chip and adds nothing of its own.
 */
#pragma once

#include "ChipCommands.h"
#include "FileCommands.h"
#include "MainFormCommands.h"

// Every command of the main window: the chip commands and the file commands.
class Commands final : public MainFormCommands {
public:
    void ToolButton2Click(TMainForm& f) override { m_files.ToolButton2Click(f); }
    void ToolButton1Click(TMainForm& f) override { m_files.ToolButton1Click(f); }
    void mnSaveAsClick(TMainForm& f) override { m_files.mnSaveAsClick(f); }
    void buildRecentMenu(TMainForm& f) override { m_files.buildRecentMenu(f); }
    void freeRecentMenu(TMainForm& f) override { m_files.freeRecentMenu(f); }

    void tbReadChipClick(TMainForm& f) override { m_chip.tbReadChipClick(f); }
    void tbChipWriteClick(TMainForm& f) override { m_chip.tbChipWriteClick(f); }
    void tbCompareClick(TMainForm& f) override { m_chip.tbCompareClick(f); }
    void N16Click(TMainForm& f) override { m_chip.N16Click(f); }
    void mnEraseClick(TMainForm& f) override { m_chip.mnEraseClick(f); }
    void cbLock1Click(TMainForm& f) override { m_chip.cbLock1Click(f); }
    void cbSPIENClick(TMainForm& f) override { m_chip.cbSPIENClick(f); }
    void btLockBitsClick(TMainForm& f) override { m_chip.btLockBitsClick(f); }
    void btReadFuseAndLockClick(TMainForm& f) override { m_chip.btReadFuseAndLockClick(f); }

    // Gives direct access to the same object the overrides use, so whatever state it holds is
    // shared with them. The reference is good only while this Commands lives.
    ChipCommands& chip() { return m_chip; }
    FileCommands& files() { return m_files; }

private:
    // Held by value: both parts are built and destroyed with this object.
    ChipCommands m_chip;
    FileCommands m_files;
};
