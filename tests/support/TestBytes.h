#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Bytes 0..n-1 of a recognisable image, no two neighbours alike.
inline std::vector<uint8_t> pattern(int n, int seed = 0) {
    std::vector<uint8_t> bytes(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 + seed + 1);
    return bytes;
}

// Test names of a table of cases: each case's own name.
template <typename Case> std::string CaseName(const testing::TestParamInfo<Case>& param) {
    return param.param.name;
}
