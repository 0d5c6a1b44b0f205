#pragma once

#include <cstdint>
#include <optional>
#include <span>

// Searches through the first `size` bytes of an image, wrapping around its end once.

enum class SearchDirection { Forward, Backward };

struct SearchHit {
    int address = 0;
    bool wrapped = false; // found only after going round the end (or the start)

    bool operator==(const SearchHit&) const = default;
};

// Where `pattern` starts: forward the first start at or after `from`, backward the last start
// at or before it; when there is none, the search goes on from the other end of the memory up
// to where it began. Nothing for an empty pattern or one that is found nowhere.
std::optional<SearchHit> FindBytes(std::span<const uint8_t> image, int size,
                                   std::span<const uint8_t> pattern, int from,
                                   SearchDirection direction);

// The next byte marked as differing (mark 0) at or after `from` (forward) or at or before it
// (backward), wrapping around as FindBytes does.
std::optional<SearchHit> FindDifference(std::span<const uint8_t> marks, int size, int from,
                                        SearchDirection direction);

// Marks 0 among the first `size`: the bytes the last compare found different.
int CountDifferences(std::span<const uint8_t> marks, int size);
