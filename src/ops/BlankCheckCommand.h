#pragma once

#include "ops/CommandOutcome.h"

class CommandHost;

// Reads the shown memory, identifying the chip first when the host says so, as the read
// does, and tells whether every byte is erased (0xFF). The chip's bytes go into a buffer of
// the command's own: the user's image stays as it was.
//
// Done with `bytes` = the memory's size when it is blank; Mismatch with `mismatches` bytes
// that are not 0xFF, the first at `address`; otherwise how the read ended (NoAnswer,
// DeviceError, Stopped, Declined, NotApplicable for a chip without that memory).
CommandOutcome BlankCheckCommand(CommandHost& host);
