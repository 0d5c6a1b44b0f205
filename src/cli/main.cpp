// tarnix-cli: the programmer's commands from a command line, for scripts and production
// benches. Runs one operation on one or several ports and ends with an exit code.

#include "CliJob.h"
#include "CliOptions.h"
#include "Configuration.h"
#include "ConsoleOutput.h"
#include "IniProfile.h"
#include "PortNames.h"
#include "SystemPortOpener.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#ifndef _WIN32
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

} // namespace

int main(int argc, char** argv) {
    const CliParse parsed = ParseCliArgs(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::fprintf(stderr, "tarnix-cli: %s\nСправка: tarnix-cli --help\n", parsed.error.c_str());
        return ExitValue(ExitCode::Usage);
    }
    const CliOptions& options = *parsed.options;
    if (options.help) {
        std::fputs(CliUsage().c_str(), stdout);
        return 0;
    }

    // The same Tarnix.ini as the window: its port, and the [Ports] devices behind COM1..COM4.
    const std::string iniPath =
        ConfigFilePath(ConfigDirectoryForThisRun(executableDirectory(argv[0])));
    std::vector<std::string> ports = options.ports;
    if (ports.empty()) {
        const std::optional<std::string> saved = IniProfile(iniPath).find("Options", "Port");
        bool known = false;
        for (std::string_view name : ComPortNames)
            known = known || (saved && *saved == name);
        ports.push_back(known ? *saved : "COM1");
    }

    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);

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
        std::string trace = options.trace;
        if (several && !trace.empty())
            trace += "." + std::to_string(index + 1);
        codes[index] = RunJob(
            JobSetup{options, ports[index], opener, output, terminal, &stopRequested, trace});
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

    ExitCode first = ExitCode::Success;
    for (std::size_t i = 0; i < ports.size(); ++i) {
        if (several)
            console.line(true, "summary: " + ports[i] + " " + std::to_string(ExitValue(codes[i])) +
                                   (codes[i] == ExitCode::Success ? " ok" : " failed"));
        if (first == ExitCode::Success)
            first = codes[i];
    }
    return ExitValue(first);
}
