#pragma once

#include "cli/CliOptions.h"
#include "cli/JobOutput.h"
#include "cli/JobReport.h"
#include "ops/ExitCode.h"
#include "ops/SocketWait.h"
#include "platform/PortOpener.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class ProductionLog;
class SerialSource;

// One run of the operation on one port. Everything it needs is here or made by RunJob, so
// jobs on several ports run side by side on their own threads.
struct JobSetup {
    JobSetup(const CliOptions& jobOptions, std::string port, PortOpener& portOpener,
             JobOutput& jobOutput)
        : options(jobOptions), portName(std::move(port)), opener(portOpener), output(jobOutput) {}

    const CliOptions& options;
    std::string portName;
    PortOpener& opener;
    JobOutput& output;
    // Draws the progress line on the terminal; null for none.
    std::function<void(const std::string&)> terminal;
    const std::atomic<bool>* stop = nullptr; // set on Ctrl+C: transfers end cleanly
    std::string tracePath;                   // the byte log; empty for none
    // The serial number this chip gets (--serial), handed out before; none without.
    std::optional<uint64_t> serial;
    // Each move of a transfer: bytes done of the transfer's bytes; null for none (the JSON
    // progress events).
    std::function<void(int64_t, int64_t)> progressEvent;
    // A loop's next chip: wait until the last one is taken out and a new one answers.
    bool waitForNextChip = false;
    // Between the polls of that wait, and its clock.
    std::function<void()> pause;
    std::function<SocketSettle::Clock::time_point()> now;
    // Where the chip that came after that wait takes its number from, once it is there; null
    // for none.
    SerialSource* serials = nullptr;
    // The programming log: a row for each chip the job met; null for none.
    ProductionLog* log = nullptr;
};

// Whether the job had a chip to report on.
enum class JobEnd {
    Chip,      // it dealt with a chip, or ended before it could (its report tells why)
    WaitEnded, // stopped while waiting for a loop's next chip: there was none
};

struct JobResult {
    JobReport report;
    JobEnd end = JobEnd::Chip;
    bool chipMet = false; // the port was open and the chip there: it has its log row
};

JobResult RunJob(const JobSetup& setup);
