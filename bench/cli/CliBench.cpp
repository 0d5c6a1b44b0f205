// tarnix-cli on paced simulators (19200 baud on a pseudo-terminal, through the real serial
// layer), against what the line allows:
//
//  1. BM_CliVersusBare/0: reading the 20480-byte Flash of an AT89C55 with tarnix-cli's job
//     (-c AT89C55 read flash FILE: chip type, the read, the file written) against a bare client
//     sending the same bytes with write/poll/read on the same simulator;
//  2. BM_CliVersusBare/1: programming 2048 bytes (-c AT89C55 --no-erase --no-verify write flash
//     FILE) against the bare client's chip type and programming run;
//  3. BM_FourAtOnce: the same 2 KB programming on four simulators at once, one job thread each
//     as tarnix-cli runs several -P, against one simulator alone (wall time).
//
// The job is RunJob, what tarnix-cli's main() runs per port, with the system's port opener on
// the simulator's device path. Each pair runs in turn, the order swapped every iteration; the
// counter "ratio" is the median of the pair ratios. Paced runs take real line time (a 20 KB
// read about 11.3 s), so iterations are few. Run: build/bench/cli/bench_cli

#include "BareLine.h"
#include "DeviceModel.h"
#include "PtyServer.h"
#include "cli/CliJob.h"
#include "cli/CliOptions.h"
#include "platform/SystemPortOpener.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int AT89C55 = 2;
constexpr int FlashSize = 20480;
constexpr int ProgramBytes = 2048;
using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<uint8_t> image(int count) {
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>((i * 31 + 7) & 0x7F);
    return bytes;
}

// A paced simulator with an AT89C55 on a pseudo-terminal, for the length of one benchmark.
class PacedSim {
public:
    PacedSim() : m_device(config()), m_server(m_device, options()) {
        m_ok = m_server.open();
        if (m_ok)
            m_server.start();
    }
    ~PacedSim() { m_server.stop(); }
    bool ok() const { return m_ok; }
    const std::string& path() const { return m_server.devicePath(); }

private:
    static DeviceConfig config() {
        DeviceConfig c;
        c.chip = AT89C55;
        c.flash = image(FlashSize);
        return c;
    }
    static PtyServerOptions options() {
        PtyServerOptions o;
        o.pace = true;
        return o;
    }
    DeviceModel m_device;
    PtyServer m_server;
    bool m_ok = false;
};

class NoOutput : public JobOutput {
public:
    void result(const std::string&) override {}
    void message(const std::string& line) override { std::fprintf(stderr, "%s\n", line.c_str()); }
};

// A scratch folder for the image and the file read.
class Scratch {
public:
    Scratch() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarnix-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
        const std::vector<uint8_t> bytes = image(ProgramBytes);
        std::ofstream(file("image.bin"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string file(const char* name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// tarnix-cli's job for one operation on one device path; true when it succeeded.
bool cliRun(const std::vector<std::string>& args, const std::string& device) {
    std::vector<std::string> all = {"-q", "-c", "AT89C55"};
    all.insert(all.end(), args.begin(), args.end());
    const CliParse parsed = ParseCliArgs(all);
    if (!parsed.options)
        return false;
    SystemPortOpener opener;
    NoOutput output;
    return RunJob(JobSetup(*parsed.options, device, opener, output)).report.code ==
           ExitCode::Success;
}

bool bareRun(bool program, const std::string& device) {
    BareLine bare(device);
    std::vector<uint8_t> buffer(static_cast<size_t>(FlashSize));
    const std::vector<uint8_t> bytes = image(ProgramBytes);
    return bare.ok() && bare.chipType() &&
           (program ? bare.program(bytes, static_cast<int>(bytes.size()), 5)
                    : bare.read(buffer, FlashSize));
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    if (n == 0)
        return 0;
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_CliVersusBare(benchmark::State& state) {
    const bool program = state.range(0) != 0;
    PacedSim sim;
    Scratch scratch;
    if (!sim.ok()) {
        state.SkipWithError("cannot create the pseudo-terminal");
        return;
    }
    const std::vector<std::string> args =
        program ? std::vector<std::string>{"--no-erase", "--no-verify", "write", "flash",
                                           scratch.file("image.bin")}
                : std::vector<std::string>{"read", "flash", scratch.file("read.bin")};
    std::vector<double> ratios;
    double cliTotal = 0, bareTotal = 0;
    bool cliFirst = true;
    for (auto _ : state) {
        double cliSeconds = 0, bareSeconds = 0;
        bool ok = true;
        for (int turn = 0; turn < 2; ++turn) {
            const bool cli = (turn == 0) == cliFirst;
            const Clock::time_point start = Clock::now();
            ok = ok && (cli ? cliRun(args, sim.path()) : bareRun(program, sim.path()));
            (cli ? cliSeconds : bareSeconds) = since(start);
        }
        if (!ok) {
            state.SkipWithError("transfer failed");
            break;
        }
        cliFirst = !cliFirst;
        cliTotal += cliSeconds;
        bareTotal += bareSeconds;
        ratios.push_back(cliSeconds / bareSeconds);
    }
    if (ratios.empty())
        return;
    const double n = static_cast<double>(ratios.size());
    state.counters["cli_s"] = cliTotal / n;
    state.counters["bare_s"] = bareTotal / n;
    state.counters["ratio"] = median(ratios);
    state.SetLabel(program ? "program 2 KB, tarnix-cli / bare client"
                           : "read 20 KB, tarnix-cli / bare client");
}

void BM_FourAtOnce(benchmark::State& state) {
    PacedSim alone;
    PacedSim four[4];
    Scratch scratch;
    bool ok = alone.ok();
    for (const PacedSim& sim : four)
        ok = ok && sim.ok();
    if (!ok) {
        state.SkipWithError("cannot create the pseudo-terminals");
        return;
    }
    const std::vector<std::string> args = {"--no-erase", "--no-verify", "write", "flash",
                                           scratch.file("image.bin")};
    std::vector<double> ratios;
    double aloneTotal = 0, fourTotal = 0;
    bool aloneFirst = true;
    for (auto _ : state) {
        double aloneSeconds = 0, fourSeconds = 0;
        bool good = true;
        for (int turn = 0; turn < 2; ++turn) {
            const Clock::time_point start = Clock::now();
            if ((turn == 0) == aloneFirst) {
                good = good && cliRun(args, alone.path());
                aloneSeconds = since(start);
            } else {
                bool results[4] = {};
                std::vector<std::thread> threads;
                for (int i = 0; i < 4; ++i)
                    threads.emplace_back([&, i] { results[i] = cliRun(args, four[i].path()); });
                for (std::thread& thread : threads)
                    thread.join();
                fourSeconds = since(start);
                for (bool result : results)
                    good = good && result;
            }
        }
        if (!good) {
            state.SkipWithError("programming failed");
            break;
        }
        aloneFirst = !aloneFirst;
        aloneTotal += aloneSeconds;
        fourTotal += fourSeconds;
        ratios.push_back(fourSeconds / aloneSeconds);
    }
    if (ratios.empty())
        return;
    const double n = static_cast<double>(ratios.size());
    state.counters["alone_s"] = aloneTotal / n;
    state.counters["four_s"] = fourTotal / n;
    state.counters["ratio"] = median(ratios);
    state.SetLabel("program 2 KB, four simulators at once / one alone");
}

} // namespace

BENCHMARK(BM_CliVersusBare)->Arg(0)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliVersusBare)->Arg(1)->Iterations(7)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FourAtOnce)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
