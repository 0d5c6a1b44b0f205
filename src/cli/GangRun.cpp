/*
 * Runs one job per port, chip after chip when looping, and gathers the exit codes and outcome
 * counts. RunGang prepares the log and the serial numbers first and refuses the whole run if
 * either fails, then starts runPort for each port and joins the threads before it reads their
 * results. The threads share one Line, in which each port writes its exit code to its own index.
 * After each chip goesOn decides whether that port takes another.
 */
#include "cli/GangRun.h"

#include "cli/ChipRecord.h"
#include "cli/CliJob.h"
#include "cli/ConsoleOutput.h"
#include "cli/JsonEvents.h"
#include "cli/ProductionTally.h"
#include "ops/CounterSerialSource.h"
#include "ops/ProductionLog.h"
#include "ops/ProductionTexts.h"

#include <optional>
#include <thread>

namespace {

// What every port's thread shares.
struct Line {
    explicit Line(const GangSetup& gang) : setup(gang) {}

    const GangSetup& setup;
    // Null when the run has no log, as serials is without serial numbers. Both point at locals of
    // RunGang, which stay alive until the threads are joined.
    ProductionLog* log = nullptr;
    CounterSerialSource* serials = nullptr;
    // Sized to the number of ports before the threads start, like codes, so neither vector
    // reallocates while threads use it.
    std::vector<std::optional<uint64_t>> firstNumbers;
    ProductionTally tally;
    std::vector<ExitCode> codes;
};

// Whether the loop on a port goes on after this chip.
bool goesOn(const Line& line, const JobReport& report, int chips) {
    const CliOptions& options = line.setup.options;
    if (!options.loop || (line.setup.stop && line.setup.stop->load()))
        return false;
    // A count of zero or less sets no limit. With a count of 3 the third chip arrives here as
    // chips = 3 and ends the loop.
    if (options.count > 0 && chips >= options.count)
        return false;
    // A port that is gone, a log row or a number that cannot be had: every later chip would
    // meet the same.
    return report.code != ExitCode::PortError && report.code != ExitCode::FileError;
}

void runPort(Line& line, std::size_t index) {
    const GangSetup& setup = line.setup;
    // A copy, because the file differs from port to port while setup.options is shared by the
    // threads.
    CliOptions options = setup.options;
    options.file = setup.files[index].file;
    const std::string& port = setup.ports[index];
    const bool several = setup.ports.size() > 1;
    const std::unique_ptr<PortOpener> opener = setup.makeOpener();
    ConsoleOutput output(setup.console, several ? port + ": " : "");
    std::function<void(const std::string&)> terminal;
    // One bar per terminal line: with several ports their lines would overwrite each other.
    if (!several && setup.terminal && !options.json)
        terminal = [&setup](const std::string& text) { setup.console.raw(text); };
    JsonProgressLimiter limiter;
    std::function<void(int64_t, int64_t)> progressEvent;
    if (options.json) {
        progressEvent = [&](int64_t done, int64_t total) {
            // The last step passes without asking the limiter, so a reader sees the end even if it
            // comes right after another event.
            if (done >= total || limiter.admit(JsonProgressLimiter::Clock::now()))
                setup.console.event(JsonProgressEvent(port, done, total));
        };
    }
    for (int chip = 0;; ++chip) {
        JobSetup job(options, port, *opener, output);
        job.terminal = terminal;
        job.stop = setup.stop;
        job.tracePath = setup.files[index].trace;
        job.progressEvent = progressEvent;
        job.waitForNextChip = chip > 0;
        job.pause = setup.pause;
        job.now = setup.now;
        job.log = line.log;
        // The first chip uses the number already taken for this port, or none if the run has no
        // serial numbers. Later chips get the source itself, so a number is drawn only when the
        // job asks for one.
        if (chip == 0)
            job.serial = line.firstNumbers[index];
        else
            job.serials = line.serials;
        if (options.json)
            setup.console.event(JsonStartEvent(port, OperationName(options.operation)));
        const JobResult result = RunJob(job);
        if (result.end == JobEnd::WaitEnded)
            break; // Ctrl+C while waiting for the next chip: no chip to report
        const JobReport& report = result.report;
        ExitCode& code = line.codes[index];
        // Keeps the port's first failure: a mismatch on chip 2 stays the port's code even if chip
        // 3 passes or fails in another way.
        if (code == ExitCode::Success)
            code = report.code;
        if (options.json)
            setup.console.event(ResultEvent(report, port, options));
        if (chip == 0 && !several && report.name == "no-answer" && setup.noAnswerHint) {
            for (const std::string& hint : setup.noAnswerHint(port))
                output.message(hint);
        }
        const ProductionTally::Counts counts = line.tally.add(report.name, report.passed());
        if (options.loop && result.chipMet)
            output.message(LoopLine(chip + 1, report, counts));
        // The index starts at 0, so chip + 1 is how many chips this port has handled.
        if (!goesOn(line, report, chip + 1))
            break;
    }
}

// Gives every port the same code, so the result still holds one code per port although no job ran.
void refuse(const GangSetup& setup, GangResult& result, ExitCode code, const std::string& why) {
    setup.console.line(false, "tarnix-cli: " + why);
    result.refused = true;
    result.first = code;
    result.codes.assign(setup.ports.size(), code);
}

} // namespace

GangResult RunGang(const GangSetup& setup) {
    const CliOptions& options = setup.options;
    GangResult result;
    Line line(setup);
    line.codes.assign(setup.ports.size(), ExitCode::Success);
    line.firstNumbers.resize(setup.ports.size());

    // The production log and the serial numbers: both are ready before any byte is sent, so
    // a log that cannot be written or a counter file that cannot be read costs no chip.
    std::optional<ProductionLog> log;
    if (!options.log.empty()) {
        log.emplace(options.log);
        if (const std::optional<ProductionError> error = log->open()) {
            refuse(setup, result, ExitCode::FileError, ProductionTexts::ErrorText(*error));
            return result;
        }
        line.log = &*log;
    }
    std::optional<CounterSerialSource> serials;
    if (options.serial) {
        SerialCounterOpen opened =
            SerialCounter::open(options.serialFile, options.serialStart, options.serialStep);
        if (!opened.counter) {
            refuse(setup, result, ExitCode::FileError, opened.error);
            return result;
        }
        serials.emplace(std::move(*opened.counter));
        const int count = static_cast<int>(setup.ports.size());
        // Checked before take, so a number that does not fit is refused without using up any
        // numbers.
        if (const std::optional<ProductionError> error =
                SerialPlaceProblem(options, serials->next(), count)) {
            refuse(setup, result, ExitCode::Usage, ProductionTexts::ErrorText(*error));
            return result;
        }
        // One number per port, in the order of -P, taken (and the file moved on) at once.
        const SerialTake taken = serials->take(count);
        if (taken.error) {
            refuse(setup, result, ExitCode::FileError, ProductionTexts::ErrorText(*taken.error));
            return result;
        }
        for (std::size_t i = 0; i < setup.ports.size(); ++i)
            line.firstNumbers[i] = taken.numbers[i];
        line.serials = &*serials;
    }

    // A single port runs on the calling thread. With no ports nothing runs, and the result stays
    // Success with no codes.
    if (setup.ports.size() > 1) {
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < setup.ports.size(); ++i)
            threads.emplace_back(runPort, std::ref(line), i);
        for (std::thread& thread : threads)
            thread.join();
    } else if (!setup.ports.empty()) {
        runPort(line, 0);
    }

    result.codes = line.codes;
    // First means port order, not time: Success, ChipFailure, PortError gives ChipFailure even if
    // the third port failed earlier.
    for (ExitCode code : result.codes) {
        if (result.first == ExitCode::Success)
            result.first = code;
    }
    result.outcomes = line.tally.outcomes();
    return result;
}
