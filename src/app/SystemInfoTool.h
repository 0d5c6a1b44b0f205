#pragma once

#include <functional>
#include <string>
#include <vector>

// A program that shows the computer's hardware, started from the no-port screen.
struct SystemInfoTool {
    std::string program; // a path, or a bare name looked up in PATH
    std::vector<std::string> arguments;
};

// The candidates in the order they are tried.
std::vector<SystemInfoTool> SystemInfoCandidates();

// The first candidate that `locate` finds (it returns the full path, or empty when the program
// is not there), with its program replaced by that path; an empty program when none is found.
SystemInfoTool FindSystemInfoTool(const std::vector<SystemInfoTool>& candidates,
                                  const std::function<std::string(const std::string&)>& locate);
