#pragma once

#include <string>

// Where one job on one port writes: results (standard output) and messages (standard error),
// a whole line at a time, so jobs running side by side never cut into each other's lines.
class JobOutput {
public:
    virtual ~JobOutput() = default;
    virtual void result(const std::string& line) = 0;
    virtual void message(const std::string& line) = 0;
};
