#pragma once

#include "CommandOutcome.h"

class CommandHost;

// TEMPORARY, until ProgramCommand on this branch returns its CommandOutcome itself: runs it
// and judges the outcome from what it did through the host. Passed (Done) when the
// programming transfer ran, no warning box was shown and, with verification on, the
// verification reported a pass; otherwise DeviceError. Goes once ProgramCommand reports.
CommandOutcome ProgramCommandOutcome(CommandHost& host);
