#pragma once

#include "cli/CliOptions.h"
#include "cli/CliPrompts.h"
#include "cli/JobOutput.h"
#include "ops/HeadlessHost.h"

#include <optional>

// The command line as the commands' host: its settings come from the options, the chip is
// chosen by -c or by the identification rules of the main window, and what the window would
// show goes to the job's output.
class CliHost : public HeadlessHost {
public:
    CliHost(ProgramState& state, PortOpener& opener, CliPrompts& prompts, const CliOptions& options,
            JobOutput& output, TransferProgress& progress);

    bool chipIdentified(const IdBuffer& id, bool showReport) override;
    std::optional<DeclineReason> declineReason() const override { return m_prompts.declined(); }
    void showStatus(const std::string& text) override;

    // The image to program or compare holds data up to this many bytes: a chip with less
    // memory is refused when it is identified.
    void setImageExtent(int bytes) { m_extent = bytes; }
    // False, with the message told, when the image does not fit the selected chip.
    bool imageFits();
    // False, with the message told, when an EEPROM operation meets a chip without EEPROM.
    bool memoryPresent();
    // The chip the last signature read names, where one does.
    std::optional<int> socketChip() const { return m_socketChip; }
    // The signature bytes the last identification read, where one did.
    std::optional<IdBuffer> signature() const { return m_signature; }

private:
    void printReport(const IdBuffer& id, int row);
    bool namedChipAnswered(const IdBuffer& id);

    CliPrompts& m_prompts;
    const CliOptions& m_options;
    JobOutput& m_output;
    int m_extent = 0;
    std::optional<int> m_socketChip;
    std::optional<IdBuffer> m_signature;
};
