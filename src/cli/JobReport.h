#pragma once

#include "ops/ExitCode.h"

#include <cstdint>
#include <optional>
#include <string>

// What one job did to one chip, for the lines, the programming log and the JSON events.
struct JobReport {
    ExitCode code = ExitCode::Success;
    // "done", "unchanged", "mismatch", "not-blank", "no-answer", "device-error", "stopped",
    // "declined", "not-applicable", "file-error", "port-error", "usage"
    std::string outcome = "done";
    std::string chip;      // "AT89C2051"; empty when not known
    std::string signature; // "1E 21 00"; empty when none was read
    std::string crc32;     // of the image programmed or the memory checked; empty for none
    std::optional<uint64_t> serial;
    int mismatchCount = 0;
    int mismatchAddress = 0;
    // How long the chip took, from the end of a loop's wait for it.
    double seconds = 0;
};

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
