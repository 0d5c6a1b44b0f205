#pragma once

#include "ops/CommandOutcome.h"

// The exit codes of tarnix-cli, as the manual page and the README list them; the window
// writes the same codes into its programming log.
enum class ExitCode : int {
    Success = 0,
    ChipFailure = 1, // the device answered wrongly or not at all, or the chip is unknown
    Usage = 2,       // bad arguments, or a question no option answered
    VerifyMismatch = 3,
    FileError = 4,
    PortError = 5,
    NotBlank = 6, // blank-check found a byte other than 0xFF
};

// What declining for this reason tells a script.
inline ExitCode ExitCodeFor(DeclineReason reason) {
    switch (reason) {
    case DeclineReason::AnsweredNo:
    case DeclineReason::NotAnswered:
    case DeclineReason::NoSuchMemory:
        return ExitCode::Usage;
    case DeclineReason::NoChipNamed:
    case DeclineReason::UnknownChip:
    case DeclineReason::OtherChip:
        return ExitCode::ChipFailure;
    case DeclineReason::ImageTooLarge:
        return ExitCode::FileError;
    }
    return ExitCode::Usage;
}

// How a command ended, as an exit code; a declined one by why it was declined.
inline ExitCode ExitCodeFor(const CommandOutcome& outcome, DeclineReason declined) {
    using Kind = CommandOutcome::Kind;
    switch (outcome.kind) {
    case Kind::Done:
        return ExitCode::Success;
    case Kind::Declined:
        return ExitCodeFor(declined);
    case Kind::NoAnswer:
    case Kind::DeviceError:
    case Kind::Stopped:
        return ExitCode::ChipFailure;
    case Kind::Mismatch:
        return ExitCode::VerifyMismatch;
    case Kind::FileError:
        return ExitCode::FileError;
    case Kind::NotApplicable:
        return ExitCode::Usage;
    case Kind::PortError:
        return ExitCode::PortError;
    }
    return ExitCode::ChipFailure;
}

inline int ExitValue(ExitCode code) {
    return static_cast<int>(code);
}
