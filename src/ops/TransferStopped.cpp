/*
 * Words the message for a stopped read or programming run, with the address in hex, and shows that
 * same text as a warning when asked to.
 */
#include "ops/TransferStopped.h"

#include "chip/MemoryText.h"
#include "ops/OpsTexts.h"
#include "ops/Tell.h"

std::string TransferStoppedText(StoppedTransfer what, int address) {
    const bool read = what == StoppedTransfer::Read;
    return Format(read ? OpsTexts::ReadStoppedAt : OpsTexts::ProgramStoppedAt, HexAddress(address));
}

void TellTransferStopped(Prompts& prompts, const std::string& caption, StoppedTransfer what,
                         int address) {
    Tell(prompts, caption, TransferStoppedText(what, address), MessageIcon::Warning);
}
