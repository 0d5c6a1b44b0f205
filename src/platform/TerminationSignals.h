#pragma once

#include <string>

// Lets an event loop end the program normally on SIGTERM, SIGHUP and SIGINT, so settings
// are saved and the port is let go as on any other exit. The handler only writes the
// signal's number to a pipe (the one thing a handler can safely do); the loop watches the
// pipe's read end, e.g. with a QSocketNotifier, and on a read calls takeSignal() and quits.
// One object at a time can be installed in a process. On Windows there is nothing to
// install: install() is false and there is no descriptor.
class TerminationSignals {
public:
    TerminationSignals() = default;
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Creates the pipe and takes over the three signals. False with error() set when the
    // system refuses, when another object is installed, or on Windows.
    bool install();
    // Gives the signals back to the handlers they had before and closes the pipe.
    void restore();

    // The descriptor to watch for reading; -1 while not installed.
    int descriptor() const { return m_read; }
    // Empties the pipe and returns the first signal that came (SIGTERM, SIGHUP or SIGINT),
    // or 0 when none had.
    int takeSignal();

    const std::string& error() const { return m_error; }

private:
    int m_read = -1;
    int m_write = -1;
    bool m_installed = false;
    std::string m_error;
};
