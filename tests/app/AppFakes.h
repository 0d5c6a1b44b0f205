#pragma once

#include "app/MainFormServices.h"
#include "platform/PortOpener.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// One list of what happened, in order, shared by the fakes below.
using EventLog = std::vector<std::string>;

class FakeSerialPort : public SerialPort {
public:
    FakeSerialPort(std::string name, EventLog& log) : m_name(std::move(name)), m_log(log) {}
    ~FakeSerialPort() override { m_log.push_back("close " + m_name); }
    bool configure() override {
        m_log.push_back("configure " + m_name);
        return true;
    }
    int read(uint8_t*, int) override { return 0; }
    int write(const uint8_t*, int count) override { return count; }
    bool discardInput() override { return true; }

private:
    std::string m_name;
    EventLog& m_log;
};

// Ports that exist are listed; any other name fails like a device without permission.
// Opens, configures and closes go to `sink` when given, else to the opener's own log.
class FakePortOpener : public PortOpener {
public:
    explicit FakePortOpener(std::set<std::string> ports, EventLog* sink = nullptr)
        : present(std::move(ports)), log(sink ? *sink : m_ownLog) {}
    PortOpenResult open(const std::string& portName) override {
        PortOpenResult result;
        result.devicePath = "/dev/fake-" + portName;
        if (!present.count(portName)) {
            log.push_back("fail " + portName);
            result.error = "Permission denied";
            return result;
        }
        log.push_back("open " + portName);
        result.port = std::make_unique<FakeSerialPort>(portName, log);
        return result;
    }

    std::set<std::string> present;

private:
    EventLog m_ownLog;

public:
    EventLog& log;
};

// Records what the main window asks of the application; the load runs a test's own step.
class FakeServices : public MainFormServices {
public:
    explicit FakeServices(EventLog& log) : m_log(log) {}
    void loadConfiguration(ProgramState& state, WindowSettings& windows) override {
        m_log.push_back("load");
        if (onLoad)
            onLoad(state, windows);
    }
    void saveConfiguration(const ProgramState&, const WindowSettings& windows) override {
        m_log.push_back("save");
        saved = windows;
    }
    int runModal(QDialog& dialog) override {
        m_log.push_back("modal " + dialog.objectName().toStdString());
        return QDialog::Accepted;
    }
    void showHelp(int context) override { m_log.push_back("help " + std::to_string(context)); }

    std::function<void(ProgramState&, WindowSettings&)> onLoad;
    WindowSettings saved; // what the last save was given

private:
    EventLog& m_log;
};
