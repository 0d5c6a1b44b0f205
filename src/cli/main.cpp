// tarnix-cli: the programmer's commands from a command line, for scripts and production
// benches. Runs one operation on one or several ports and ends with an exit code.

#include "TarnixVersion.h"
#include "cli/CliOptions.h"
#include "cli/CliPorts.h"
#include "cli/CliTexts.h"
#include "cli/ConsoleOutput.h"
#include "cli/DefaultPort.h"
#include "cli/GangRun.h"
#include "cli/JobPaths.h"
#include "cli/JsonEvents.h"
#include "cli/NoAnswerHint.h"
#include "config/Configuration.h"
#include "config/LanguageSetting.h"
#include "i18n/LanguageChoice.h"
#include "i18n/Text.h"
#include "i18n/Translation.h"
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

// Set by Ctrl+C or a termination request; the transfers stop at their next clean point, at
// most one exchange away.
std::atomic<bool> stopRequested{false};

// Every signal after the first does the same: none may end the program before each chip's
// row is written and each number handed out is on record.
extern "C" void requestStop(int signal) {
    stopRequested.store(true);
    std::signal(signal, requestStop); // where the system puts the default back (Windows)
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
    // With --json standard output carries JSON only: the version as an event, the help (for a
    // person to read) on standard error.
    if (options.help) {
        std::fputs(CliUsage().c_str(), options.json ? stderr : stdout);
        return 0;
    }
    if (options.version) {
        if (options.json)
            std::fputs(JsonVersionEvent(TarnixVersion).c_str(), stdout);
        else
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
    // With --json only the events go to standard output; every line of text goes to standard
    // error.
    console.setResultsToErrors(options.json);
    GangSetup gang(options, console);
    gang.ports = ports;
    gang.files = plan.jobs;
    gang.makeOpener = [&iniPath] {
        return std::make_unique<SystemPortOpener>(PortsLookup(iniPath));
    };
    gang.stop = &stopRequested;
    gang.terminal = onTerminal(stderr);
    gang.pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(250)); };
    gang.noAnswerHint = [&iniPath, &deviceRoot](const std::string& port) {
        return NoAnswerHint(port, PortDevicePath(port, PortsLookup(iniPath)), deviceRoot);
    };
    const GangResult result = RunGang(gang);
    if (result.refused)
        return ExitValue(result.first);

    // Nothing said which port, and COM1 is not there: say what is.
    if (comOneByDefault && result.codes[0] == ExitCode::PortError) {
        for (const std::string& line : DevicesPresentHint(ListSerialDevices(deviceRoot)))
            console.line(false, line);
    }

    ExitCode first = result.first;
    if (ports.size() > 1) {
        for (std::size_t i = 0; i < ports.size(); ++i)
            console.line(true, "summary: " + ports[i] + " " +
                                   std::to_string(ExitValue(result.codes[i])) +
                                   (result.codes[i] == ExitCode::Success ? " ok" : " failed"));
    }
    if (options.json)
        console.event(JsonSummaryEvent(ExitValue(first), result.outcomes));
    if (console.resultsLost()) {
        console.line(false, CliTexts::ResultsLost);
        if (first == ExitCode::Success)
            first = ExitCode::FileError;
    }
    return ExitValue(first);
}
