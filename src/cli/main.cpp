// tarnix-cli: the programmer's commands from a command line, for scripts and production
// benches. Runs one operation on one or several ports and ends with an exit code.

#include "TarnixVersion.h"
#include "cli/ChipRecord.h"
#include "cli/CliJob.h"
#include "cli/CliOptions.h"
#include "cli/CliPorts.h"
#include "cli/CliTexts.h"
#include "cli/ConsoleOutput.h"
#include "cli/DefaultPort.h"
#include "cli/JobPaths.h"
#include "cli/JsonEvents.h"
#include "cli/NoAnswerHint.h"
#include "cli/ProductionTally.h"
#include "config/Configuration.h"
#include "config/LanguageSetting.h"
#include "i18n/LanguageChoice.h"
#include "i18n/Text.h"
#include "i18n/Translation.h"
#include "ops/ProductionLog.h"
#include "ops/SerialCounter.h"
#include "platform/IniProfile.h"
#include "platform/PortNames.h"
#include "platform/SerialDevices.h"
#include "platform/SystemPortOpener.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>
#else
#include <unistd.h>
#endif

namespace {

// Set by Ctrl+C or a termination request; the transfers stop at their next clean point.
std::atomic<bool> stopRequested{false};

// A second Ctrl+C ends the program at once, as usual.
extern "C" void requestStop(int signal) {
    stopRequested.store(true);
    std::signal(signal, SIG_DFL);
}

std::string executableDirectory(const char* argv0) {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        exe = std::filesystem::absolute(argv0, error);
    return exe.parent_path().string() + "/";
}

bool onTerminal(std::FILE* file) {
#ifdef _WIN32
    (void)file;
    return false;
#else
    return ::isatty(fileno(file)) == 1;
#endif
}

// The arguments as UTF-8, as every path of the program is: on Windows the narrow argv is in
// the ANSI code page, which cannot hold a name such as C:\\Users\\Иван, so take the wide one.
std::vector<std::string> arguments(int argc, char** argv) {
#ifdef _WIN32
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide) {
        std::vector<std::string> result;
        for (int i = 1; i < count; ++i) {
            const int size =
                WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
            std::string text(size > 0 ? static_cast<std::size_t>(size - 1) : 0, '\0');
            if (size > 1)
                WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text.data(), size, nullptr, nullptr);
            result.push_back(std::move(text));
        }
        LocalFree(wide);
        return result;
    }
#endif
    return std::vector<std::string>(argv + 1, argv + argc);
}

} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // The messages are UTF-8; the console shows them only when told so.
    SetConsoleOutputCP(CP_UTF8);
#endif
    // The language before anything is said, --help included: Language= of the window's
    // Tarnix.ini (nothing is created to look), else the environment's.
    SetLanguage(LanguageForThisRun(
        LanguageSetting(ConfigFilePath(FindConfigDirectory(executableDirectory(argv[0]))))));
    const CliParse parsed = ParseCliArgs(arguments(argc, argv));
    if (!parsed.options) {
        std::fprintf(stderr, "tarnix-cli: %s\n%s\n", parsed.error.c_str(),
                     Text("Справка: tarnix-cli --help").c_str());
        return ExitValue(ExitCode::Usage);
    }
    const CliOptions& options = *parsed.options;
    if (options.help) {
        std::fputs(CliUsage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("tarnix-cli %s\n", TarnixVersion);
        return 0;
    }

    // The same Tarnix.ini as the window: its port, and the [Ports] devices behind COM1..COM4.
    const std::string iniPath =
        ConfigFilePath(ConfigDirectoryForThisRun(executableDirectory(argv[0])));
    std::vector<std::string> ports = options.ports;
    bool comOneByDefault = false;
    if (ports.empty()) {
        const DefaultPort port = PortWhenNoneNamed(iniPath);
        comOneByDefault = !port.saved;
        ports.push_back(port.name);
    }
    // The serial devices: listed, or searched for the programmer for -P auto.
    const std::string deviceRoot = SerialDeviceRoot();
    if (options.operation == CliOperation::Ports ||
        std::find(ports.begin(), ports.end(), "auto") != ports.end()) {
        Console console(stdout, stderr);
        console.setResultsToErrors(options.json); // --json: standard output is for events only
        ConsoleOutput output(console, "");
        SystemPortOpener opener(PortsLookup(iniPath));
        const std::vector<SerialDevice> devices = ListSerialDevices(deviceRoot);
        if (options.operation == CliOperation::Ports)
            return ExitValue(ListPorts(opener, devices, deviceRoot, options.probe, output));
        const std::optional<std::string> found =
            FindProgrammerPort(opener, devices, deviceRoot, output);
        if (!found)
            return ExitValue(ExitCode::PortError);
        std::replace(ports.begin(), ports.end(), std::string("auto"), *found);
    }

    // Each job's files: one per port where a read writes, checked against each other.
    const JobPlan plan = PlanJobFiles(options, ports.size());
    if (!plan.error.empty()) {
        std::fprintf(stderr, "tarnix-cli: %s\n", plan.error.c_str());
        return ExitValue(ExitCode::Usage);
    }
    std::vector<CliOptions> jobOptions(ports.size(), options);
    for (std::size_t i = 0; i < ports.size(); ++i)
        jobOptions[i].file = plan.jobs[i].file;

    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
#ifndef _WIN32
    // A closed terminal or a dropped ssh session ends the run as Ctrl+C does, on the line.
    std::signal(SIGHUP, requestStop);
    // A reader of the results that went away must not end the jobs in the middle of a run;
    // the failed write is told by the exit code.
    std::signal(SIGPIPE, SIG_IGN);
#endif

    Console console(stdout, stderr);
    const bool several = ports.size() > 1;
    // With --json only the events go to standard output; every line of text goes to standard
    // error.
    console.setResultsToErrors(options.json);

    // The production log and the serial numbers: both are ready before any byte is sent, so
    // a log that cannot be written or a counter file that cannot be read costs no chip.
    std::optional<ProductionLog> log;
    if (!options.log.empty()) {
        log.emplace(options.log);
        if (const std::string error = log->open(); !error.empty()) {
            std::fprintf(stderr, "tarnix-cli: %s\n", error.c_str());
            return ExitValue(ExitCode::FileError);
        }
    }
    std::optional<SerialCounter> serials;
    std::vector<std::optional<uint64_t>> firstSerials(ports.size());
    if (options.serial) {
        SerialCounterOpen opened =
            SerialCounter::open(options.serialFile, options.serialStart, options.serialStep);
        if (!opened.counter) {
            std::fprintf(stderr, "tarnix-cli: %s\n", opened.error.c_str());
            return ExitValue(ExitCode::FileError);
        }
        serials = std::move(opened.counter);
        const std::string usage =
            SerialPlaceProblem(options, *serials, static_cast<int>(ports.size()));
        if (!usage.empty()) {
            std::fprintf(stderr, "tarnix-cli: %s\n", usage.c_str());
            return ExitValue(ExitCode::Usage);
        }
        // One number per port, in the order of -P, taken (and the file moved on) at once.
        const SerialCounter::TakeResult taken = serials->take(static_cast<int>(ports.size()));
        if (!taken.error.empty()) {
            std::fprintf(stderr, "tarnix-cli: %s\n", taken.error.c_str());
            return ExitValue(ExitCode::FileError);
        }
        for (std::size_t i = 0; i < ports.size(); ++i)
            firstSerials[i] = taken.numbers[i];
    }
    std::mutex serialLock;
    ProductionTally tally;

    std::vector<ExitCode> codes(ports.size(), ExitCode::Success);
    auto job = [&](std::size_t index) {
        SystemPortOpener opener(PortsLookup(iniPath));
        ConsoleOutput output(console, several ? ports[index] + ": " : "");
        std::function<void(const std::string&)> terminal;
        // One bar per terminal line: with several ports their lines would overwrite each other.
        if (!several && onTerminal(stderr) && !options.json)
            terminal = [&](const std::string& text) { console.raw(text); };
        JsonProgressLimiter limiter;
        std::function<void(int64_t, int64_t)> progressEvent;
        if (options.json) {
            progressEvent = [&](int64_t done, int64_t total) {
                if (done >= total || limiter.admit(JsonProgressLimiter::Clock::now()))
                    console.event(JsonProgressEvent(ports[index], done, total));
            };
        }
        for (int chip = 0;; ++chip) {
            JobSetup setup{
                jobOptions[index],      ports[index], opener,  output, terminal, &stopRequested,
                plan.jobs[index].trace, std::nullopt, nullptr, false,  nullptr,  nullptr};
            setup.progressEvent = progressEvent;
            setup.waitForNextChip = chip > 0;
            setup.pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(250)); };
            if (serials && chip == 0)
                setup.serial = firstSerials[index];
            // A later chip's number is taken once the chip is in the socket: a loop ended while
            // waiting hands out none.
            bool counterFailed = false;
            if (serials && chip > 0) {
                setup.serialAfterWait = [&](std::string& error) -> std::optional<uint64_t> {
                    const std::lock_guard<std::mutex> hold(serialLock);
                    const SerialCounter::TakeResult taken = serials->take(1);
                    error = taken.error;
                    counterFailed = !error.empty();
                    if (counterFailed)
                        return std::nullopt;
                    return taken.numbers.front();
                };
            }
            if (options.json)
                console.event(JsonStartEvent(ports[index], OperationName(options.operation)));
            const JobReport report = RunJob(setup);
            const bool waitEnded = chip > 0 && report.outcome == "stopped" &&
                                   stopRequested.load() && report.chip.empty();
            if (waitEnded)
                break; // Ctrl+C while waiting for the next chip: no chip to report
            if (counterFailed) {
                codes[index] = ExitCode::FileError; // no number for this chip: the loop ends
                break;
            }
            codes[index] =
                chip == 0 || codes[index] == ExitCode::Success ? report.code : codes[index];
            RecordChip(report, ports[index], jobOptions[index], log ? &*log : nullptr, output,
                       console);
            if (chip == 0 && !several && report.outcome == "no-answer") {
                const std::string device = PortDevicePath(ports[index], PortsLookup(iniPath));
                for (const std::string& line : NoAnswerHint(ports[index], device, deviceRoot))
                    output.message(line);
            }
            const ProductionTally::Counts counts =
                tally.add(report.outcome, report.code == ExitCode::Success);
            if (options.loop)
                output.message(LoopLine(chip + 1, report, counts));
            if (!options.loop || stopRequested.load() ||
                (options.count > 0 && chip + 1 >= options.count))
                break;
        }
    };
    if (several) {
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < ports.size(); ++i)
            threads.emplace_back(job, i);
        for (std::thread& thread : threads)
            thread.join();
    } else {
        job(0);
    }

    // Nothing said which port, and COM1 is not there: say what is.
    if (comOneByDefault && codes[0] == ExitCode::PortError) {
        for (const std::string& line : DevicesPresentHint(ListSerialDevices(deviceRoot)))
            console.line(false, line);
    }

    ExitCode first = ExitCode::Success;
    for (std::size_t i = 0; i < ports.size(); ++i) {
        if (several)
            console.line(true, "summary: " + ports[i] + " " + std::to_string(ExitValue(codes[i])) +
                                   (codes[i] == ExitCode::Success ? " ok" : " failed"));
        if (first == ExitCode::Success)
            first = codes[i];
    }
    if (options.json)
        console.event(JsonSummaryEvent(ExitValue(first), tally.outcomes()));
    if (console.resultsLost()) {
        console.line(false, CliTexts::ResultsLost);
        if (first == ExitCode::Success)
            first = ExitCode::FileError;
    }
    return ExitValue(first);
}
