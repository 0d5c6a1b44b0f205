#pragma once

#include "cli/CliOptions.h"
#include "cli/JobPaths.h"
#include "ops/ExitCode.h"
#include "ops/SocketWait.h"
#include "platform/PortOpener.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Console;

// What a run on its ports needs from whoever starts it: the ports and their files, how each
// port's thread opens its port, where the lines go, Ctrl+C, and a loop's pause and clock.
struct GangSetup {
    GangSetup(const CliOptions& runOptions, Console& runConsole)
        : options(runOptions), console(runConsole) {}

    const CliOptions& options;
    Console& console;
    std::vector<std::string> ports;                          // in the order of -P
    std::vector<JobFiles> files;                             // one per port
    std::function<std::unique_ptr<PortOpener>()> makeOpener; // one for each port's thread
    const std::atomic<bool>* stop = nullptr;
    bool terminal = false;       // standard error is a terminal: a progress bar for a single port
    std::function<void()> pause; // between polls of a loop's wait
    std::function<SocketSettle::Clock::time_point()> now; // that wait's clock
    // The lines said after a single port's first chip got no answer (the other devices present).
    std::function<std::vector<std::string>(const std::string& port)> noAnswerHint;
};

struct GangResult {
    std::vector<ExitCode> codes;        // per port, in the order of -P: its first failing chip's
    ExitCode first = ExitCode::Success; // the first failing port's
    std::vector<std::pair<std::string, int>> outcomes; // chips by outcome, for the summary
    bool refused = false; // nothing was run: the log or the serial numbers could not be had
};

// The production line of tarnix-cli: runs the job on every port at once, one thread and one
// port each, and with --loop chip after chip on each. It opens the log and the serial
// counter before any port; hands out the first chips' numbers together, in the order of -P,
// and a later chip's once that chip is in the socket (a loop ended while waiting hands out
// none); writes the JSON events and counts the chips. A failing port does not stop the others;
// a port that cannot be opened or goes away, and a log row or a number that cannot be had,
// end the loop on that port.
GangResult RunGang(const GangSetup& setup);
