#pragma once

#include "PortOpener.h"
#include "ProgramState.h"
#include "Prompts.h"
#include "SerialPort.h"

#include <memory>
#include <string>

// Owns the port the programmer hangs on (PortHandle) and switches it between COM1 to COM4.
class PortLink {
public:
    PortLink(PortOpener& opener, ProgramState& state, Prompts& prompts);

    // Opens the named port and drops what waited in its input; on failure there is no port
    // (every exchange then fails at its first write). Does not touch PortName.
    bool open(const std::string& portName);

    // Applies the programmer's line settings to the open port; the result is not examined.
    void ConfigurePort();

    // Switches to the named port. When it cannot be opened, tells the user, reopens the
    // previous port (unconfigured, as it happens) and returns false with PortName unchanged.
    bool ExchangePort(const std::string& portName);

    void close();

    // Drops whatever the device sent that nobody read (a late answer to an earlier command),
    // so that the next exchange starts clean. Commands do this once, before their first
    // exchange; never in the middle of one.
    void discardInput();

    // The open port, or null when none is open.
    SerialPort* port() const { return m_port.get(); }

    // Device path and system reason of the last failed open, for the user's detail.
    const std::string& lastOpenFailure() const { return m_lastFailure; }

private:
    PortOpener& m_opener;
    ProgramState& m_state;
    Prompts& m_prompts;
    std::unique_ptr<SerialPort> m_port;
    std::string m_lastFailure;
};

// The one message every chip command shows when the device did not answer at all.
void ShowNoAnswer(Prompts& prompts, const std::string& caption);
