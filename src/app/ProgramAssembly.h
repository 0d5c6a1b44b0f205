#pragma once

#include "chip/ProgramState.h"
#include "platform/TerminationSignals.h"

#include <functional>
#include <memory>
#include <string>

class MainFormServices;
class PortLink;
class PortOpener;
class Prompts;
class QApplication;
class QSocketNotifier;
class TMainForm;
class TStartForm;

// The program put together once: its state and configuration place, the port opener, the
// prompts, the services, the start window and the main window it hands over to. main() runs
// it on the system's ports; the start-up benchmark and the screenshot tool put in parts of
// their own.
class ProgramAssembly {
public:
    // Parts left null are the program's own: the system's ports as the configuration maps
    // them, Qt's dialogs, the configuration file and help.
    struct Parts {
        PortOpener* opener = nullptr;
        Prompts* prompts = nullptr;
        MainFormServices* services = nullptr;
    };

    // Needs the QApplication. Puts Qt's own texts in Russian, then chooses the configuration
    // directory (ProgramDir) first: the port names map through it.
    explicit ProgramAssembly(Parts parts);
    ProgramAssembly();
    ~ProgramAssembly();
    ProgramAssembly(const ProgramAssembly&) = delete;
    ProgramAssembly& operator=(const ProgramAssembly&) = delete;

    ProgramState& state() { return m_state; }
    // Where the start and the Port menu list the serial devices: a folder laid out like /.
    // By default the machine's own, or TARNIX_DEVICE_ROOT's (SerialDeviceRoot).
    void setDeviceRoot(const std::string& root) { m_deviceRoot = root; }
    PortOpener& opener() { return *m_opener; }
    Prompts& prompts() { return *m_prompts; }
    MainFormServices& services() { return *m_services; }

    // Runs once the main window exists and before it is first shown.
    void onMainWindow(std::function<void(TMainForm&)> hook) { m_hook = std::move(hook); }

    // Makes the main window on first use and shows it: the start window's hand-over.
    void openMainWindow();
    // Null until the hand-over.
    TMainForm* mainForm() const { return m_mainForm.get(); }

    // The start window, probing the ports as it is made (COM1 to COM4, the port saved in
    // Tarnix.ini, the serial devices present): it hands over to the main window or shows the
    // no-port screen. The program ends when either closes.
    // SIGTERM, SIGHUP and SIGINT end the program as the exit command does: settings saved,
    // the port let go. Also installed by start().
    void watchTerminationSignals();
    // What such a signal runs: a running command is brought to its end first (its transfer
    // stopped, its questions closed), then the program closes.
    void endProgram();

    TStartForm& start(QApplication& app);

private:
    ProgramState m_state;
    std::unique_ptr<PortOpener> m_ownOpener;
    std::unique_ptr<Prompts> m_ownPrompts;
    std::unique_ptr<MainFormServices> m_ownServices;
    PortOpener* m_opener = nullptr;
    Prompts* m_prompts = nullptr;
    MainFormServices* m_services = nullptr;
    std::string m_deviceRoot;
    std::unique_ptr<PortLink> m_link;
    std::unique_ptr<TStartForm> m_start;
    std::unique_ptr<TMainForm> m_mainForm;
    std::function<void(TMainForm&)> m_hook;
    TerminationSignals m_signals;
    std::unique_ptr<QSocketNotifier> m_signalNotifier;
};
