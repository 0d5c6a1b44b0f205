// Reading and programming a 20480-byte Flash (AT89C55) the way the program does it, with
// its real progress windows:
//
//  1. through the in-process simulator: what the engines, the device model and the progress
//     windows cost on their own (also with no window, to show the window's share);
//  2. through the pseudo-terminal server, unpaced, against the floor: the same byte exchange
//     driven by bare write/poll/read calls on the terminal, with no engine and no window
//     (separate medians, and BM_PtyPaired, which times both in turn within each iteration
//     and holds up better on a busy machine);
//  3. through the pseudo-terminal server paced at 19200 baud, against the line time: ten bit
//     times per byte, 33 + 1 bytes per 32-byte block read, 4 bytes per programmed byte.
//
// The paced runs take real line time (a 20 KB programming run about 43 s), so they run once;
// the paced programming run uses a 2 KB image by default (BM_PacedProgram/20480 for all).
// Ratios are printed at the end. Run: build/bench/ops/bench_transfers

#include "BareLine.h"
#include "DeviceModel.h"
#include "PtyServer.h"
#include "SimPort.h"
#include "app/TReadForm.h"
#include "app/TWriteForm.h"
#include "chip/ChipTable.h"
#include "link/ReadChipMemory.h"
#include "link/WriteChipMemory.h"
#include "platform/PosixSerialPort.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int AT89C55 = 2;
constexpr int FlashSize = 20480;
constexpr int BlockSize = 32;
constexpr double ByteSeconds = 10.0 / 19200.0;

// Line time of a whole read: start and its echo, then 1 + 33 bytes per block; cmdEnd is not
// waited for.
double readLineSeconds(int size) {
    return (2 + size / BlockSize * 34) * ByteSeconds;
}
// Line time of a Flash programming run of `count` bytes: start, voltage and their echoes,
// 4 bytes per byte, the closing ready code.
double programLineSeconds(int count) {
    return (4 + count * 4 + 1) * ByteSeconds;
}

// A 20 KB image; the first `count` bytes are not 0xFF, so exactly `count` are programmed.
std::vector<uint8_t> image(int count) {
    std::vector<uint8_t> bytes(32769, 0xFF);
    for (int i = 0; i < count; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<uint8_t>((i * 31 + 7) & 0x7F);
    return bytes;
}

DeviceConfig at89c55() {
    DeviceConfig config;
    config.chip = AT89C55;
    config.flash = image(FlashSize);
    return config;
}

ProgramState programState() {
    ProgramState state;
    state.CurrentChip = AT89C55;
    state.ProgVoltage = 12;
    return state;
}

// The windows the program shows, made once as the program does.
TReadForm& readWindow() {
    static TReadForm window;
    return window;
}
TWriteForm& writeWindow() {
    static TWriteForm window;
    return window;
}

// ---- 1. In-process ----

void BM_InProcessRead(benchmark::State& state) {
    DeviceModel device(at89c55());
    ProgramState program = programState();
    NullProgress none;
    TransferProgress& progress = state.range(0) ? static_cast<TransferProgress&>(readWindow())
                                                : static_cast<TransferProgress&>(none);
    std::vector<uint8_t> buffer(32769, 0);
    for (auto _ : state) {
        SimPort port(device);
        port.setRecording(false);
        if (!ReadChipMemory(&port, program, buffer, mkFlash, progress).ok()) {
            state.SkipWithError("read failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * FlashSize);
    state.SetLabel(state.range(0) ? "read window" : "no window");
}

void BM_InProcessProgram(benchmark::State& state) {
    DeviceModel device(at89c55());
    ProgramState program = programState();
    NullProgress none;
    TransferProgress& progress = state.range(0) ? static_cast<TransferProgress&>(writeWindow())
                                                : static_cast<TransferProgress&>(none);
    const std::vector<uint8_t> buffer = image(FlashSize);
    for (auto _ : state) {
        SimPort port(device);
        port.setRecording(false);
        if (!WriteChipMemory(&port, program, buffer, mkFlash, progress)) {
            state.SkipWithError("programming failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * FlashSize);
    state.SetLabel(state.range(0) ? "write window" : "no window");
}

// What the engines pay per block or byte for keeping the window alive between passes.
void BM_KeepAliveCall(benchmark::State& state) {
    TWriteForm& window = writeWindow();
    window.show("Программирование FLASH", 0, FlashSize);
    for (auto _ : state)
        window.keepAlive();
    window.hide();
}

// ---- 2. Pseudo-terminal, unpaced ----

// The simulated programmer served on a pseudo-terminal for the length of one benchmark.
class PtyRig {
public:
    explicit PtyRig(bool pace) : m_device(at89c55()), m_server(m_device, options(pace)) {}
    ~PtyRig() { m_server.stop(); }

    bool start(benchmark::State& state) {
        if (!m_server.open()) {
            state.SkipWithError(m_server.error().c_str());
            return false;
        }
        m_server.start();
        return true;
    }
    const std::string& path() const { return m_server.devicePath(); }

private:
    static PtyServerOptions options(bool pace) {
        PtyServerOptions o;
        o.pace = pace;
        return o;
    }
    DeviceModel m_device;
    PtyServer m_server;
};

std::unique_ptr<PosixSerialPort> openPort(const std::string& path, benchmark::State& state) {
    PosixSerialPort::OpenResult opened = PosixSerialPort::open(path);
    if (!opened.port) {
        state.SkipWithError("cannot open the pseudo-terminal");
        return nullptr;
    }
    opened.port->configure();
    return std::move(opened.port);
}

// The engine over the port, timed per run.
void engineRead(benchmark::State& state, bool pace) {
    PtyRig rig(pace);
    if (!rig.start(state))
        return;
    std::unique_ptr<PosixSerialPort> port = openPort(rig.path(), state);
    if (!port)
        return;
    ProgramState program = programState();
    std::vector<uint8_t> buffer(32769, 0);
    for (auto _ : state) {
        if (!ReadChipMemory(port.get(), program, buffer, mkFlash, readWindow()).ok()) {
            state.SkipWithError("read failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * FlashSize);
    state.counters["line_s"] = readLineSeconds(FlashSize);
}

void enginePrograms(benchmark::State& state, bool pace, int count) {
    PtyRig rig(pace);
    if (!rig.start(state))
        return;
    std::unique_ptr<PosixSerialPort> port = openPort(rig.path(), state);
    if (!port)
        return;
    ProgramState program = programState();
    const std::vector<uint8_t> buffer = image(count);
    for (auto _ : state) {
        if (!WriteChipMemory(port.get(), program, buffer, mkFlash, writeWindow())) {
            state.SkipWithError("programming failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * count);
    state.counters["line_s"] = programLineSeconds(count);
}

// ---- The floor: the same bytes through bare system calls ----

void BM_PtyRead(benchmark::State& state) {
    engineRead(state, false);
}

void BM_PtyReadFloor(benchmark::State& state) {
    PtyRig rig(false);
    if (!rig.start(state))
        return;
    BareLine line(rig.path());
    std::vector<uint8_t> buffer(32769, 0);
    for (auto _ : state) {
        if (!line.ok() || !line.read(buffer, FlashSize)) {
            state.SkipWithError("raw read failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * FlashSize);
}

void BM_PtyProgram(benchmark::State& state) {
    enginePrograms(state, false, FlashSize);
}

void BM_PtyProgramFloor(benchmark::State& state) {
    PtyRig rig(false);
    if (!rig.start(state))
        return;
    BareLine line(rig.path());
    const std::vector<uint8_t> buffer = image(FlashSize);
    for (auto _ : state) {
        if (!line.ok() || !line.program(buffer, FlashSize, 12)) {
            state.SkipWithError("raw programming failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * FlashSize);
}

// What a paired run measured: mean seconds per transfer of each side and the median of the
// per-pair ratios; nothing when it failed.
struct PairedTimes {
    double engine = 0;
    double floor = 0;
    double ratio = 0;
};

// Engine and floor timed in turn within each iteration, on two servers of their own, the
// order swapped every time: load that comes and goes falls on both alike. A read takes the
// whole Flash; programming takes `count` bytes.
std::optional<PairedTimes> pairedRun(benchmark::State& state, bool pace, bool program, int count) {
    PtyRig engineRig(pace);
    PtyRig floorRig(pace);
    if (!engineRig.start(state) || !floorRig.start(state))
        return std::nullopt;
    std::unique_ptr<PosixSerialPort> port = openPort(engineRig.path(), state);
    BareLine line(floorRig.path());
    if (!port || !line.ok())
        return std::nullopt;
    ProgramState chipState = programState();
    std::vector<uint8_t> buffer = image(program ? count : FlashSize);
    using Clock = std::chrono::steady_clock;
    auto runEngine = [&] {
        return program ? WriteChipMemory(port.get(), chipState, buffer, mkFlash, writeWindow()).ok()
                       : ReadChipMemory(port.get(), chipState, buffer, mkFlash, readWindow()).ok();
    };
    auto runFloor = [&] {
        return program ? line.program(buffer, count, 12) : line.read(buffer, FlashSize);
    };
    std::vector<double> ratios;
    double engineTotal = 0, floorTotal = 0;
    bool engineFirst = true;
    for (auto _ : state) {
        double engineSeconds = 0, floorSeconds = 0;
        bool ok = true;
        for (int turn = 0; turn < 2; ++turn) {
            const bool engine = (turn == 0) == engineFirst;
            const Clock::time_point start = Clock::now();
            ok = ok && (engine ? runEngine() : runFloor());
            (engine ? engineSeconds : floorSeconds) =
                std::chrono::duration<double>(Clock::now() - start).count();
        }
        if (!ok) {
            state.SkipWithError("transfer failed");
            break;
        }
        engineFirst = !engineFirst;
        engineTotal += engineSeconds;
        floorTotal += floorSeconds;
        ratios.push_back(engineSeconds / floorSeconds);
    }
    if (ratios.empty())
        return std::nullopt;
    std::sort(ratios.begin(), ratios.end());
    const double n = static_cast<double>(ratios.size());
    return PairedTimes{engineTotal / n, floorTotal / n, ratios[ratios.size() / 2]};
}

// The counter "ratio" is the median of the per-pair ratios.
void BM_PtyPaired(benchmark::State& state) {
    const bool program = state.range(0) != 0;
    const std::optional<PairedTimes> times = pairedRun(state, false, program, FlashSize);
    if (!times)
        return;
    state.counters["engine_s"] = times->engine;
    state.counters["floor_s"] = times->floor;
    state.counters["ratio"] = times->ratio;
    state.SetLabel(program ? "programming, engine / floor" : "read, engine / floor");
}

// ---- 3. Paced ----

void BM_PacedRead(benchmark::State& state) {
    engineRead(state, true);
}
void BM_PacedProgram(benchmark::State& state) {
    enginePrograms(state, true, static_cast<int>(state.range(0)));
}

// The program against a bare client on the same paced line: what each side adds to the line
// time is its reaction, per block of a read and per programmed byte. A 20 KB read; a 2 KB
// programming run keeps the pairs short (4.3 s of line time each).
void BM_PacedPaired(benchmark::State& state) {
    const bool program = state.range(0) != 0;
    const int count = program ? 2048 : FlashSize;
    const std::optional<PairedTimes> times = pairedRun(state, true, program, count);
    if (!times)
        return;
    const double line = program ? programLineSeconds(count) : readLineSeconds(FlashSize);
    const double steps = program ? count : FlashSize / BlockSize;
    const double engineReaction = (times->engine - line) / steps;
    const double floorReaction = (times->floor - line) / steps;
    state.counters["engine_s"] = times->engine;
    state.counters["floor_s"] = times->floor;
    state.counters["line_s"] = line;
    state.counters["ratio"] = times->ratio;
    state.counters["engine_reaction_ms"] = engineReaction * 1e3;
    state.counters["floor_reaction_ms"] = floorReaction * 1e3;
    state.counters["reaction_ratio"] = floorReaction > 0 ? engineReaction / floorReaction : 0;
    state.SetLabel(program ? "paced programming, engine / bare client"
                           : "paced read, engine / bare client");
}

BENCHMARK(BM_InProcessRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InProcessProgram)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeepAliveCall);
// Unpaced runs: medians of repeated single runs.
BENCHMARK(BM_PtyRead)->UseRealTime()->Iterations(1)->Repetitions(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PtyReadFloor)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PtyProgram)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PtyProgramFloor)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PtyPaired)->Arg(0)->Iterations(21)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PtyPaired)->Arg(1)->Iterations(7)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PacedPaired)->Arg(0)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PacedPaired)->Arg(1)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PacedRead)->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PacedProgram)->Arg(2048)->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's real time per iteration (the median when repeated) for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (const auto ratio = run.counters.find("ratio"); ratio != run.counters.end())
                paired[run.run_name.function_name + "/" + run.run_name.args] = ratio->second.value;
            if (median || single) {
                const std::string name = run.run_name.function_name + "/" + run.run_name.args;
                const double n = static_cast<double>(run.iterations);
                times[name] = run.real_accumulated_time / n;
                cpuTimes[name] = run.cpu_accumulated_time / n;
            }
        }
    }
    double time(const std::string& name) const { return find(times, name); }
    double cpu(const std::string& name) const { return find(cpuTimes, name); }
    std::map<std::string, double> times;
    std::map<std::string, double> cpuTimes;
    std::map<std::string, double> paired; // median per-pair ratios of BM_PtyPaired

private:
    static double find(const std::map<std::string, double>& in, const std::string& name) {
        const auto found = in.find(name);
        return found == in.end() ? 0 : found->second;
    }
};

void printRatio(const char* what, double value, double reference, const char* aim) {
    if (value > 0 && reference > 0)
        std::printf("%-52s %8.3f s / %8.3f s = %.3f  (%s)\n", what, value, reference,
                    value / reference, aim);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);

    // Engine and floor runs interleaved, so a busy machine slows both alike.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave); // options given later win
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n");
    printRatio("in-process read, read window / no window", reporter.time("BM_InProcessRead/1"),
               reporter.time("BM_InProcessRead/0"), "the window's share");
    printRatio("in-process programming, write window / no window",
               reporter.time("BM_InProcessProgram/1"), reporter.time("BM_InProcessProgram/0"),
               "the window's share");
    printRatio("pty read 20 KB, engine / raw floor, wall clock", reporter.time("BM_PtyRead/"),
               reporter.time("BM_PtyReadFloor/"), "aim: at most 1.3");
    printRatio("pty read 20 KB, engine / raw floor, CPU", reporter.cpu("BM_PtyRead/"),
               reporter.cpu("BM_PtyReadFloor/"), "aim: at most 1.3");
    printRatio("pty programming 20 KB, engine / raw floor, wall clock",
               reporter.time("BM_PtyProgram/"), reporter.time("BM_PtyProgramFloor/"),
               "aim: at most 1.3");
    printRatio("pty programming 20 KB, engine / raw floor, CPU", reporter.cpu("BM_PtyProgram/"),
               reporter.cpu("BM_PtyProgramFloor/"), "aim: at most 1.3");
    for (const auto& [name, ratio] : reporter.paired)
        std::printf("%-52s %.3f  (aim: at most 1.3)\n",
                    name == "BM_PtyPaired/0"
                        ? "pty read 20 KB, engine / floor, paired median"
                        : "pty programming 20 KB, engine / floor, paired median",
                    ratio);
    printRatio("paced read 20 KB / line time", reporter.time("BM_PacedRead/"),
               readLineSeconds(FlashSize), "aim: at most 1.01");
    for (const auto& [name, time] : reporter.times) {
        if (name.rfind("BM_PacedProgram/", 0) != 0)
            continue;
        const int bytes = std::stoi(name.substr(16));
        const std::string what = "paced programming " + std::to_string(bytes) + " B / line time";
        printRatio(what.c_str(), time, programLineSeconds(bytes), "aim: at most 1.01");
    }
    benchmark::Shutdown();
    return 0;
}
