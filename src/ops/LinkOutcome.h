#pragma once

#include "link/LinkStatus.h"
#include "ops/CommandOutcome.h"

// What the programmer's answer means for a command that ends on it: no answer at all, or a
// wrong one.
inline CommandOutcome LinkFailure(const LinkStatus& status) {
    return CommandOutcome::Of(status.noAnswer() ? CommandOutcome::Kind::NoAnswer
                                                : CommandOutcome::Kind::DeviceError);
}
