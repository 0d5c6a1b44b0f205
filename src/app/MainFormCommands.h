#pragma once

class TMainForm;

// The commands behind the main window's buttons and menu items: the chip commands, the file
// commands and the recent-files menu. Each handler of the window passes itself here; the
// defaults do nothing, so the window works before a command exists.
class MainFormCommands {
public:
    virtual ~MainFormCommands() = default;

    // Files
    virtual void ToolButton2Click(TMainForm&) {} // open
    virtual void ToolButton1Click(TMainForm&) {} // save
    virtual void mnSaveAsClick(TMainForm&) {}

    // Chip
    virtual void tbReadChipClick(TMainForm&) {}
    virtual void tbChipWriteClick(TMainForm&) {}
    virtual void tbCompareClick(TMainForm&) {}
    virtual void N16Click(TMainForm&) {} // identification
    virtual void mnEraseClick(TMainForm&) {}

    // Lock and fuse bits
    virtual void cbLock1Click(TMainForm&) {}
    virtual void cbSPIENClick(TMainForm&) {}
    virtual void btLockBitsClick(TMainForm&) {}
    virtual void btReadFuseAndLockClick(TMainForm&) {}

    // Recent files: after the configuration load put the entries of RecentFiles into the
    // File menu; when the window closes take them out again.
    virtual void buildRecentMenu(TMainForm&) {}
    virtual void freeRecentMenu(TMainForm&) {}
};
