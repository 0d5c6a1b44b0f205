#pragma once

#include <string>

class Prompts;

// What was being done when the user stopped a transfer.
enum class StoppedTransfer { Read, Program };

// The message of a transfer the user stopped: where it stopped (the first address not read or
// not programmed, in hex) and what that leaves behind. A stopped run is never a success.
std::string TransferStoppedText(StoppedTransfer what, int address);

// Shows it as a warning under `caption`.
void TellTransferStopped(Prompts& prompts, const std::string& caption, StoppedTransfer what,
                         int address);
