#pragma once

#include <cstdlib>
#include <string>

// Sets and clears environment variables the same way on POSIX and on the Windows C runtime,
// which has no setenv: there an empty value removes the variable.
inline void SetEnvironmentVariable(const std::string& key, const std::string& value) {
#ifdef _WIN32
    _putenv_s(key.c_str(), value.c_str());
#else
    setenv(key.c_str(), value.c_str(), 1);
#endif
}

inline void UnsetEnvironmentVariable(const std::string& key) {
#ifdef _WIN32
    _putenv_s(key.c_str(), "");
#else
    unsetenv(key.c_str());
#endif
}
