#pragma once

#include "chip/MemoryKind.h"
#include "ops/CommandOutcome.h"

#include <cstdint>
#include <span>
#include <string>

class CommandHost;

// The commands that talk to the programmer: read, compare, identify, program and erase. Each
// runs to its end, tells the user through the host's prompts and returns how it ended.

// Reads the shown memory into its image, identifying the chip first when the host says so.
CommandOutcome ReadCommand(CommandHost& host);

// Reads the shown memory and marks where it differs from the image; the image keeps the
// user's bytes.
CommandOutcome CompareCommand(CommandHost& host);

// Reads the signature, selects the chip it names and shows the report (reading the lock and
// fuse bits first when an AT90S is selected and found).
CommandOutcome IdentifyCommand(CommandHost& host);

// Programs the shown memory, or both, after an optional identification and erase. When the
// host asks for it, each memory programmed is read back and compared over the bytes sent.
CommandOutcome ProgramCommand(CommandHost& host);

// Where a read-back differs from what was programmed.
struct VerifyDifference {
    int count = 0;        // differing bytes
    int firstAddress = 0; // the lowest one; 0 when none differ
};

// Compares the first `count` bytes of the image with those read back from the chip.
VerifyDifference CompareProgrammed(std::span<const uint8_t> image, std::span<const uint8_t> chip,
                                   int count);

// The warning of a failed verification: the memory, the count and the first address in hex.
std::string VerifyFailureText(MemoryKind kind, const VerifyDifference& difference);

// A chip named in advance (not identified automatically): the signature is read all the same,
// and the host's chipIdentified says whether the run goes on with what it names.
CommandOutcome CheckChipInSocket(CommandHost& host);

// Erases the chip after asking, at the voltage its own signature names. The outcome names
// the chip the signature read, where it names one.
CommandOutcome EraseCommand(CommandHost& host);
