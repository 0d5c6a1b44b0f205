/*
 * Writes patterns through the write engine into a simulated AT90S2313 and reads them back through
 * the read engine, so both halves of the protocol are checked against one device. The fixture's
 * device keeps its memory between calls in a test, which lets a second write land on the first.
 * Erase, fuse and lock commands run over the same port.
 */
#include "DeviceModel.h"
#include "SimPort.h"
#include "link/Protocol.h"
#include "link/ReadChipMemory.h"
#include "link/WriteChipMemory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::size_t ViewBufferSize = 32769;

// Program, read back and erase through the engines and the simulated chip together.
class RoundTripTest : public ::testing::Test {
protected:
    // The last byte of each pattern must differ from 0xFF, because the engine stops programming at
    // the last such byte: first[2047] is 0xA5 and second[2047] is 0xF3.
    void SetUp() override {
        state.CurrentChip = 7; // AT90S2313: 2048 bytes of Flash, 128 of EEPROM
        state.ProgVoltage = 12;
        for (std::size_t i = 0; i < 2048; ++i)
            first[i] = static_cast<uint8_t>(i ^ 0x5A);
        for (std::size_t i = 0; i < 2048; ++i)
            second[i] = static_cast<uint8_t>(i * 13);
    }

    // Reads into a full-size view buffer, then cuts it to the chip's memory size so that it
    // compares equal to a plain vector of 2048 or 128 bytes.
    std::vector<uint8_t> readBack(MemoryKind kind) {
        std::vector<uint8_t> buffer(ViewBufferSize, 0xFF);
        EXPECT_TRUE(ReadChipMemory(&port, state, buffer, kind, progress).ok());
        buffer.resize(static_cast<std::size_t>(MemorySize(state.CurrentChip, kind)));
        return buffer;
    }
    std::vector<uint8_t> head(const std::vector<uint8_t>& buffer, std::size_t size) {
        return {buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size)};
    }

    DeviceModel device{DeviceConfig{7, {}, 1, 0xFF, {}, {}, {}}};
    SimPort port{device};
    ProgramState state;
    NullProgress progress;
    std::vector<uint8_t> first = std::vector<uint8_t>(ViewBufferSize, 0xFF);
    std::vector<uint8_t> second = std::vector<uint8_t>(ViewBufferSize, 0xFF);
};

TEST_F(RoundTripTest, ProgrammedFlashReadsBack) {
    ASSERT_TRUE(WriteChipMemory(&port, state, first, mkFlash, progress));
    EXPECT_EQ(readBack(mkFlash), head(first, 2048));
    EXPECT_EQ(port.pending(), 0u) << "every byte the device sent was taken";
}

TEST_F(RoundTripTest, ProgrammedEepromReadsBack) {
    ASSERT_TRUE(WriteChipMemory(&port, state, first, mkEeprom, progress));
    EXPECT_EQ(readBack(mkEeprom), head(first, 128));
}

// A second write without an erase leaves the AND of both patterns: at address 1, 0x5B and 0x0D
// give 0x09.
TEST_F(RoundTripTest, WithoutEraseProgrammingOnlyClearsBits) {
    ASSERT_TRUE(WriteChipMemory(&port, state, first, mkFlash, progress));
    ASSERT_TRUE(WriteChipMemory(&port, state, second, mkFlash, progress));
    std::vector<uint8_t> both(2048);
    for (std::size_t i = 0; i < both.size(); ++i)
        both[i] = first[i] & second[i];
    EXPECT_EQ(readBack(mkFlash), both);

    ASSERT_TRUE(EraseChip(&port, state.ProgVoltage));
    EXPECT_EQ(readBack(mkFlash), std::vector<uint8_t>(2048, 0xFF));
    ASSERT_TRUE(WriteChipMemory(&port, state, second, mkFlash, progress));
    EXPECT_EQ(readBack(mkFlash), head(second, 2048));
}

// The two inputs have opposite senses: a 0 in FuseByte programs a bit, a 1 in LockMask selects
// one. Both read back as 0, so 0xDE with bit 7 cleared gives 0x5E.
TEST_F(RoundTripTest, LockAndFuseBitsReadBackInTheirBits) {
    state.FuseByte = 0xDE; // SPIEN and RCEN programmed
    state.LockMask = 0x01; // LB1
    ASSERT_TRUE(WriteFuse(&port, state.FuseByte));
    ASSERT_TRUE(WriteLockBits(&port, state.ProgVoltage, state.LockMask, true));
    uint8_t value = 0;
    ASSERT_TRUE(ReadLockFuse(&port, value));
    EXPECT_EQ(value, 0x5E); // LB1 (bit 7), SPIEN (bit 5), RCEN (bit 0) programmed
}

} // namespace
