#include "TransferStopped.h"

#include "MemoryText.h"
#include "OpsTexts.h"
#include "Tell.h"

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
