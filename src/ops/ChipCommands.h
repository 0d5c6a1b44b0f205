#pragma once

class TMainForm;

// Read, compare, identify, program, erase, lock and fuse bits.
class ChipCommands {
public:
    void tbReadChipClick(TMainForm&) {}
    void tbChipWriteClick(TMainForm&) {}
    void tbCompareClick(TMainForm&) {}
    void N16Click(TMainForm&) {}
    void mnEraseClick(TMainForm&) {}
    void cbLock1Click(TMainForm&) {}
    void cbSPIENClick(TMainForm&) {}
    void btLockBitsClick(TMainForm&) {}
    void btReadFuseAndLockClick(TMainForm&) {}
};
