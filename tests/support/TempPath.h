#pragma once

#include <gtest/gtest.h>

#include <random>
#include <string>

// A file name in the temporary folder that no other test of this or another build running at
// the same time uses: ctest runs each case as a process of its own, several at once.
inline std::string UniqueTempPath(const std::string& stem, const std::string& extension = ".txt") {
    return testing::TempDir() + stem + "_" + std::to_string(std::random_device{}()) + extension;
}
