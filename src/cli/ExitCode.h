#pragma once

// The exit codes of tarnix-cli, as the manual page and the README list them.
enum class ExitCode : int {
    Success = 0,
    ChipFailure = 1, // the device answered wrongly or not at all, or the chip is unknown
    Usage = 2,       // bad arguments, or a question no option answered
    VerifyMismatch = 3,
    FileError = 4,
    PortError = 5,
};

inline int ExitValue(ExitCode code) {
    return static_cast<int>(code);
}
