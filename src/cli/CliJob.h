#pragma once

#include "CliOptions.h"
#include "ExitCode.h"
#include "JobOutput.h"
#include "PortOpener.h"

#include <atomic>
#include <functional>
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
};

ExitCode RunJob(const JobSetup& setup);
