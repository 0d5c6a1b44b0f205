// Cost of the POSIX serial port on top of the line: one byte out, a 33-byte block back, as a
// bulk read does per block. Both loops talk to the same kind of unpaced pseudo-terminal
// server, so the difference is what PosixSerialPort adds. Run: build/bench/link/bench_link

#include "PtyServer.h"
#include "platform/PosixSerialPort.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int BlockSize = 33;
constexpr uint8_t Command = 0x03;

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

// A served pseudo-terminal with a device that answers blocks.
class ServedLine {
public:
    ServedLine() : m_server(m_device) {
        m_ok = m_server.open();
        if (m_ok)
            m_server.start();
    }
    ~ServedLine() { m_server.stop(); }
    bool ok() const { return m_ok; }
    const std::string& path() const { return m_server.devicePath(); }

private:
    BlockDevice m_device;
    PtyServer m_server;
    bool m_ok = false;
};

// The exchange through the program's serial port.
class PortExchange {
public:
    explicit PortExchange(const std::string& path) {
        m_port = PosixSerialPort::open(path).port;
        if (m_port)
            m_port->configure();
    }
    bool ok() const { return m_port != nullptr; }
    bool operator()() {
        uint8_t command = Command;
        return m_port->write(&command, 1) == 1 && m_port->read(m_block, BlockSize) == BlockSize;
    }

private:
    std::unique_ptr<PosixSerialPort> m_port;
    uint8_t m_block[BlockSize];
};

// The least a program can do: write, then poll and read until the block is in.
class RawExchange {
public:
    explicit RawExchange(const std::string& path) {
        m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_fd < 0)
            return;
        termios tio{};
        tcgetattr(m_fd, &tio);
        cfmakeraw(&tio);
        tcsetattr(m_fd, TCSANOW, &tio);
    }
    ~RawExchange() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_fd >= 0; }
    bool operator()() {
        uint8_t command = Command;
        if (::write(m_fd, &command, 1) != 1)
            return false;
        int got = 0;
        while (got < BlockSize) {
            pollfd pfd{m_fd, POLLIN, 0};
            if (poll(&pfd, 1, 1000) <= 0)
                return false;
            ssize_t n = ::read(m_fd, m_block + got, static_cast<size_t>(BlockSize - got));
            if (n > 0)
                got += static_cast<int>(n);
        }
        return true;
    }

private:
    int m_fd = -1;
    uint8_t m_block[BlockSize];
};

template <class Exchange> void runExchange(benchmark::State& state) {
    ServedLine line;
    if (!line.ok()) {
        state.SkipWithError("cannot create the pseudo-terminal");
        return;
    }
    Exchange exchange(line.path());
    if (!exchange.ok()) {
        state.SkipWithError("cannot open the pseudo-terminal");
        return;
    }
    for (auto _ : state) {
        if (!exchange()) {
            state.SkipWithError("exchange failed");
            break;
        }
    }
}

void BM_PosixSerialPortExchange(benchmark::State& state) {
    runExchange<PortExchange>(state);
}
void BM_RawPollExchange(benchmark::State& state) {
    runExchange<RawExchange>(state);
}

// Both exchanges in turn within each iteration, each on its own line, timed apart: whatever
// else the machine does then weighs on both alike. The ratio of the two medians is the
// number to watch.
void BM_PortVersusRaw(benchmark::State& state) {
    ServedLine portLine;
    ServedLine rawLine;
    if (!portLine.ok() || !rawLine.ok()) {
        state.SkipWithError("cannot create the pseudo-terminals");
        return;
    }
    PortExchange port(portLine.path());
    RawExchange raw(rawLine.path());
    if (!port.ok() || !raw.ok()) {
        state.SkipWithError("cannot open the pseudo-terminals");
        return;
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> portNs;
    std::vector<double> rawNs;
    auto timed = [](auto& exchange, std::vector<double>& samples) {
        auto start = Clock::now();
        bool ok = exchange();
        samples.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count());
        return ok;
    };
    bool portFirst = true; // turn about, so neither always follows the other's wake-ups
    for (auto _ : state) {
        bool ok = portFirst ? timed(port, portNs) && timed(raw, rawNs)
                            : timed(raw, rawNs) && timed(port, portNs);
        portFirst = !portFirst;
        if (!ok) {
            state.SkipWithError("exchange failed");
            return;
        }
    }
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    if (portNs.empty())
        return;
    const double portMedian = median(portNs);
    const double rawMedian = median(rawNs);
    state.counters["port_us"] = portMedian / 1000;
    state.counters["raw_us"] = rawMedian / 1000;
    state.counters["ratio"] = portMedian / rawMedian;
}

// Medians of several short runs, the separate kinds interleaved (see main): the server
// thread's wake-ups make single runs noisy, and a busy machine would otherwise favour one.
BENCHMARK(BM_PosixSerialPortExchange)->UseRealTime()->MinTime(0.2)->Repetitions(9);
BENCHMARK(BM_RawPollExchange)->UseRealTime()->MinTime(0.2)->Repetitions(9);
BENCHMARK(BM_PortVersusRaw)->UseRealTime()->MinTime(2.0);

// Prints as usual and keeps the paired ratio for the summary line.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            auto ratio = run.counters.find("ratio");
            if (run.run_type == Run::RT_Iteration && ratio != run.counters.end())
                pairedRatio = ratio->second.value;
        }
    }
    double pairedRatio = 0;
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

    // The separate runs give absolute times; their ratio swings with the machine's load.
    if (reporter.pairedRatio > 0)
        std::printf("\nPosixSerialPort / raw poll loop, 1 byte out + 33 in, paired medians: %.2f"
                    " (aim: at most 1.3)\n",
                    reporter.pairedRatio);
    benchmark::Shutdown();
    return 0;
}
