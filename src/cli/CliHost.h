#pragma once

#include "CliOptions.h"
#include "CliPrompts.h"
#include "CommandHost.h"
#include "FileDialogs.h"
#include "ImageBuffer.h"
#include "JobOutput.h"

#include <optional>

// The command line as the commands' host: its settings come from the options, its images are
// plain buffers, the chip is chosen by -c or by the identification rules of the main window,
// and what the window would show goes to the job's output.
class CliHost : public CommandHost {
public:
    CliHost(ProgramState& state, PortLink& link, CliPrompts& prompts, const CliOptions& options,
            JobOutput& output, TransferProgress& progress);

    ProgramState& state() override { return m_state; }
    Prompts& prompts() override { return m_prompts; }
    PortLink& link() override { return m_link; }
    ImageBuffer& image(MemoryKind memory) override;
    MemoryKind shownMemory() const override { return m_options.memory; }
    bool autoIdentify() const override { return !m_options.chip.has_value(); }
    bool programBoth() const override { return false; }
    int selectedChip() const override { return m_row; }
    LockFuseBits lockFuseBits() const override { return m_bits; }
    void setLockFuseBits(const LockFuseBits& bits) override { m_bits = bits; }
    bool chipIdentified(const IdBuffer& id, bool showReport) override;
    void setCaptionFile(const std::string&) override {}
    TransferProgress& progress(Transfer) override { return m_progress; }
    FileDialogs& fileDialogs() override { return m_dialogs; }
    void recentFilesChanged() override {}
    bool verifyAfterProgram() const override { return m_options.verify; }
    void showStatus(const std::string& text) override;

    ImageBuffer& buffer(MemoryKind memory) { return memory == mkEeprom ? m_eeprom : m_flash; }

    // The image to program or compare holds data up to this many bytes: a chip with less
    // memory is refused when it is identified.
    void setImageExtent(int bytes) { m_extent = bytes; }
    // False, with the message told, when the image does not fit the selected chip.
    bool imageFits();
    // False, with the message told, when an EEPROM operation meets a chip without EEPROM.
    bool memoryPresent();
    // The chip the last signature read names, where one does.
    std::optional<int> socketChip() const { return m_socketChip; }

private:
    void sizeImages();
    void printReport(const IdBuffer& id, int row);
    bool namedChipAnswered(const IdBuffer& id);

    ProgramState& m_state;
    PortLink& m_link;
    CliPrompts& m_prompts;
    const CliOptions& m_options;
    JobOutput& m_output;
    TransferProgress& m_progress;
    FileDialogs m_dialogs;
    ImageBuffer m_flash;
    ImageBuffer m_eeprom;
    LockFuseBits m_bits;
    int m_row = 0;
    int m_extent = 0;
    std::optional<int> m_socketChip;
};
