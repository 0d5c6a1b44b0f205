#pragma once

#include <cstdint>

// The lock and fuse bits the user ticks: true = program the bit.
struct LockFuseBits {
    bool lock1 = false;
    bool lock2 = false;
    bool lock3 = false;
    bool spien = false; // AT90S only
    bool rcen = false;  // AT90S only

    bool operator==(const LockFuseBits&) const = default;
};

// LockMask for these bits: bit 0 LB1, bit 1 LB2, bit 2 LB3.
uint8_t LockMaskOf(const LockFuseBits& bits);

// `fuseByte` with SPIEN (bit 5) and RCEN (bit 0) cleared for a ticked bit and set otherwise;
// its other bits stay.
uint8_t FuseByteOf(uint8_t fuseByte, const LockFuseBits& bits);

// `bits` with what the device's lock/fuse byte says (bit 7 LB1, bit 6 LB2, bit 5 SPIEN,
// bit 0 RCEN; 0 = programmed). LB3 is not in the byte and stays.
LockFuseBits WithReadBits(LockFuseBits bits, uint8_t lockFuseByte);
