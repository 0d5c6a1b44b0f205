/*
 * Checks what the PC sees when the chip is taken out of a modelled programmer's socket or a blank
 * one is put in. Command bytes go in one by one, and the collected reply is compared with the
 * expected one. Direct changes take effect at once, while those requested through the switch wait
 * until the next byte passes through it, so that the device is touched on the line's thread only.
 */
#include "DeviceModel.h"
#include "SocketSwitch.h"
#include "chip/ChipTable.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Indexes into ChipTable, also used as DeviceConfig::chip; reordering the table breaks them.
constexpr int AT89C51 = 0, AT90S2313 = 7;

// Collects the reply once, after the last byte. Late bytes are not fetched, so a reply that comes
// late does not show here.
Bytes exchange(ByteDevice& device, const Bytes& fromPc) {
    for (uint8_t byte : fromPc)
        device.receive(byte);
    return device.takeReady();
}

// The block as the device sends it: 0x04, then 32 erased data bytes.
Bytes blankBlock() {
    Bytes block(33, 0xFF);
    block[0] = 0x04;
    return block;
}

// An AT90S2313 holding data, its lock bits and SPIEN programmed.
DeviceConfig usedChip() {
    DeviceConfig config;
    config.chip = AT90S2313;
    config.lockFuse = 0x1E; // LB1, LB2, SPIEN programmed (0), RCEN not
    config.flash = Bytes(2048, 0x12);
    config.eeprom = Bytes(128, 0x34);
    return config;
}

TEST(SocketTest, EmptySocketReadsErasedAndAcknowledgesNoProgramming) {
    DeviceModel device(usedChip());
    device.changeSocket(SocketChange::TakeOut);
    EXPECT_TRUE(device.socketEmpty());

    EXPECT_EQ(exchange(device, {0x01}), (Bytes{0x81, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(exchange(device, {0x09}), (Bytes{0x89, 0x01})) << "the programmer still answers";
    EXPECT_EQ(exchange(device, {0x0E}), (Bytes{0x8E, 0xFF}));
    Bytes read = {0x8D};
    const Bytes block = blankBlock();
    read.insert(read.end(), block.begin(), block.end());
    EXPECT_EQ(exchange(device, {0x0D, 0x03}), read);
    EXPECT_EQ(exchange(device, {0x05, 0x02, 0x03, 0x05}).back(), 0xFF);

    // The first byte of a programming run gets neither acknowledge nor ready code, and the
    // device takes the next command as usual.
    EXPECT_EQ(exchange(device, {0x0C, 0x04, 0x00}), (Bytes{0x8C, 0x03}));
    EXPECT_EQ(exchange(device, {0x07, 0x0C, 0x04, 0x00}), (Bytes{0x87, 0x8C, 0x03}));
    EXPECT_EQ(exchange(device, {0x09}), (Bytes{0x89, 0x01}));
    EXPECT_EQ(exchange(device, {0x0F, 0xFF}), (Bytes{0x8F}));

    // Nothing the PC did reached a chip.
    exchange(device, {0x06, 0x0C, 0x08, 0x0C, 0xF9});
    // The model goes on showing the memory of the chip taken out, so a stray write would be seen
    // here.
    EXPECT_EQ(device.flash(), Bytes(2048, 0x12));
    EXPECT_EQ(device.eeprom(), Bytes(128, 0x34));
    EXPECT_EQ(device.lockFuse(), 0x1E);
}

TEST(SocketTest, BlankChipPutInIsErasedWithLocksClearedAndProgramsAgain) {
    // A blank chip must come out the same whether the socket was empty or still held the used one.
    for (const bool takenOutFirst : {true, false}) {
        DeviceModel device(usedChip());
        if (takenOutFirst)
            device.changeSocket(SocketChange::TakeOut);
        device.changeSocket(SocketChange::PutInBlank);
        EXPECT_FALSE(device.socketEmpty());
        EXPECT_EQ(device.flash(), Bytes(2048, 0xFF));
        EXPECT_EQ(device.eeprom(), Bytes(128, 0xFF));
        // 0x1E with the two top bits, the lock bits, set to 1 gives 0xDE; SPIEN stays programmed.
        EXPECT_EQ(device.lockFuse(), 0xDE) << "lock bits cleared, fuses as the kind has them";
        const auto& signature = ChipTable[AT90S2313].Signature;
        EXPECT_EQ(exchange(device, {0x01}),
                  (Bytes{0x81, signature[0], signature[1], signature[2]}));
        // With the socket empty such a run ended at 8C 03; here 0B 03 follow for the data byte
        // 0x55.
        EXPECT_EQ(exchange(device, {0x0C, 0x04, 0x55, 0x05}), (Bytes{0x8C, 0x03, 0x0B, 0x03}));
        EXPECT_EQ(device.eeprom()[0], 0x55);
    }
}

TEST(SocketTest, BlankChipKeepsAnOverriddenSignature) {
    DeviceConfig config;
    config.chip = AT89C51;
    config.signature = std::array<uint8_t, 3>{0x1E, 0x51, 0x05};
    DeviceModel device(config);
    device.changeSocket(SocketChange::TakeOut);
    device.changeSocket(SocketChange::PutInBlank);
    EXPECT_EQ(exchange(device, {0x01}), (Bytes{0x81, 0x1E, 0x51, 0x05}));
}

TEST(SocketTest, SwitchMakesChangesFromAnotherThreadBeforeTheNextByte) {
    DeviceModel device(usedChip());
    SocketSwitch socket(device);
    std::thread bench([&socket] { socket.request(SocketChange::TakeOut); });
    // Joined first, so the request is surely made before the checks below.
    bench.join();
    EXPECT_FALSE(device.socketEmpty()) << "made on the line's thread, not the caller's";
    EXPECT_EQ(exchange(socket, {0x01}), (Bytes{0x81, 0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(device.socketEmpty());

    // Out and in again between two bytes: both happen, in order.
    socket.request(SocketChange::TakeOut);
    // The order matters: the other way round the socket would end up empty and the signature would
    // read FF FF FF.
    socket.request(SocketChange::PutInBlank);
    EXPECT_EQ(exchange(socket, {0x01}), (Bytes{0x81, 0x1E, 0x91, 0x01}));
    EXPECT_EQ(device.eeprom(), Bytes(128, 0xFF));
}

} // namespace
