// The program started as main.cpp starts it, with one difference: COM1 is the in-process
// simulated programmer (an AT89C55 holding a 20 KB image), so no device is needed. Prints one
// line to standard output and ends:
//
//   tarnix_start_probe show   "shown <ns>"  the monotonic clock at the main window's first
//                             show event (the benchmark compares it with its own clock taken
//                             just before starting this process)
//   tarnix_start_probe read   "read <ms> <peak KiB after show> <peak KiB after read>" after a
//                             full Flash read through the main window's read command
//
// or "error <reason>". A message box would wait for a user who is not there, so any message
// the program asks for is answered at once and reported as an error.

#include "DeviceModel.h"
#include "SimPortOpener.h"
#include "app/ProgramAssembly.h"
#include "app/TMainForm.h"
#include "app/TStartForm.h"
#include "chip/ChipTable.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <time.h>

namespace {

constexpr int AT89C55 = 2;
constexpr int FlashSize = 20480;

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The process's peak resident set ("VmHWM"), in KiB; 0 when the kernel does not say.
long peakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

std::vector<uint8_t> flashImage() {
    std::vector<uint8_t> bytes(FlashSize);
    for (int i = 0; i < FlashSize; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<uint8_t>((i * 31 + 7) % 255);
    return bytes;
}

// Answers every question at once and remembers the first one.
class UnattendedPrompts : public Prompts {
public:
    MessageAnswer showMessage(const MessageRequest& request) override {
        note(request.caption + ": " + request.text);
        return request.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    }
    std::optional<FileDialogResult> openFile(const FileDialogRequest& request) override {
        note("file dialog " + request.title);
        return std::nullopt;
    }
    std::optional<FileDialogResult> saveFile(const FileDialogRequest& request) override {
        note("file dialog " + request.title);
        return std::nullopt;
    }
    std::optional<FontChoice> chooseFont(const FontChoice&) override {
        note("font dialog");
        return std::nullopt;
    }
    const std::string& first() const { return m_first; }

private:
    void note(const std::string& what) {
        if (m_first.empty())
            m_first = what;
    }
    std::string m_first;
};

void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "show";
    if (mode != "show" && mode != "read") {
        std::fprintf(stderr, "usage: %s show|read\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);

    DeviceConfig device;
    device.chip = AT89C55;
    device.flash = flashImage();
    DeviceModel programmer(device);
    SimPortOpener opener;
    opener.attach("COM1", programmer);

    UnattendedPrompts prompts;
    ProgramAssembly program({&opener, &prompts, nullptr}); // TARNIX_CONFIG_DIR when set
    ProgramState& state = program.state();
    // The moment of the first show event, once the window's own show handling has run.
    long long shownAt = 0;
    program.onMainWindow([&](TMainForm& form) {
        QObject::connect(&form, &TMainForm::shown, [&] {
            if (shownAt == 0)
                shownAt = monotonicNs();
        });
    });
    program.start(app).FormShow();
    TMainForm* mainForm = program.mainForm();

    if (!mainForm || shownAt == 0) {
        say("error the main window was not shown" +
            (prompts.first().empty() ? std::string() : " (" + prompts.first() + ")"));
        return 1;
    }
    if (!prompts.first().empty()) {
        say("error message at start: " + prompts.first());
        return 1;
    }
    // Ends the program the ordinary way, without the farewell window nobody would close.
    auto finish = [&] {
        state.NotEndMessage = true;
        mainForm->close();
    };
    if (mode == "show") {
        say("shown " + std::to_string(shownAt));
        finish();
        return 0;
    }

    // Read from the event loop, as a click on the read button would, once the window is up.
    int code = 0;
    QTimer::singleShot(0, &app, [&] {
        const long afterShow = peakKiB();
        if (auto* automatic = mainForm->findChild<QCheckBox*>("cbAuto"))
            automatic->setChecked(true); // the chip is identified first, as the user would let it
        const auto from = std::chrono::steady_clock::now();
        mainForm->tbReadChipClick();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from)
                .count();
        const std::span<const uint8_t> flash = mainForm->image(mkFlash).bytes();
        if (!prompts.first().empty()) {
            say("error message during the read: " + prompts.first());
            code = 1;
        } else if (state.CurrentChip != AT89C55 ||
                   !std::equal(device.flash.begin(), device.flash.end(), flash.begin())) {
            say("error the read did not bring the 20 KB image into the Flash view");
            code = 1;
        } else {
            say("read " + std::to_string(ms) + " " + std::to_string(afterShow) + " " +
                std::to_string(peakKiB()));
        }
        finish();
        app.quit();
    });
    app.exec();
    return code;
}
