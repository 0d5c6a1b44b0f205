/*
 * Opens and switches the serial port and stacks its wrappers. open() is the one place where m_port
 * is filled: the opener's port, inside a TracingPort if the byte log is on, with a WatchedPort
 * outermost. Since the log can only be joined there, turning it on or off goes through reopen().
 * open() itself applies no line settings; that takes a ConfigurePort() call.
 */
#include "link/PortLink.h"

#include "i18n/Format.h"
#include "link/LinkTexts.h"
#include "link/WatchedPort.h"
#include "platform/TracingPort.h"

PortLink::PortLink(PortOpener& opener, ProgramState& state, Prompts& prompts)
    : m_opener(opener), m_state(state), m_prompts(prompts) {}

// Defined here because the header only forward-declares WatchedPort, and unique_ptr needs the full
// type to delete it.
PortLink::~PortLink() = default;

bool PortLink::open(const std::string& portName) {
    m_port.reset();
    m_devicePath.clear();
    PortOpenResult result = m_opener.open(portName);
    if (!result.port) {
        m_lastFailure =
            result.devicePath.empty() ? result.error : result.devicePath + ": " + result.error;
        return false;
    }
    std::unique_ptr<SerialPort> port = std::move(result.port);
    if (m_log.isOpen()) {
        m_log.note("open " + portName + (result.devicePath.empty() ? "" : " " + result.devicePath));
        port = std::make_unique<TracingPort>(std::move(port), m_log);
    }
    m_port = std::make_unique<WatchedPort>(std::move(port));
    // Bytes a device sent while nobody listened belong to no exchange of ours.
    m_port->discardInput();
    m_devicePath = result.devicePath;
    return true;
}

SerialPort* PortLink::port() const {
    return m_port.get();
}

bool PortLink::portLost() const {
    return m_port && m_port->lost();
}

bool PortLink::startByteLog(const std::string& path) {
    // Opening the same path again would replace what has been logged so far.
    if (m_log.isOpen() && path == m_logPath)
        return true;
    if (!m_log.open(path))
        return false;
    m_logPath = path;
    reopen();
    return true;
}

void PortLink::stopByteLog() {
    if (!m_log.isOpen())
        return;
    m_port.reset(); // the tracing port writes to the log: it goes first
    m_log.close();
    m_logPath.clear();
    reopen();
}

void PortLink::reopen() {
    // Goes by PortName, not by the name last given to open().
    if (m_state.PortName.empty())
        return;
    m_port.reset();
    if (open(m_state.PortName))
        ConfigurePort();
}

void PortLink::ConfigurePort() {
    if (m_port)
        m_port->configure();
}

bool PortLink::ExchangePort(const std::string& portName) {
    const std::string previous = m_state.PortName;
    close();
    if (!open(portName)) {
        // Shown before the previous port is reopened, because a second failed open() would
        // overwrite m_lastFailure.
        m_prompts.showMessage(WarningMessage(
            LinkTexts::OpenPortCaption, Format(LinkTexts::OpenPortError, portName), m_lastFailure));
        open(previous);
        return false;
    }
    m_state.PortName = portName;
    ConfigurePort();
    return true;
}

void PortLink::close() {
    m_port.reset();
    m_devicePath.clear();
}

void PortLink::discardInput() {
    if (m_port)
        m_port->discardInput();
}

void ShowNoAnswer(Prompts& prompts, const std::string& caption) {
    prompts.showMessage(WarningMessage(caption, LinkTexts::NoAnswer));
}
