#pragma once

#include "ByteDevice.h"
#include "LineRecord.h"
#include "platform/PortOpener.h"

#include <map>
#include <memory>
#include <string>

// Opens "COM1" to "COM4" onto simulated devices, for tests of everything that opens ports.
// A name opens only when a device is attached to it and it is not set to fail; like a real
// port it opens exclusively, so a second open while one is held fails as busy. Each name
// keeps one LineRecord for all the ports opened on it.
class SimPortOpener : public PortOpener {
public:
    SimPortOpener();
    ~SimPortOpener() override;

    // Ports opened on `portName` talk to `device`, which must outlive them.
    void attach(const std::string& portName, ByteDevice& device);
    // Opening `portName` fails with this reason (until attach() is called again).
    void fail(const std::string& portName, const std::string& error);

    PortOpenResult open(const std::string& portName) override;

    LineRecord& line(const std::string& portName);
    int openCount(const std::string& portName) const;      // successful opens
    int configureCount(const std::string& portName) const; // configure() calls on its ports
    int discardCount(const std::string& portName) const;   // discardInput() calls on its ports
    bool isOpen(const std::string& portName) const;

    struct Slot;

private:
    Slot& slot(const std::string& portName);
    const Slot* find(const std::string& portName) const;

    std::map<std::string, std::shared_ptr<Slot>> m_slots;
};
