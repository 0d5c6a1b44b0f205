#pragma once

#include "cli/CliOptions.h"
#include "cli/JobOutput.h"
#include "cli/JobReport.h"
#include "ops/ExitCode.h"
#include "platform/PortOpener.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// One run of the operation on one port. Everything it needs is here or made by RunJob, so
// jobs on several ports run side by side on their own threads.
struct JobSetup {
    const CliOptions& options;
    std::string portName;
    PortOpener& opener;
    JobOutput& output;
    // Draws the progress line on the terminal; null for none.
    std::function<void(const std::string&)> terminal;
    const std::atomic<bool>* stop = nullptr; // set on Ctrl+C: transfers end cleanly
    std::string tracePath;                   // the byte log; empty for none
    // The serial number this chip gets (--serial); none without.
    std::optional<uint64_t> serial;
    // Each move of a transfer: done of total; null for none (the JSON progress events).
    std::function<void(int64_t, int64_t)> progressEvent;
    // A loop's next chip: wait until the last one is taken out and a new one answers.
    bool waitForNextChip = false;
    // Runs between the polls of that wait.
    std::function<void()> pause;
    // The serial number of the chip that came after that wait, taken only once it is there;
    // nullopt with the reason in its argument when none can be handed out. Null for none.
    std::function<std::optional<uint64_t>(std::string& error)> serialAfterWait;
};

JobReport RunJob(const JobSetup& setup);
