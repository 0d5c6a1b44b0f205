// Cost of the POSIX serial port on top of the line: one byte out, a 33-byte block back, as a
// bulk read does per block. Both loops talk to the same kind of unpaced pseudo-terminal
// server, so the difference is what PosixSerialPort adds. Run: build/bench/link/bench_link

#include "PosixSerialPort.h"
#include "PtyServer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int BlockSize = 33;

// Answers any byte with a 33-byte block.
class BlockDevice : public ByteDevice {
public:
    void receive(uint8_t) override { m_ready.insert(m_ready.end(), BlockSize, 0x5A); }
    std::vector<uint8_t> takeReady() override { return std::exchange(m_ready, {}); }
    std::vector<uint8_t> takeLate() override { return {}; }
    bool hungUp() const override { return false; }

private:
    std::vector<uint8_t> m_ready;
};

void BM_PosixSerialPortExchange(benchmark::State& state) {
    BlockDevice device;
    PtyServer server(device);
    if (!server.open()) {
        state.SkipWithError(server.error().c_str());
        return;
    }
    server.start();
    PosixSerialPort::OpenResult opened = PosixSerialPort::open(server.devicePath());
    if (!opened.port) {
        state.SkipWithError("cannot open the pseudo-terminal");
        return;
    }
    SerialPort& port = *opened.port;
    port.configure();

    uint8_t command = 0x03;
    uint8_t block[BlockSize];
    for (auto _ : state) {
        if (port.write(&command, 1) != 1 || port.read(block, BlockSize) != BlockSize) {
            state.SkipWithError("exchange failed");
            break;
        }
    }
    opened.port.reset();
    server.stop();
}

// The least a program can do: write, then poll and read until the block is in.
void BM_RawPollExchange(benchmark::State& state) {
    BlockDevice device;
    PtyServer server(device);
    if (!server.open()) {
        state.SkipWithError(server.error().c_str());
        return;
    }
    server.start();
    int fd = ::open(server.devicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        state.SkipWithError("cannot open the pseudo-terminal");
        return;
    }
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);

    uint8_t command = 0x03;
    uint8_t block[BlockSize];
    for (auto _ : state) {
        if (::write(fd, &command, 1) != 1) {
            state.SkipWithError("write failed");
            break;
        }
        int got = 0;
        while (got < BlockSize) {
            pollfd pfd{fd, POLLIN, 0};
            if (poll(&pfd, 1, 1000) <= 0)
                break;
            ssize_t n = ::read(fd, block + got, static_cast<size_t>(BlockSize - got));
            if (n > 0)
                got += static_cast<int>(n);
        }
        if (got != BlockSize) {
            state.SkipWithError("exchange failed");
            break;
        }
    }
    ::close(fd);
    server.stop();
}

// Medians of several short runs, the two kinds interleaved (see main): the server thread's
// wake-ups make single runs noisy, and a busy machine would otherwise favour one of the two.
BENCHMARK(BM_PosixSerialPortExchange)->UseRealTime()->MinTime(0.2)->Repetitions(9);
BENCHMARK(BM_RawPollExchange)->UseRealTime()->MinTime(0.2)->Repetitions(9);

// Prints as usual and remembers the medians, for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
                !run.error_occurred)
                medians[run.run_name.function_name] = {run.GetAdjustedRealTime(),
                                                       run.GetAdjustedCPUTime()};
        }
    }
    struct Times {
        double real;
        double cpu;
    };
    std::map<std::string, Times> medians;
};

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave); // given options come later and win
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto port = reporter.medians.find("BM_PosixSerialPortExchange");
    auto raw = reporter.medians.find("BM_RawPollExchange");
    if (port != reporter.medians.end() && raw != reporter.medians.end() && raw->second.real > 0 &&
        raw->second.cpu > 0)
        std::printf(
            "\nPosixSerialPort / raw poll loop, 1 byte out + 33 in (medians): %.2f wall clock,"
            " %.2f CPU (aim: at most 1.3)\n",
            port->second.real / raw->second.real, port->second.cpu / raw->second.cpu);
    benchmark::Shutdown();
    return 0;
}
