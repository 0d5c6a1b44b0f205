/*
 * Gives a test a known environment: the constructor saves and clears one variable for each name in
 * ComPortNames, set() adds the overrides the test wants, and the destructor puts the saved state
 * back.
 */
#pragma once

#include "EnvironmentVariable.h"
#include "platform/PortNames.h"

#include <cstdlib>
#include <map>
#include <string>

// Sets or clears TARNIX_COM1..4 for one test and puts the outside values back afterwards.
class PortEnvironment {
public:
    PortEnvironment() {
        for (std::string_view name : ComPortNames) {
            std::string key = "TARNIX_" + std::string(name);
            // The value is copied into the map before the unset, because the pointer from getenv
            // may not survive a change to the environment.
            if (const char* value = std::getenv(key.c_str()))
                m_saved[key] = value;
            UnsetEnvironmentVariable(key);
        }
    }
    ~PortEnvironment() {
        for (std::string_view name : ComPortNames) {
            std::string key = "TARNIX_" + std::string(name);
            auto saved = m_saved.find(key);
            if (saved != m_saved.end())
                SetEnvironmentVariable(key, saved->second);
            else
                UnsetEnvironmentVariable(key);
        }
    }
    void set(const std::string& port, const std::string& value) {
        SetEnvironmentVariable("TARNIX_" + port, value);
    }

private:
    std::map<std::string, std::string> m_saved;
};
