// tarnix-cli: the programmer's commands from a command line, for scripts and production
// benches. Runs one operation on one or several ports and ends with an exit code.

#include "CliJob.h"
#include "CliOptions.h"
#include "CliPorts.h"
#include "CliTexts.h"
#include "Configuration.h"
#include "ConsoleOutput.h"
#include "IniProfile.h"
#include "JobPaths.h"
#include "PortNames.h"
#include "SerialDevices.h"
#include "SystemPortOpener.h"
#include "TarnixVersion.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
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
    // The messages are UTF-8 Russian; the console shows them only when told so.
    SetConsoleOutputCP(CP_UTF8);
#endif
    const CliParse parsed = ParseCliArgs(arguments(argc, argv));
    if (!parsed.options) {
        std::fprintf(stderr, "tarnix-cli: %s\nСправка: tarnix-cli --help\n", parsed.error.c_str());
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
        // COM1..COM4 or a device chosen in the window's Port menu.
        const std::optional<std::string> saved = IniProfile(iniPath).find("Options", "Port");
        comOneByDefault = !saved || saved->empty();
        ports.push_back(comOneByDefault ? "COM1" : *saved);
    }
    // The serial devices: listed, or searched for the programmer for -P auto.
    const std::string deviceRoot = SerialDeviceRoot();
    if (options.operation == CliOperation::Ports ||
        std::find(ports.begin(), ports.end(), "auto") != ports.end()) {
        Console console(stdout, stderr);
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
    std::vector<ExitCode> codes(ports.size(), ExitCode::Success);
    auto job = [&](std::size_t index) {
        SystemPortOpener opener(PortsLookup(iniPath));
        ConsoleOutput output(console, several ? ports[index] + ": " : "");
        std::function<void(const std::string&)> terminal;
        // One bar per terminal line: with several ports their lines would overwrite each other.
        if (!several && onTerminal(stderr))
            terminal = [&](const std::string& text) { console.raw(text); };
        codes[index] = RunJob(JobSetup{jobOptions[index], ports[index], opener, output, terminal,
                                       &stopRequested, plan.jobs[index].trace});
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
    if (console.resultsLost()) {
        console.line(false, CliTexts::ResultsLost);
        if (first == ExitCode::Success)
            first = ExitCode::FileError;
    }
    return ExitValue(first);
}
