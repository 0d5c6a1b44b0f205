// Reading and programming a 20480-byte Flash (AT89C55) through the in-process simulator:
// what the engines and the device model cost on their own, with no line in between. The
// counter line_time_s is what the same transfer needs on a 19200-baud line (ten bit times
// per byte), for comparison. Run: build/bench/link/bench_engines

#include "DeviceModel.h"
#include "SimPort.h"
#include "chip/ChipTable.h"
#include "link/ReadChipMemory.h"
#include "link/WriteChipMemory.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int AT89C55 = 2;
constexpr int FlashSize = 20480;
constexpr double ByteTime = 10.0 / 19200.0;

std::vector<uint8_t> image() {
    std::vector<uint8_t> bytes(32769, 0xFF);
    for (int i = 0; i < FlashSize; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i * 31 + 7);
    bytes[FlashSize - 1] = 0x00; // nothing to trim
    return bytes;
}

void BM_ReadFlash20K(benchmark::State& state) {
    DeviceConfig config;
    config.chip = AT89C55;
    config.flash = image();
    DeviceModel device(config);
    ProgramState program;
    program.CurrentChip = AT89C55;
    NullProgress progress;
    std::vector<uint8_t> buffer(32769, 0xFF);
    for (auto _ : state) {
        SimPort port(device);
        port.setRecording(false);
        if (!ReadChipMemory(&port, program, buffer, mkFlash, progress).ok()) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * FlashSize);
    state.counters["line_time_s"] = (FlashSize / 32 * (1 + 33) + 2) * ByteTime;
}

void BM_ProgramFlash20K(benchmark::State& state) {
    DeviceConfig config;
    config.chip = AT89C55;
    DeviceModel device(config);
    ProgramState program;
    program.CurrentChip = AT89C55;
    program.ProgVoltage = 12;
    NullProgress progress;
    const std::vector<uint8_t> buffer = image();
    for (auto _ : state) {
        SimPort port(device);
        port.setRecording(false);
        if (!WriteChipMemory(&port, program, buffer, mkFlash, progress)) {
            state.SkipWithError("programming failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * FlashSize);
    state.counters["line_time_s"] = (FlashSize * 4 + 6) * ByteTime;
}

} // namespace

BENCHMARK(BM_ReadFlash20K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramFlash20K)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
