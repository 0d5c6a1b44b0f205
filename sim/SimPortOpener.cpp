/*
 * Maps port names to slots, each holding the device, failure reason, record and counters for one
 * name. attach() and fail() set up a slot, open() hands out a port on it, and that port updates
 * the slot as it is used and destroyed. Counts and the record therefore add up over successive
 * opens.
 */
#include "SimPortOpener.h"

#include "SimPort.h"
#include "platform/SystemReason.h"

#include <cerrno>

struct SimPortOpener::Slot {
    ByteDevice* device = nullptr;
    // line() can create a slot before attach(); opening that name then fails with this reason.
    std::string error = PortReason(ENOENT);
    LineRecord record;
    int opens = 0;
    int configures = 0;
    int discards = 0;
    bool open = false;
};

namespace {
// The port handed out by the opener: a SimPort that tells its slot when it closes. The slot
// is shared so that a port may outlive the opener.
class OpenedSimPort : public SerialPort {
public:
    explicit OpenedSimPort(std::shared_ptr<SimPortOpener::Slot> slot)
        : m_slot(std::move(slot)), m_port(*m_slot->device, m_slot->record) {
        m_slot->open = true;
        ++m_slot->opens;
    }
    ~OpenedSimPort() override { m_slot->open = false; }

    bool configure() override {
        ++m_slot->configures;
        return m_port.configure();
    }
    int read(uint8_t* data, int count) override { return m_port.read(data, count); }
    int write(const uint8_t* data, int count) override { return m_port.write(data, count); }
    bool discardInput() override {
        ++m_slot->discards;
        return m_port.discardInput();
    }

private:
    // Must stay declared before m_port, which is built from the slot's device and record.
    std::shared_ptr<SimPortOpener::Slot> m_slot;
    SimPort m_port;
};
} // namespace

SimPortOpener::SimPortOpener() = default;
SimPortOpener::~SimPortOpener() = default;

SimPortOpener::Slot& SimPortOpener::slot(const std::string& portName) {
    auto& entry = m_slots[portName];
    if (!entry)
        entry = std::make_shared<Slot>();
    return *entry;
}

const SimPortOpener::Slot* SimPortOpener::find(const std::string& portName) const {
    const auto it = m_slots.find(portName);
    return it == m_slots.end() ? nullptr : it->second.get();
}

void SimPortOpener::attach(const std::string& portName, ByteDevice& device) {
    Slot& entry = slot(portName);
    // A port already open keeps the device it was built with; the new one serves later opens.
    entry.device = &device;
    entry.error.clear();
}

void SimPortOpener::fail(const std::string& portName, const std::string& error) {
    slot(portName).error = error;
}

PortOpenResult SimPortOpener::open(const std::string& portName) {
    PortOpenResult result;
    result.devicePath = "sim:" + portName;
    // Uses find() rather than slot(), so trying an unknown name adds no entry; its reason comes
    // from a temporary Slot.
    const auto it = m_slots.find(portName);
    if (it == m_slots.end() || !it->second->device || !it->second->error.empty()) {
        result.error = it == m_slots.end() ? Slot().error : it->second->error;
        return result;
    }
    // Tested last, so a name set to fail while its port is held reports that reason, not EBUSY.
    if (it->second->open) {
        result.error = PortReason(EBUSY);
        return result;
    }
    result.port = std::make_unique<OpenedSimPort>(it->second);
    return result;
}

LineRecord& SimPortOpener::line(const std::string& portName) {
    return slot(portName).record;
}

// Asking about a name with no slot gives 0 and leaves the map unchanged.
int SimPortOpener::openCount(const std::string& portName) const {
    const Slot* entry = find(portName);
    return entry ? entry->opens : 0;
}

int SimPortOpener::configureCount(const std::string& portName) const {
    const Slot* entry = find(portName);
    return entry ? entry->configures : 0;
}

int SimPortOpener::discardCount(const std::string& portName) const {
    const Slot* entry = find(portName);
    return entry ? entry->discards : 0;
}

bool SimPortOpener::isOpen(const std::string& portName) const {
    const Slot* entry = find(portName);
    return entry && entry->open;
}
