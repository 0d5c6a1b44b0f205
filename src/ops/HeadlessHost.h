#pragma once

#include "chip/ImageBuffer.h"
#include "ops/CommandHost.h"
#include "ops/FileDialogs.h"

#include <memory>

class PortOpener;

// A host without a window, for the command line and the command tests. What the window takes
// from its controls are plain settings here, the images are the host's own buffers, and the
// chip row follows the rules of the window's chip list: ChooseChip when a chip is picked,
// ApplyIdentification when one is identified. What a status or a report looks like is up to
// the host built on it.
class HeadlessHost : public CommandHost {
public:
    // Starts with the chip `row` picked and both images sized as the window's views start.
    HeadlessHost(ProgramState& state, PortLink& link, Prompts& prompts,
                 TransferProgress& readProgress, TransferProgress& programProgress, int row);
    // The same with a link of its own on the ports `opener` opens, as the command line runs;
    // OpenPortCommand opens its port.
    HeadlessHost(ProgramState& state, PortOpener& opener, Prompts& prompts,
                 TransferProgress& readProgress, TransferProgress& programProgress, int row);
    ~HeadlessHost() override;

    ProgramState& state() override { return m_state; }
    Prompts& prompts() override { return m_prompts; }
    PortLink& link() override { return m_link; }
    ImageBuffer& image(MemoryKind memory) override;
    MemoryKind shownMemory() const override { return shown; }
    bool autoIdentify() const override { return automatic; }
    bool programBoth() const override;
    int selectedChip() const override { return m_row; }
    LockFuseBits lockFuseBits() const override { return bits; }
    void setLockFuseBits(const LockFuseBits& shownBits) override { bits = shownBits; }
    // Applies the identification rules and goes on.
    bool chipIdentified(const IdBuffer& id, bool showReport) override;
    void setCaptionFile(const std::string&) override {}
    TransferProgress& progress(Transfer kind) override;
    FileDialogs& fileDialogs() override { return m_dialogs; }
    void recentFilesChanged() override {}
    bool verifyAfterProgram() const override { return verify; }

    // As the user picks a chip in the list.
    void selectChip(int row);

    // The settings the window's controls hold.
    MemoryKind shown = mkFlash; // the memory tab shown
    bool automatic = false;     // identify the chip before a command
    bool both = false;          // program the EEPROM too, where the chip has one
    bool verify = false;        // read back and compare what was programmed
    LockFuseBits bits;          // the lock and fuse bits to program

protected:
    // The chip and voltage the signature names, as the identification rules say; the images
    // take the chip's sizes.
    void applyIdentification(const IdBuffer& id);

private:
    void sizeImages();

    ProgramState& m_state;
    std::unique_ptr<PortLink> m_ownLink; // before m_link, which may refer to it
    PortLink& m_link;
    Prompts& m_prompts;
    TransferProgress& m_readProgress;
    TransferProgress& m_programProgress;
    FileDialogs m_dialogs;
    ImageBuffer m_flash;
    ImageBuffer m_eeprom;
    int m_row = 0;
};
