/*
 * Estimates the remaining time by scaling the time spent to the steps left, and formats it as
 * text.
 */
#include "app/TimeLeft.h"

#include "app/AppTexts.h"
#include "i18n/Format.h"

#include <cstdio>

std::optional<int> TimeLeftSeconds(long long elapsedMs, long long done, long long total) {
    if (done <= 0 || total <= 0 || elapsedMs < TimeLeftMinimumMs)
        return std::nullopt;
    if (done >= total)
        return 0;
    // Both divisions round up: 3 of 10 steps in 1000 ms leave 2334 ms, shown as 3 seconds.
    const long long leftMs = (elapsedMs * (total - done) + done - 1) / done;
    return static_cast<int>((leftMs + 999) / 1000);
}

std::string TimeLeftText(std::optional<int> seconds) {
    if (!seconds)
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", *seconds / 60, *seconds % 60);
    return Format(AppTexts::TimeLeft, std::string(text));
}
