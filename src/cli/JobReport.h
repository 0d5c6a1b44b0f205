#pragma once

#include "ops/ExitCode.h"
#include "ops/ProductionRun.h"

// What one job did to one chip, for the lines, the programming log and the JSON events: the
// production result of a write, and the same value for every other operation.
using JobReport = ProductionResult;

// The outcome name of a job that ended with `code` before any command ran.
inline const char* OutcomeNameOf(ExitCode code) {
    switch (code) {
    case ExitCode::Success:
        return "done";
    case ExitCode::ChipFailure:
        return "device-error";
    case ExitCode::Usage:
        return "usage";
    case ExitCode::VerifyMismatch:
        return "mismatch";
    case ExitCode::FileError:
        return "file-error";
    case ExitCode::PortError:
        return "port-error";
    case ExitCode::NotBlank:
        return "not-blank";
    }
    return "device-error";
}
