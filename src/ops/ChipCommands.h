#pragma once

class CommandHost;

// The commands that talk to the programmer: read, compare, identify, program and erase. Each
// runs to its end and tells the user through the host's prompts.

// Reads the shown memory into its image, identifying the chip first when the host says so.
void ReadCommand(CommandHost& host);

// Reads the shown memory and marks where it differs from the image; the image keeps the
// user's bytes.
void CompareCommand(CommandHost& host);

// Reads the signature, selects the chip it names and shows the report (reading the lock and
// fuse bits first when an AT90S is selected and found).
void IdentifyCommand(CommandHost& host);

// Programs the shown memory, or both, after an optional identification and erase.
void ProgramCommand(CommandHost& host);

// Erases the chip after asking, at the voltage its own signature names.
void EraseCommand(CommandHost& host);
