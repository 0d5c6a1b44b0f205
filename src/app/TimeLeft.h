#pragma once

#include <optional>
#include <string>

// What is left of a transfer, from the rate measured so far: `done` of `total` steps took
// `elapsedMs`. Whole seconds rounded up, so the last second shows as 1 and not 0; nullopt
// while there is no rate worth showing (nothing done yet, or too short a stretch measured,
// which swings wildly on the first blocks). Past the end it is 0.
std::optional<int> TimeLeftSeconds(long long elapsedMs, long long done, long long total);

// The least time measured before an estimate is shown.
inline constexpr long long TimeLeftMinimumMs = 300;

// "Осталось: 0:43", minutes and seconds; empty for no estimate.
std::string TimeLeftText(std::optional<int> seconds);
