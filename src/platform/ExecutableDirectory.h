#pragma once

#include <string>

// The directory of the running executable with a trailing separator, from the system
// (/proc/self/exe, GetModuleFileNameW on Windows), else from `argv0`.
std::string ExecutableDirectory(const char* argv0);
