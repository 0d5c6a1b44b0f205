#include "ops/TransferStopped.h"

#include "chip/MemoryText.h"
#include "ops/OpsTexts.h"
#include "ops/Tell.h"

std::string TransferStoppedText(StoppedTransfer what, int address) {
    const bool read = what == StoppedTransfer::Read;
    return std::string(read ? OpsTexts::ReadStopped : OpsTexts::ProgramStopped) + "\r\n" +
           OpsTexts::StoppedAtAddress + HexAddress(address) + "h.\r\n" +
           (read ? OpsTexts::ReadStoppedImage : OpsTexts::ProgramStoppedChip);
}

void TellTransferStopped(Prompts& prompts, const std::string& caption, StoppedTransfer what,
                         int address) {
    Tell(prompts, caption, TransferStoppedText(what, address), MessageIcon::Warning);
}
