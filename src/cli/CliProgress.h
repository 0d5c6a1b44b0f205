#pragma once

#include "platform/TransferProgress.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

// The progress of a transfer as one line on a terminal: the label, a bar, the percentage and
// the time left, redrawn in place. A job that has no terminal to draw on passes no writer
// and gets nothing drawn. A stop request (Ctrl+C) reaches the engines through
// cancelRequested().
class CliProgress : public TransferProgress {
public:
    using Clock = std::chrono::steady_clock;
    // `write` gets the text to put on the terminal as it is ("\r..."); null draws nothing.
    // `stop` may be null.
    CliProgress(std::function<void(const std::string&)> write, const std::atomic<bool>* stop);

    void show(const std::string& label, int minimum, int maximum) override;
    void setByteCount(int bytes) override { m_bytes = bytes; }
    void pumpEvents() override {}
    void setPosition(int position) override;
    void keepAlive() override {}
    void hide() override;
    bool cancelRequested() const override { return m_stop && m_stop->load(); }

    // Also tells each position as bytes done of the transfer's bytes; null for none.
    void setListener(std::function<void(int64_t, int64_t)> listener) {
        m_listener = std::move(listener);
    }

private:
    void draw(bool always);
    void tellListener(int position);

    std::function<void(const std::string&)> m_write;
    std::function<void(int64_t, int64_t)> m_listener;
    const std::atomic<bool>* m_stop;
    std::string m_label;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_position = 0;
    int m_bytes = -1; // of the transfer, when told; else the gauge's range
    int m_shownPercent = -1;
    bool m_visible = false;
    bool m_endTold = false; // the listener heard of the last position
    Clock::time_point m_start;
    Clock::time_point m_drawn;
};

// The line drawn for a transfer at `position` of [minimum, maximum] after `elapsed`:
// "LABEL [#####.....]  50%  осталось 0:07"; the time left is left out until it can be told.
std::string ProgressLine(const std::string& label, int minimum, int maximum, int position,
                         std::chrono::milliseconds elapsed);
