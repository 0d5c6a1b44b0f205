// tarnix-sim: the programmer simulator on a pseudo-terminal.

#include "DeviceModel.h"
#include "PtyServer.h"
#include "SimOptions.h"

#include "ChipTable.h"
#include "TarnixVersion.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

int main(int argc, char** argv) {
    SimOptionsResult parsed = ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::fprintf(stderr, "tarnix-sim: %s\nСправка: tarnix-sim --help\n", parsed.error.c_str());
        return 2;
    }
    const SimOptions& options = *parsed.options;
    if (options.help) {
        std::fputs(SimUsage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("tarnix-sim %s\n", TarnixVersion);
        return 0;
    }

    // SIGINT and SIGTERM are taken by a waiting thread rather than a handler, so stopping
    // is an ordinary call. Blocked before any thread starts, so every thread inherits it.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    DeviceModel device(options.device);
    PtyServer server(device, options.server);
    if (!server.open()) {
        std::fprintf(stderr, "tarnix-sim: %s\n", server.error().c_str());
        return 1;
    }
    std::printf("%s\n", server.devicePath().c_str());
    std::fflush(stdout);
    std::string line = options.server.pace ? ", темп линии 19200 бод" : "";
    if (options.server.latencyMs > 0)
        line += ", задержка ответов " + std::to_string(options.server.latencyMs) + " мс";
    std::fprintf(stderr, "tarnix-sim: %s на %s%s\n",
                 std::string(ChipTable[device.chip()].Name).c_str(), server.devicePath().c_str(),
                 line.c_str());

    std::thread waiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    });
    if (!server.run()) {
        std::fprintf(stderr, "tarnix-sim: %s\n", server.error().c_str());
        waiter.detach();
        return 1;
    }
    // After a hang-up the line is gone, but the simulator stays until it is stopped.
    waiter.join();
    return 0;
}
