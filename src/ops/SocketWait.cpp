#include "ops/SocketWait.h"

#include "chip/ChipTable.h"
#include "link/PortLink.h"
#include "link/Protocol.h"
#include "ops/CommandHost.h"

SocketState ReadSocket(CommandHost& host) {
    host.link().discardInput();
    IdBuffer id{};
    const LinkStatus read = ReadSignature(host.link().port(), id);
    if (read.noAnswer())
        return SocketState::NoAnswer;
    const bool empty = read && id[1] == 0xFF && id[2] == 0xFF && id[3] == 0xFF;
    return empty ? SocketState::Empty : SocketState::Chip;
}

bool WaitForNextChip(CommandHost& host, const std::function<bool()>& stopped,
                     const std::function<void()>& pause) {
    // A silent programmer (unplugged for a moment) counts as no chip: the loop waits for it.
    while (ReadSocket(host) == SocketState::Chip) {
        if (stopped())
            return false;
        pause();
    }
    while (ReadSocket(host) != SocketState::Chip) {
        if (stopped())
            return false;
        pause();
    }
    return !stopped();
}
