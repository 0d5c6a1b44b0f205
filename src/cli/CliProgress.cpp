/*
 * Turns a transfer's position into a redrawn terminal line and into byte counts for an optional
 * listener. show() starts a transfer and resets its state, setPosition() feeds both outputs, and
 * hide() completes them. The listener hears of every move, while drawing is thinned out, and
 * either output works without the other.
 */
#include "cli/CliProgress.h"

#include "i18n/Format.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr int BarWidth = 30;
constexpr auto RedrawEvery = std::chrono::milliseconds(200);
} // namespace

std::string ProgressLine(const std::string& label, int minimum, int maximum, int position,
                         std::chrono::milliseconds elapsed) {
    // At least 1, so that an empty range divides safely and shows 0%.
    const long long span = std::max(maximum - minimum, 1);
    const long long done = std::clamp(position - minimum, 0, maximum - minimum);
    const int percent = static_cast<int>(done * 100 / span);
    // Rounded down: position 50 of 0 to 200 gives 25% and 7 of 30 marks.
    const int filled = static_cast<int>(done * BarWidth / span);
    std::string line = label + " [" + std::string(static_cast<size_t>(filled), '#') +
                       std::string(static_cast<size_t>(BarWidth - filled), '.') + "] ";
    char text[48];
    std::snprintf(text, sizeof text, "%3d%%", percent);
    line += text;
    // At zero done there is no rate to project from, and the division below would fail. With 50 of
    // 200 done after 3000 ms, 3000 * 150 / 50 / 1000 leaves 9 seconds, shown as 0:09.
    if (done > 0 && done < span) {
        const long long left = elapsed.count() * (span - done) / done / 1000;
        std::snprintf(text, sizeof text, "%lld:%02lld", left / 60, left % 60);
        line += "  " + Format(Text("осталось %1"), text);
    }
    return line;
}

CliProgress::CliProgress(std::function<void(const std::string&)> write,
                         const std::atomic<bool>* stop)
    : m_write(std::move(write)), m_stop(stop) {}

void CliProgress::show(const std::string& label, int minimum, int maximum) {
    m_label = label;
    m_minimum = minimum;
    m_maximum = maximum;
    m_position = minimum;
    // Forgets the previous transfer's size, so setByteCount() has to come after show() to have an
    // effect.
    m_bytes = -1;
    m_shownPercent = -1;
    m_visible = true;
    m_endTold = false;
    m_start = Clock::now();
    draw(true);
}

void CliProgress::setPosition(int position) {
    m_position = position;
    tellListener(position);
    draw(false);
}

void CliProgress::tellListener(int position) {
    if (!m_listener)
        return;
    // In bytes: a read's gauge ends one short of its size, its last position does not.
    const int64_t total =
        std::max<int64_t>(m_bytes >= 0 ? int64_t{m_bytes} : int64_t{m_maximum} - m_minimum, 0);
    const int64_t done = std::clamp<int64_t>(int64_t{position} - m_minimum, 0, total);
    // Recomputed on each call, so hide() repeats the final count only if the latest one fell short
    // of it.
    m_endTold = done == total;
    m_listener(done, total);
}

void CliProgress::hide() {
    // A transfer that ran to its end says so, however its last moves were thinned out.
    const int last = m_bytes >= 0 ? m_minimum + m_bytes : m_maximum;
    // A transfer stopped before its last position gets no final count here.
    if (m_visible && m_position >= last && !m_endTold)
        tellListener(last);
    if (m_visible && m_write) {
        m_position = m_maximum;
        draw(true);
        m_write("\n");
    }
    // A second hide() then does nothing, and draw() stays silent until the next show().
    m_visible = false;
}

void CliProgress::draw(bool always) {
    if (!m_write || !m_visible)
        return;
    const Clock::time_point now = Clock::now();
    const long long span = std::max(m_maximum - m_minimum, 1);
    const int percent = static_cast<int>(
        std::clamp(m_position - m_minimum, 0, m_maximum - m_minimum) * 100LL / span);
    // A move is skipped only if the percentage is unchanged and the last drawing is under 200 ms
    // old; a slow transfer thus still refreshes its time left.
    if (!always && percent == m_shownPercent && now - m_drawn < RedrawEvery)
        return;
    m_shownPercent = percent;
    m_drawn = now;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_start);
    // Clear to the end of the line: the time left may get shorter.
    m_write("\r" + ProgressLine(m_label, m_minimum, m_maximum, m_position, elapsed) + "\x1b[K");
}
