// tarnix-sim: the programmer simulator on a pseudo-terminal.

#include "DeviceModel.h"
#include "PtyServer.h"
#include "SimOptions.h"
#include "SocketSwitch.h"

#include "TarnixVersion.h"
#include "chip/ChipTable.h"
#include "i18n/Format.h"
#include "i18n/LanguageChoice.h"
#include "i18n/Translation.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

int main(int argc, char** argv) {
    // The simulator keeps no settings: the environment alone says the language.
    SetLanguage(LanguageForThisRun("auto"));
    SimOptionsResult parsed = ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::fprintf(stderr, "tarnix-sim: %s\n%s\n", parsed.error.c_str(),
                     Text("Справка: tarnix-sim --help").c_str());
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
    // is an ordinary call; so are SIGUSR1 (the chip is taken out of the socket) and SIGUSR2
    // (a blank chip is put in). Blocked before any thread starts, so every thread inherits it.
    sigset_t waitedSignals;
    sigemptyset(&waitedSignals);
    sigaddset(&waitedSignals, SIGINT);
    sigaddset(&waitedSignals, SIGTERM);
    sigaddset(&waitedSignals, SIGUSR1);
    sigaddset(&waitedSignals, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &waitedSignals, nullptr);

    DeviceModel device(options.device);
    SocketSwitch socket(device);
    PtyServer server(socket, options.server);
    if (!server.open()) {
        std::fprintf(stderr, "tarnix-sim: %s\n", server.error().c_str());
        return 1;
    }
    std::printf("%s\n", server.devicePath().c_str());
    std::fflush(stdout);
    std::string line = Format(Text("%1 на %2"), ChipTable[device.chip()].Name, server.devicePath());
    if (options.server.pace)
        line += Text(", темп линии 19200 бод");
    if (options.server.latencyMs > 0)
        line += Format(Text(", задержка ответов %1 мс"), options.server.latencyMs);
    std::fprintf(stderr, "tarnix-sim: %s\n", line.c_str());

    const std::string chipName(ChipTable[device.chip()].Name);
    std::thread waiter([&] {
        for (;;) {
            int signal = 0;
            if (sigwait(&waitedSignals, &signal) != 0)
                continue;
            if (signal == SIGUSR1) {
                socket.request(SocketChange::TakeOut);
                std::fprintf(stderr, "tarnix-sim: %s\n",
                             Text("микросхема вынута из панельки").c_str());
            } else if (signal == SIGUSR2) {
                socket.request(SocketChange::PutInBlank);
                std::fprintf(
                    stderr, "tarnix-sim: %s\n",
                    Format(Text("в панельку вставлена чистая микросхема %1"), chipName).c_str());
            } else {
                server.stop();
                return;
            }
        }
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
