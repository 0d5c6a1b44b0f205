/*
 * Polls the socket by reading signatures and waits for one chip to be replaced by another.
 * WaitForNextChip runs one loop in two phases, first for a steady empty socket and then for a
 * steady chip, passing each reading through SocketSettle.
 */
#include "ops/SocketWait.h"

#include "link/PortLink.h"
#include "link/Protocol.h"
#include "ops/CommandHost.h"

#include <algorithm>

SocketState ReadSocket(CommandHost& host, IdBuffer& id) {
    PortLink& link = host.link();
    if (!link.port() || link.portLost())
        return SocketState::PortLost;
    link.discardInput();
    IdBuffer read{};
    const LinkStatus status = ReadSignature(link.port(), read);
    // Asked again because the port can fail during the read, which must not pass for a silent
    // programmer.
    if (link.portLost())
        return SocketState::PortLost;
    if (status.noAnswer())
        return SocketState::NoAnswer;
    if (!status)
        return SocketState::Garbled;
    if (read[1] == 0xFF && read[2] == 0xFF && read[3] == 0xFF)
        return SocketState::Empty;
    id = read;
    return SocketState::Chip;
}

bool SocketSettle::observe(bool reads, Clock::time_point now) {
    if (!reads) {
        m_polls = 0;
        return false;
    }
    if (m_polls++ == 0)
        m_since = now;
    // Both conditions must hold: polls at 0, 300 and 600 ms settle at the third, while polls 100
    // ms apart go on until 500 ms.
    return m_polls >= Polls && now - m_since >= Steady;
}

ChipWait WaitForNextChip(CommandHost& host, const ChipWaitHooks& hooks) {
    const auto now = [&hooks] { return hooks.now ? hooks.now() : SocketSettle::Clock::now(); };
    bool taken = hooks.socketEmpty; // the chip just done has been out long enough
    SocketSettle settle;
    for (;;) {
        if (hooks.stopped && hooks.stopped())
            return ChipWait::Stopped;
        IdBuffer id{};
        const SocketState state = ReadSocket(host, id);
        if (state == SocketState::PortLost)
            return ChipWait::PortLost;
        // The signature is compared from the second byte of the buffer on.
        const bool expected =
            !hooks.signature || std::equal(id.begin() + 1, id.end(), hooks.signature->begin());
        const bool reads =
            taken ? state == SocketState::Chip && expected : state == SocketState::Empty;
        if (settle.observe(reads, now())) {
            if (taken)
                return ChipWait::NextChip;
            taken = true;
            // Starts the count afresh, so the empty polls do not count towards the new chip.
            settle = SocketSettle();
            continue;
        }
        if (hooks.pause)
            hooks.pause();
    }
}
