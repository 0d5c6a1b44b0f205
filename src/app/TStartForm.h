#pragma once

#include "app/PortProbe.h"
#include "app/SystemInfoTool.h"
#include "chip/ProgramState.h"
#include "platform/PortOpener.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;

// What the start window needs from the program around it.
struct StartServices {
    std::function<void()> openMainWindow;               // hand-over when a port was found
    std::function<SystemInfoTool()> findSystemInfoTool; // empty program when there is none
    std::function<void(const SystemInfoTool&)> startProgram;
    std::function<void(int context)> showHelp;
    std::function<std::string()> savedPort;                 // Tarnix.ini's port; empty for none
    std::function<std::vector<SerialDevice>()> listDevices; // the serial devices present
};

// The first window: probes the ports while it is created (COM1 to COM4, the saved device,
// the devices present: ProbePorts), then either hands over to the main window or, with no
// port at all, says so, lists what was tried, and offers help and a system-information tool.
class TStartForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 110;

    TStartForm(ProgramState& state, PortOpener& opener, StartServices services,
               QWidget* parent = nullptr);

    // The hand-over, or the no-port screen.
    void FormShow();

    const PortProbeResult& probe() const { return m_probe; }
    const SystemInfoTool& systemInfoTool() const { return m_systemInfo; }

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();

private:
    void FormCreate(PortOpener& opener);
    // The controls exist only for the no-port screen: with a port the window is never seen.
    void buildNoPortScreen();

    ProgramState& m_state;
    StartServices m_services;
    PortProbeResult m_probe;
    SystemInfoTool m_systemInfo;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_reasons = nullptr; // why each port failed
    QPushButton* m_button1 = nullptr;
    QPushButton* m_button2 = nullptr;
    QPushButton* m_button3 = nullptr;
};
