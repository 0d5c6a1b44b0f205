/*
 * Supplies the commands with state, link, prompts and images where there is no window. The chip
 * row ties it together: picking or identifying a chip updates m_row first, then sizeImages fits
 * the buffers to that row of ChipTable. Rows index the table unchecked, so callers must pass a
 * valid one.
 */
#include "ops/HeadlessHost.h"

#include "link/PortLink.h"
#include "ops/ChipSelection.h"

HeadlessHost::HeadlessHost(ProgramState& state, PortLink& link, Prompts& prompts,
                           TransferProgress& readProgress, TransferProgress& programProgress,
                           int row)
    : m_state(state), m_link(link), m_prompts(prompts), m_readProgress(readProgress),
      m_programProgress(programProgress) {
    // Must come before selectChip: a chip without EEPROM leaves this size standing, while one with
    // EEPROM replaces it.
    m_eeprom.setSizeLimit(ChipTable[0].FlashSize); // as the window's EEPROM view starts
    selectChip(row);
}

HeadlessHost::HeadlessHost(ProgramState& state, PortOpener& opener, Prompts& prompts,
                           TransferProgress& readProgress, TransferProgress& programProgress,
                           int row)
    : m_state(state), m_ownLink(std::make_unique<PortLink>(opener, state, prompts)),
      m_link(*m_ownLink), m_prompts(prompts), m_readProgress(readProgress),
      m_programProgress(programProgress) {
    m_eeprom.setSizeLimit(ChipTable[0].FlashSize);
    selectChip(row);
}

// Defaulted here, where PortLink.h is included, because destroying m_ownLink needs the complete
// type.
HeadlessHost::~HeadlessHost() = default;

ImageBuffer& HeadlessHost::image(MemoryKind memory) {
    return memory == mkEeprom ? m_eeprom : m_flash;
}

bool HeadlessHost::programBoth() const {
    return both && ChipTable[static_cast<size_t>(m_row)].HasEeprom;
}

bool HeadlessHost::chipIdentified(const IdBuffer& id, bool) {
    applyIdentification(id);
    return true;
}

TransferProgress& HeadlessHost::progress(Transfer kind) {
    return kind == Transfer::Read ? m_readProgress : m_programProgress;
}

void HeadlessHost::selectChip(int row) {
    m_row = row;
    ChooseChip(m_state, m_row);
    sizeImages();
}

void HeadlessHost::applyIdentification(const IdBuffer& id) {
    // The current row goes in and the resulting one comes back; the sizes must follow it.
    m_row = ApplyIdentification(m_state, m_row, autoIdentify(), id);
    sizeImages();
}

void HeadlessHost::sizeImages() {
    const TChip& chip = ChipTable[static_cast<size_t>(m_row)];
    m_flash.setSizeLimit(chip.FlashSize);
    // Like the window's view, the EEPROM keeps its size while a chip without EEPROM is selected.
    if (chip.HasEeprom)
        m_eeprom.setSizeLimit(chip.EepromSize);
}
