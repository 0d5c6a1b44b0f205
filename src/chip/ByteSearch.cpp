/*
 * Searches memory images for a byte pattern or for marks of difference. Both searches hand a test
 * for one address to wrappingScan, which runs scan over at most two ranges that together cover
 * each allowed address once. The size given by the caller is first limited to the bytes really
 * held.
 */
#include "chip/ByteSearch.h"

#include <algorithm>
#include <cstddef>

namespace {

// The first (forward) or last (backward) address in [low, high] where `matches` holds.
template <typename Matches>
std::optional<int> scan(int low, int high, SearchDirection direction, Matches matches) {
    if (direction == SearchDirection::Forward) {
        for (int at = low; at <= high; ++at)
            if (matches(at))
                return at;
    } else {
        for (int at = high; at >= low; --at)
            if (matches(at))
                return at;
    }
    return std::nullopt;
}

// Scans from `from` to the end in the direction given, then from the other end back to it.
// `last` is the highest address a hit may have.
template <typename Matches>
std::optional<SearchHit> wrappingScan(int last, int from, SearchDirection direction,
                                      Matches matches) {
    if (last < 0)
        return std::nullopt;
    // The limits reach one past the range on purpose, which makes the first scan empty. With last
    // 9, a forward search from 12 starts at 10, finds nothing in [10, 9] and goes on with 0 to 9
    // as wrapped.
    const bool forward = direction == SearchDirection::Forward;
    // Past either end, the search begins at that end.
    const int start = forward ? std::clamp(from, 0, last + 1) : std::clamp(from, -1, last);
    if (const auto at =
            forward ? scan(start, last, direction, matches) : scan(0, start, direction, matches))
        return SearchHit{*at, false};
    // Leaves out the start address, which the first scan has tested.
    if (const auto at = forward ? scan(0, start - 1, direction, matches)
                                : scan(start + 1, last, direction, matches))
        return SearchHit{*at, true};
    return std::nullopt;
}

int clampedSize(std::span<const uint8_t> data, int size) {
    return std::clamp(size, 0, static_cast<int>(data.size()));
}

} // namespace

std::optional<SearchHit> FindBytes(std::span<const uint8_t> image, int size,
                                   std::span<const uint8_t> pattern, int from,
                                   SearchDirection direction) {
    const int length = static_cast<int>(pattern.size());
    const int memory = clampedSize(image, size);
    if (length == 0 || length > memory)
        return std::nullopt;
    // The highest start is memory - length, so the comparison stays inside the memory: 4 bytes in
    // 16 may start at 12 at the latest.
    return wrappingScan(memory - length, from, direction, [&](int at) {
        return std::equal(pattern.begin(), pattern.end(),
                          image.begin() + static_cast<std::ptrdiff_t>(at));
    });
}

std::optional<SearchHit> FindDifference(std::span<const uint8_t> marks, int size, int from,
                                        SearchDirection direction) {
    const int memory = clampedSize(marks, size);
    // An empty memory gives a last address of -1, which wrappingScan answers with no hit.
    return wrappingScan(memory - 1, from, direction,
                        [&](int at) { return marks[static_cast<std::size_t>(at)] == 0; });
}

int CountDifferences(std::span<const uint8_t> marks, int size) {
    const auto first = marks.first(static_cast<std::size_t>(clampedSize(marks, size)));
    return static_cast<int>(std::ranges::count(first, uint8_t{0}));
}
