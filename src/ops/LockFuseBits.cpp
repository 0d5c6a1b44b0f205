/*
 * Converts between the user's ticks and the device's bytes, where a fuse or lock bit read as 0
 * means programmed.
 */
#include "ops/LockFuseBits.h"

uint8_t LockMaskOf(const LockFuseBits& bits) {
    return static_cast<uint8_t>((bits.lock1 ? 1u : 0u) | (bits.lock2 ? 2u : 0u) |
                                (bits.lock3 ? 4u : 0u));
}

uint8_t FuseByteOf(uint8_t fuseByte, const LockFuseBits& bits) {
    unsigned fuse = fuseByte;
    // From 0xFF, with spien ticked and rcen not, this gives 0xDF and the next line leaves it so.
    fuse = bits.spien ? (fuse & ~0x20u) : (fuse | 0x20u);
    fuse = bits.rcen ? (fuse & ~0x01u) : (fuse | 0x01u);
    return static_cast<uint8_t>(fuse);
}

LockFuseBits WithReadBits(LockFuseBits bits, uint8_t lockFuseByte) {
    auto programmed = [lockFuseByte](int bit) { return ((lockFuseByte >> bit) & 1u) == 0; };
    bits.lock1 = programmed(7);
    bits.lock2 = programmed(6);
    bits.spien = programmed(5);
    bits.rcen = programmed(0);
    return bits;
}
