#include "TransferStopped.h"

#include "OpsTexts.h"
#include "Tell.h"

#include <cstdio>

std::string TransferStoppedText(StoppedTransfer what, int address) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(address));
    const bool read = what == StoppedTransfer::Read;
    return std::string(read ? OpsTexts::ReadStopped : OpsTexts::ProgramStopped) + "\r\n" +
           OpsTexts::StoppedAtAddress + hex + "h.\r\n" +
           (read ? OpsTexts::ReadStoppedImage : OpsTexts::ProgramStoppedChip);
}

void TellTransferStopped(Prompts& prompts, const std::string& caption, StoppedTransfer what,
                         int address) {
    Tell(prompts, caption, TransferStoppedText(what, address), MessageIcon::Warning);
}
