#include "PortLink.h"

#include "LinkTexts.h"

PortLink::PortLink(PortOpener& opener, ProgramState& state, Prompts& prompts)
    : m_opener(opener), m_state(state), m_prompts(prompts) {}

bool PortLink::open(const std::string& portName) {
    m_port.reset();
    PortOpenResult result = m_opener.open(portName);
    if (!result.port) {
        m_lastFailure =
            result.devicePath.empty() ? result.error : result.devicePath + ": " + result.error;
        return false;
    }
    m_port = std::move(result.port);
    // Bytes a device sent while nobody listened belong to no exchange of ours.
    m_port->discardInput();
    return true;
}

void PortLink::ConfigurePort() {
    if (m_port)
        m_port->configure();
}

bool PortLink::ExchangePort(const std::string& portName) {
    const std::string previous = m_state.PortName;
    close();
    if (!open(portName)) {
        MessageRequest message;
        message.caption = LinkTexts::OpenPortCaption;
        message.text = std::string(LinkTexts::OpenPortError) + portName + ".";
        message.icon = MessageIcon::Warning;
        message.detail = m_lastFailure;
        m_prompts.showMessage(message);
        open(previous);
        return false;
    }
    m_state.PortName = portName;
    ConfigurePort();
    return true;
}

void PortLink::close() {
    m_port.reset();
}

void PortLink::discardInput() {
    if (m_port)
        m_port->discardInput();
}

void ShowNoAnswer(Prompts& prompts, const std::string& caption) {
    MessageRequest message;
    message.caption = caption;
    message.text = LinkTexts::NoAnswer;
    message.icon = MessageIcon::Warning;
    prompts.showMessage(message);
}
