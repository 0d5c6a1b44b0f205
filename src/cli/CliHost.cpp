#include "cli/CliHost.h"

#include "chip/VoltageRules.h"
#include "cli/CliTexts.h"
#include "i18n/Format.h"
#include "ops/IdReport.h"

#include <cstdio>

CliHost::CliHost(ProgramState& state, PortOpener& opener, CliPrompts& prompts,
                 const CliOptions& options, JobOutput& output, TransferProgress& progress)
    : HeadlessHost(state, opener, prompts, progress, progress, options.chip.value_or(0)),
      m_prompts(prompts), m_options(options), m_output(output) {
    shown = options.memory;
    automatic = !options.chip.has_value();
    verify = options.verify;
}

bool CliHost::chipIdentified(const IdBuffer& id, bool showReport) {
    m_signature = id;
    const int row = MatchSignature(id);
    // With -c an unknown signature is another chip than the one named, which --force may
    // overrule; only the report has nothing to show for it.
    if (row < 0 && (autoIdentify() || showReport)) {
        // The report's own words: what the bytes were and what they may mean.
        const IdReport report = MakeIdReport(id, autoIdentify(), state().ProgVoltage);
        MessageRequest message;
        message.caption = CliTexts::UnknownChipCaption;
        message.text = report.heading;
        for (const std::string& line : report.lines)
            message.text += "\n" + line;
        m_prompts.print(message);
        m_prompts.decline(DeclineReason::UnknownChip);
        return false;
    }
    bool goOn = true;
    if (autoIdentify()) {
        m_socketChip = row;
        applyIdentification(id);
    } else {
        goOn = namedChipAnswered(id);
    }
    if (showReport)
        printReport(id, row);
    return goOn && memoryPresent() && imageFits();
}

// -c: the signature must name the chip named, or a wrong programming voltage goes to the
// wrong chip. When it does, the identification sets the voltage as in automatic mode.
bool CliHost::namedChipAnswered(const IdBuffer& id) {
    const IdReport report = MakeIdReport(id, false, state().ProgVoltage);
    m_socketChip = report.selectRow;
    if (report.selectRow == selectedChip()) {
        applyIdentification(id);
        return true;
    }
    const std::string bytes = SignatureText(id);
    m_prompts.print(WarningMessage(
        CliTexts::ChipCaption,
        report.selectRow ? Format(CliTexts::WrongChip, ChipName(selectedChip()), bytes,
                                  ChipName(*report.selectRow))
                         : Format(CliTexts::WrongChipUnknown, ChipName(selectedChip()), bytes),
        m_options.force ? CliTexts::WrongChipForced : CliTexts::WrongChipHint));
    if (m_options.force)
        return true;
    m_prompts.decline(DeclineReason::OtherChip);
    return false;
}

bool CliHost::memoryPresent() {
    if (m_options.memory != mkEeprom || MemorySize(selectedChip(), mkEeprom) > 0)
        return true;
    m_prompts.print(WarningMessage(CliTexts::ChipCaption,
                                   Format(CliTexts::NoEeprom, ChipName(selectedChip()))));
    m_prompts.decline(DeclineReason::NoSuchMemory);
    return false;
}

bool CliHost::imageFits() {
    const int size = MemorySize(selectedChip(), m_options.memory);
    if (m_extent <= size)
        return true;
    m_prompts.print(WarningMessage(CliTexts::FileCaption, Format(CliTexts::FileTooLarge, m_extent,
                                                                 size, ChipName(selectedChip()))));
    m_prompts.decline(DeclineReason::ImageTooLarge);
    return false;
}

void CliHost::showStatus(const std::string& text) {
    if (!m_options.quiet)
        m_output.result(text);
}

void CliHost::printReport(const IdBuffer& id, int row) {
    const std::string bytes = SignatureText(id);
    char adapter[8];
    std::snprintf(adapter, sizeof adapter, "%02X", id[0]);
    m_output.result("chip: " + ChipName(row));
    m_output.result(std::string("signature: ") + bytes);
    m_output.result(std::string("adapter: ") + adapter +
                    (id[0] == 1 ? " (installed)" : " (not installed)"));
    // The voltage of the chip in the socket, also when -c named another.
    m_output.result("voltage: " +
                    std::to_string(VoltageAfterIdentification(row, id[3], autoIdentify()).voltage));
    m_output.result("flash: " + std::to_string(MemorySize(row, mkFlash)));
    m_output.result("eeprom: " + std::to_string(MemorySize(row, mkEeprom)));
}
