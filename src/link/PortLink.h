#pragma once

#include "chip/ProgramState.h"
#include "platform/ByteLog.h"
#include "platform/PortOpener.h"
#include "platform/Prompts.h"
#include "platform/SerialPort.h"

#include <memory>
#include <string>

class WatchedPort;

// Owns the port the programmer hangs on (PortHandle) and switches it between COM1 to COM4 or
// any serial device named by its path. Can write a byte log of everything on the port.
class PortLink {
public:
    PortLink(PortOpener& opener, ProgramState& state, Prompts& prompts);
    ~PortLink();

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
    SerialPort* port() const;

    // What the open port's name mapped to, e.g. "/dev/ttyS0"; empty when none is open or the
    // opener does not say.
    const std::string& devicePath() const { return m_devicePath; }

    // True once a call on the open port failed: the line is gone (an adapter pulled out).
    bool portLost() const;

    // Writes every call on the port from now on, with its time, to the file at `path`
    // (replacing it); the open port is reopened to go through the log. False, with the
    // system's reason in byteLogError(), when the file cannot be written.
    bool startByteLog(const std::string& path);
    void stopByteLog();
    bool byteLogOn() const { return m_log.isOpen(); }
    const std::string& byteLogPath() const { return m_logPath; }
    const std::string& byteLogError() const { return m_log.error(); }

    // Device path and system reason of the last failed open, for the user's detail.
    const std::string& lastOpenFailure() const { return m_lastFailure; }

private:
    PortOpener& m_opener;
    ProgramState& m_state;
    Prompts& m_prompts;
    void reopen();

    ByteLog m_log; // before the port: a tracing port writes to it
    std::string m_logPath;
    std::unique_ptr<WatchedPort> m_port;
    std::string m_devicePath;
    std::string m_lastFailure;
};

// The one message every chip command shows when the device did not answer at all.
void ShowNoAnswer(Prompts& prompts, const std::string& caption);
