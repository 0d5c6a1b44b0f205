#pragma once

#include "cli/JobOutput.h"

#include <cstdio>
#include <mutex>
#include <string>

// Standard output and standard error, shared by the jobs of one run: each line is written
// whole under one lock, after the job's prefix ("COM1: " when several ports run).
class Console {
public:
    Console(std::FILE* out, std::FILE* err) : m_out(out), m_err(err) {}
    void line(bool result, const std::string& text);
    // Text for the terminal as it is (a progress line), on standard error.
    void raw(const std::string& text);
    // A JSON event line (newline included) on standard output, whole.
    void event(const std::string& line);
    // --json: standard output carries the events only, so result lines go to standard error.
    void setResultsToErrors(bool toErrors) { m_resultsToErrors = toErrors; }
    // True once a result line could not be written (the reader of standard output has gone).
    // The jobs go on regardless: a chip is never left in the middle of a run for that.
    bool resultsLost() const;

private:
    mutable std::mutex m_lock;
    std::FILE* m_out;
    std::FILE* m_err;
    bool m_resultsLost = false;
    bool m_resultsToErrors = false;
};

class ConsoleOutput : public JobOutput {
public:
    ConsoleOutput(Console& console, std::string prefix)
        : m_console(console), m_prefix(std::move(prefix)) {}
    void result(const std::string& line) override { m_console.line(true, m_prefix + line); }
    void message(const std::string& line) override { m_console.line(false, m_prefix + line); }

private:
    Console& m_console;
    std::string m_prefix;
};
