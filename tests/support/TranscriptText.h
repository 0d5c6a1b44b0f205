#pragma once

// Texts the tests compare line transcripts with.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// "R33 04 b0 b1 ... b31" for the block of `bytes` starting at `first`, as the line record
// prints it.
inline std::string blockText(const std::vector<uint8_t>& bytes, int first) {
    std::string out = "R33 04";
    char hex[4];
    for (int i = first; i < first + 32; ++i) {
        std::snprintf(hex, sizeof hex, " %02X", bytes[static_cast<size_t>(i)]);
        out += hex;
    }
    return out;
}

// The calls of a byte log, time stamps and notes left out, joined as a line record's text.
inline std::string loggedCalls(const std::string& path) {
    std::ifstream file(path);
    std::string calls;
    for (std::string line; std::getline(file, line);) {
        const std::size_t text = line.find_first_not_of(" 0123456789.");
        if (text == std::string::npos || line[text] == '#')
            continue;
        calls += (calls.empty() ? "" : ", ") + line.substr(text);
    }
    return calls;
}
