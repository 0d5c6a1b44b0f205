#pragma once

#include "chip/ChipTable.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class CommandHost;

// What the socket holds, as one signature read tells it.
enum class SocketState {
    Empty,    // the programmer answers, no chip does: the signature reads FF FF FF
    Chip,     // a chip answers its signature
    Garbled,  // a wrong or short answer: neither
    NoAnswer, // the programmer itself is silent
    PortLost, // the port failed: the programmer's line is gone (unplugged, hung up)
};

// Reads the signature once and says what the socket holds; the bytes go to `id` when a chip
// answered. Shows nothing.
SocketState ReadSocket(CommandHost& host, IdBuffer& id);

// The rule against a bouncing contact: a reading counts only once it has come several polls
// in a row, over at least half a second. One reading that differs starts it again.
class SocketSettle {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration Steady = std::chrono::milliseconds(500);
    static constexpr int Polls = 3;

    // One poll at `now`: whether it read what is waited for. True once that has held long
    // enough.
    bool observe(bool reads, Clock::time_point now);

private:
    int m_polls = 0;
    Clock::time_point m_since;
};

enum class ChipWait {
    NextChip, // the chip just done was taken out and a new one is in
    Stopped,  // asked to stop: nothing more was sent
    PortLost, // the programmer's line is gone
};

struct ChipWaitHooks {
    std::function<bool()> stopped;                        // asked before every poll
    std::function<void()> pause;                          // between polls: the caller's wait
    std::function<SocketSettle::Clock::time_point()> now; // the caller's clock
    // A new chip must answer this signature (the window's chosen chip); none: any chip.
    std::optional<std::array<uint8_t, 3>> signature;
    // There is no chip just done (the socket read empty at the start): wait for a new one only.
    bool socketEmpty = false;
};

// Between the chips of a production loop (tarnix-cli --loop, the window's conveyor): waits
// until the chip just done has been out of the socket for half a second, then until a new
// one has answered for half a second, so one bad read of a bouncing contact neither ends a
// chip nor starts one. A silent programmer (switched off a moment) counts as neither; a line
// that is gone ends the wait at once, never taken for a chip.
ChipWait WaitForNextChip(CommandHost& host, const ChipWaitHooks& hooks);
