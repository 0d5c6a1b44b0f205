#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Bytes written as text the way the hex view shows them: upper-case hex pairs separated by
// blanks ("02 00 30"). What the clipboard carries, and what the fill and find windows take.

// "02 00 30".
std::string FormatHexPairs(std::span<const uint8_t> bytes);

struct HexPairsResult {
    enum class Problem {
        None,
        Empty,    // nothing but white space
        NotPairs, // a word that is not an even number of hex digits
    };

    Problem problem = Problem::None;
    // Bytes in the whole text; only the first `keep` of them are in `bytes`.
    std::size_t count = 0;
    std::vector<uint8_t> bytes;
    // The offending word (a byte offset and length into the text) for NotPairs.
    std::size_t wordAt = 0;
    std::size_t wordLength = 0;

    bool ok() const { return problem == Problem::None; }
};

// Reads hex pairs separated by any white space; a word may hold several pairs ("020030").
// Keeps no more than `keep` bytes however long the text is, but counts them all, so a text
// too long for its place is told by its count without being held.
HexPairsResult ParseHexPairs(std::string_view text, std::size_t keep = SIZE_MAX);
