// Start-up and memory of the whole program, each sample a fresh process (tarnix_start_probe,
// the program as main.cpp assembles it, on the offscreen platform with the in-process
// simulated programmer):
//
//  - BM_StartToMainWindow: from just before the process is started until the main window's
//    first show event, on the system's monotonic clock;
//  - BM_PeakMemoryAfterRead: the process's peak resident set after the main window was shown
//    and after a full 20 KB Flash read through the read command (counters, in MiB).
//
// Run: build/bench/app/bench_app

#include <benchmark/benchmark.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// A private configuration folder, so the probe neither reads nor writes the user's settings.
class ConfigFolder {
public:
    ConfigFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarnix-start-XXXXXX");
        if (mkdtemp(pattern.data())) {
            m_path = pattern;
            setenv("TARNIX_CONFIG_DIR", m_path.c_str(), 1);
        }
    }
    ~ConfigFolder() {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }

private:
    std::string m_path;
};

struct ProbeRun {
    long long startedAt = 0; // monotonic clock just before the process was started
    std::string line;        // its one line of output; empty when it gave none
    std::string failure;
};

// Starts the probe in `mode`, waits at most 60 s for its line, then for its end.
ProbeRun runProbe(const char* mode) {
    static ConfigFolder config;
    ProbeRun run;
    int out[2];
    if (pipe(out) != 0) {
        run.failure = "no pipe";
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    char program[] = START_PROBE_PATH;
    std::string modeArg = mode;
    char* argv[] = {program, modeArg.data(), nullptr};

    pid_t child = 0;
    run.startedAt = monotonicNs();
    const int spawned = posix_spawn(&child, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        run.failure = "cannot start " + std::string(program);
        return run;
    }

    char chunk[256];
    while (run.line.find('\n') == std::string::npos) {
        pollfd pfd{out[0], POLLIN, 0};
        const int ready = poll(&pfd, 1, 60000);
        if (ready <= 0) {
            run.failure = "no answer from the probe within 60 s";
            kill(child, SIGKILL);
            break;
        }
        const ssize_t n = read(out[0], chunk, sizeof chunk);
        if (n <= 0)
            break;
        run.line.append(chunk, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (run.failure.empty() && (run.line.empty() || run.line.rfind("error", 0) == 0))
        run.failure = run.line.empty() ? "the probe ended without a word" : run.line;
    return run;
}

void BM_StartToMainWindow(benchmark::State& state) {
    for (auto _ : state) {
        const ProbeRun run = runProbe("show");
        long long shownAt = 0;
        std::istringstream words(run.line);
        std::string word;
        words >> word >> shownAt;
        if (!run.failure.empty() || word != "shown" || shownAt <= run.startedAt) {
            state.SkipWithError(run.failure.empty() ? "unexpected answer" : run.failure.c_str());
            break;
        }
        state.SetIterationTime(static_cast<double>(shownAt - run.startedAt) / 1e9);
    }
}

void BM_PeakMemoryAfterRead(benchmark::State& state) {
    double readMs = 0, afterShowKiB = 0, afterReadKiB = 0;
    for (auto _ : state) {
        const ProbeRun run = runProbe("read");
        std::istringstream words(run.line);
        std::string word;
        words >> word >> readMs >> afterShowKiB >> afterReadKiB;
        if (!run.failure.empty() || word != "read" || afterReadKiB <= 0) {
            state.SkipWithError(run.failure.empty() ? "unexpected answer" : run.failure.c_str());
            break;
        }
    }
    state.counters["read_ms"] = readMs;
    state.counters["peak_after_show_MiB"] = afterShowKiB / 1024;
    state.counters["peak_after_read_MiB"] = afterReadKiB / 1024;
}

} // namespace

BENCHMARK(BM_StartToMainWindow)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryAfterRead)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
