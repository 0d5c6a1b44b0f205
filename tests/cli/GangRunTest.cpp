// The production line of tarnix-cli as a unit: ports side by side on their threads, each
// over its own simulated programmer, chip after chip with --loop. The pause between polls is
// each port's own quarter of a second on its own clock, and swaps that port's chips.

#include "cli/GangRun.h"
#include "../files/TempDir.h"
#include "DeviceModel.h"
#include "SimPortOpener.h"
#include "TestBytes.h"
#include "cli/ConsoleOutput.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr int AT89C2051 = 4;

std::string readAll(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[512];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    return text;
}

// One opener for every port's thread; it notes which thread opened which device, so the pause
// moves the chips of the port that waits.
class SharedOpener : public PortOpener {
public:
    explicit SharedOpener(SimPortOpener& opener, std::map<std::string, DeviceModel*>& devices)
        : m_opener(opener), m_devices(devices) {}
    PortOpenResult open(const std::string& portName) override;

    DeviceModel* deviceOfThisThread() {
        const std::lock_guard<std::mutex> hold(m_lock);
        const auto it = m_threads.find(std::this_thread::get_id());
        return it == m_threads.end() ? nullptr : it->second;
    }

private:
    SimPortOpener& m_opener;
    std::map<std::string, DeviceModel*>& m_devices;
    std::mutex m_lock;
    std::map<std::thread::id, DeviceModel*> m_threads;
};

PortOpenResult SharedOpener::open(const std::string& portName) {
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        const auto it = m_devices.find(portName);
        if (it != m_devices.end())
            m_threads[std::this_thread::get_id()] = it->second;
    }
    return m_opener.open(portName);
}

class Forward : public PortOpener {
public:
    explicit Forward(PortOpener& opener) : m_opener(opener) {}
    PortOpenResult open(const std::string& portName) override { return m_opener.open(portName); }

private:
    PortOpener& m_opener;
};

class GangRun : public testing::Test {
protected:
    GangRun() : out(std::tmpfile()), err(std::tmpfile()), console(out, err) {
        // A single port runs on this thread: its clock starts afresh with each test.
        clock = {};
        pauses = 0;
    }
    ~GangRun() override {
        std::fclose(out);
        std::fclose(err);
    }

    void attach(const std::string& port, DeviceConfig config = {}) {
        config.chip = AT89C2051;
        models.push_back(std::make_unique<DeviceModel>(std::move(config)));
        opener.attach(port, *models.back());
        devices[port] = models.back().get();
    }

    // Runs the command line's job on the ports given, with the arguments after them.
    GangResult run(const std::vector<std::string>& ports, std::vector<std::string> args) {
        std::vector<std::string> all;
        for (const std::string& port : ports)
            all.insert(all.end(), {"-P", port});
        all.insert(all.end(), args.begin(), args.end());
        const CliParse parsed = ParseCliArgs(all);
        EXPECT_TRUE(parsed.options) << parsed.error;
        options = parsed.options.value_or(CliOptions{});
        GangSetup setup(options, console);
        setup.ports = ports;
        setup.files.assign(ports.size(), JobFiles{options.file, ""});
        setup.makeOpener = [this] { return std::make_unique<Forward>(shared); };
        setup.stop = &stop;
        setup.pause = [this] { pause(); };
        setup.now = [] { return clock; };
        return RunGang(setup);
    }

    // Each port's thread: a quarter of a second per pause; at every 8th pause from the 1st its
    // chip is taken out, at every 8th from the 5th a blank one put in.
    // With `stopAfter`, a port that got that far waits for the others there, and then Ctrl+C
    // comes: every port is in the middle of its wait.
    void pause() {
        clock += 250ms;
        const int at = ++pauses;
        ASSERT_LT(at, 400) << "a wait that never ends";
        if (stopAfter > 0 && at == stopAfter) {
            std::unique_lock<std::mutex> hold(barrier);
            if (++portsWaiting == static_cast<int>(devices.size())) {
                stop = true;
                allWaiting.notify_all();
            }
            ASSERT_TRUE(allWaiting.wait_for(hold, 10s, [this] { return stop.load(); }));
            return;
        }
        if (DeviceModel* device = shared.deviceOfThisThread()) {
            if (at % 8 == 1)
                device->changeSocket(SocketChange::TakeOut);
            if (at % 8 == 5)
                device->changeSocket(SocketChange::PutInBlank);
        }
    }

    std::vector<std::string> logRows(const std::string& path) {
        std::vector<std::string> rows;
        std::istringstream in(TempDir::read(path));
        std::string line;
        std::getline(in, line); // the header
        while (std::getline(in, line))
            rows.push_back(line);
        return rows;
    }

    static thread_local SocketSettle::Clock::time_point clock;
    static thread_local int pauses;
    int stopAfter = 0;
    std::mutex barrier;
    std::condition_variable allWaiting;
    int portsWaiting = 0;

    TempDir dir;
    std::string image = dir.write("fw.bin", std::string(300, '\x5A'));
    std::vector<std::unique_ptr<DeviceModel>> models;
    std::map<std::string, DeviceModel*> devices;
    SimPortOpener opener;
    SharedOpener shared{opener, devices};
    std::atomic<bool> stop{false};
    CliOptions options;
    std::FILE* out;
    std::FILE* err;
    Console console;
};

thread_local SocketSettle::Clock::time_point GangRun::clock{};
thread_local int GangRun::pauses = 0;

TEST_F(GangRun, NumbersGoInTheOrderOfP) {
    for (const char* port : {"COM1", "COM2", "COM3"})
        attach(port);
    const std::string counter = dir.file("sn.txt");
    const std::string log = dir.file("log.csv");

    const GangResult result =
        run({"COM1", "COM2", "COM3"},
            {"--serial", "flash:0x7F0:2", "--serial-start", "500", "--serial-file", counter,
             "--log", log, "write", "flash", image});

    EXPECT_EQ(result.first, ExitCode::Success) << readAll(err);
    uint64_t expected = 500;
    for (const char* port : {"COM1", "COM2", "COM3"}) {
        const std::vector<uint8_t>& flash = devices[port]->flash();
        EXPECT_EQ(flash[0x7F0] | flash[0x7F1] << 8, expected++) << port;
    }
    EXPECT_EQ(TempDir::read(counter), "503\n");
    EXPECT_EQ(logRows(log).size(), 3u);
}

TEST_F(GangRun, AFailingPortDoesNotStopTheOthers) {
    attach("COM1");
    DeviceConfig silent;
    silent.faults.silentFrom = 1;
    attach("COM2", silent);
    attach("COM3");

    const GangResult result = run({"COM1", "COM2", "COM3"}, {"write", "flash", image});

    EXPECT_EQ(result.codes,
              (std::vector<ExitCode>{ExitCode::Success, ExitCode::ChipFailure, ExitCode::Success}));
    EXPECT_EQ(result.first, ExitCode::ChipFailure);
    EXPECT_EQ(devices["COM1"]->flash()[0], 0x5A);
    EXPECT_EQ(devices["COM3"]->flash()[0], 0x5A);
    EXPECT_EQ(result.outcomes,
              (std::vector<std::pair<std::string, int>>{{"done", 2}, {"no-answer", 1}}));
}

// Two ports, three chips each, the second port's chips all failing their verification: the
// tally counts each chip once, passed or failed, and every chip has its row.
TEST_F(GangRun, TheTallyAddsUp) {
    attach("COM1");
    DeviceConfig worn;
    worn.faults.badCell = DeviceFaults::BadCell{false, 5, std::nullopt};
    attach("COM2", worn);
    const std::string log = dir.file("log.csv");

    const GangResult result =
        run({"COM1", "COM2"}, {"--loop", "--count", "3", "--log", log, "write", "flash", image});

    EXPECT_EQ(result.codes, (std::vector<ExitCode>{ExitCode::Success, ExitCode::VerifyMismatch}));
    EXPECT_EQ(result.outcomes,
              (std::vector<std::pair<std::string, int>>{{"done", 3}, {"mismatch", 3}}));
    EXPECT_EQ(logRows(log).size(), 6u);
    const std::string lines = readAll(err);
    EXPECT_NE(lines.find("(прошли 3, не прошли 3)"), std::string::npos) << lines;
}

// Ctrl+C while the ports wait for their next chips: nothing more is handed out or logged.
TEST_F(GangRun, AStopWhileWaitingHandsOutNone) {
    attach("COM1");
    attach("COM2");
    const std::string counter = dir.file("sn.txt");
    const std::string log = dir.file("log.csv");
    stopAfter = 3; // each port's third pause: its old chip is out, no new one yet

    const GangResult result =
        run({"COM1", "COM2"}, {"--loop", "--serial", "flash:0x7F0:2", "--serial-file", counter,
                               "--log", log, "write", "flash", image});

    EXPECT_EQ(result.first, ExitCode::Success) << readAll(err);
    EXPECT_EQ(TempDir::read(counter), "3\n") << "only the first chips' numbers";
    EXPECT_EQ(logRows(log).size(), 2u);
    EXPECT_EQ(result.outcomes, (std::vector<std::pair<std::string, int>>{{"done", 2}}));
}

// A port that cannot be opened ends its own loop at once: one message, no row, the others
// go on to their count.
TEST_F(GangRun, AMissingPortEndsItsLoopOnly) {
    attach("COM1");
    const std::string log = dir.file("log.csv");

    const GangResult result =
        run({"COM1", "COM2"}, {"--loop", "--count", "2", "--log", log, "identify"});

    EXPECT_EQ(result.codes, (std::vector<ExitCode>{ExitCode::Success, ExitCode::PortError}));
    EXPECT_EQ(logRows(log).size(), 2u) << "COM1's two chips";
    const std::string lines = readAll(err);
    std::size_t messages = 0;
    for (std::size_t at = 0; (at = lines.find("COM2: Открытие порта", at)) != std::string::npos;
         ++at)
        ++messages;
    EXPECT_EQ(messages, 1u) << lines;
}

// The log is the production record: a chip whose row cannot be written ends the loop.
TEST_F(GangRun, ALogThatCannotBeWrittenStopsTheLoop) {
    attach("COM1");
    std::FILE* full = std::fopen("/dev/full", "a");
    if (!full)
        GTEST_SKIP() << "no /dev/full here";
    std::fclose(full);

    const GangResult result =
        run({"COM1"}, {"--loop", "--count", "3", "--log", "/dev/full", "write", "flash", image});

    EXPECT_EQ(result.first, ExitCode::FileError);
    EXPECT_EQ(result.outcomes, (std::vector<std::pair<std::string, int>>{{"file-error", 1}}));
    EXPECT_EQ(devices["COM1"]->eraseCount(), 1) << "one chip, then the loop stopped";
}

} // namespace
