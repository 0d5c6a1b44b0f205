// What a USB adapter's latency timer costs a programming run: the engine programs the Flash
// of an AT90S2313 over a paced pseudo-terminal whose simulator holds every answer for the
// given time (0: no adapter; 1: an adapter in low-latency mode; 16: a common default). The
// device answers once per byte, so each byte pays the latency once on top of its line time.
// Run: build/bench/link/bench_latency

#include "DeviceModel.h"
#include "PtyServer.h"
#include "link/WriteChipMemory.h"
#include "platform/PosixSerialPort.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr int AT90S2313 = 7;
constexpr int RunBytes = 256;        // programmed per run; the 2 KB figure is scaled from it
constexpr int ChipFlashBytes = 2048; // the whole Flash of the chip
// Per programmed byte the line carries cmdData and the byte out, the acknowledge and the
// next ready code back.
constexpr double LineNsPerByte = 4.0 * PtyServer::ByteNs;

void BM_ProgramBehindLatency(benchmark::State& state) {
    DeviceConfig config;
    config.chip = AT90S2313;
    DeviceModel device(config);
    PtyServerOptions options;
    options.pace = true;
    options.latencyMs = static_cast<int>(state.range(0));
    PtyServer server(device, options);
    if (!server.open()) {
        state.SkipWithError("cannot create the pseudo-terminal");
        return;
    }
    server.start();
    std::unique_ptr<PosixSerialPort> port = PosixSerialPort::open(server.devicePath()).port;
    if (!port) {
        state.SkipWithError("cannot open the pseudo-terminal");
        return;
    }
    port->configure();

    ProgramState program;
    program.CurrentChip = AT90S2313;
    program.ProgVoltage = 12;
    std::vector<uint8_t> buffer(32769, 0xFF);
    for (int i = 0; i < RunBytes; ++i)
        buffer[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i & 0x7F);
    NullProgress progress;

    using Clock = std::chrono::steady_clock;
    double seconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        if (!WriteChipMemory(port.get(), program, buffer, mkFlash, progress)) {
            state.SkipWithError("programming failed");
            break;
        }
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    server.stop();
    if (state.iterations() == 0)
        return;
    const double perByteMs = seconds / static_cast<double>(state.iterations()) / RunBytes * 1e3;
    state.counters["ms_per_byte"] = perByteMs;
    state.counters["line_ms_per_byte"] = LineNsPerByte / 1e6;
    state.counters["est_2k_s"] = perByteMs * ChipFlashBytes / 1e3;
}

BENCHMARK(BM_ProgramBehindLatency)
    ->ArgName("latency_ms")
    ->Arg(0)
    ->Arg(1)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

} // namespace

BENCHMARK_MAIN();
