#pragma once

#include <functional>

class CommandHost;

// What the socket holds, as the signature tells it.
enum class SocketState {
    Empty,   // the programmer answers, no chip does: the signature reads FF FF FF
    Chip,    // a chip answers
    NoAnswer // the programmer itself is silent
};

// Reads the signature once and says what the socket holds. Shows nothing.
SocketState ReadSocket(CommandHost& host);

// Between the chips of a production loop: waits until the chip just done is taken out, then
// until the next one answers. `pause` runs between polls (the caller's wait, so tests need
// not wait); `stopped` ends the wait early. False when stopped.
bool WaitForNextChip(CommandHost& host, const std::function<bool()>& stopped,
                     const std::function<void()>& pause);
