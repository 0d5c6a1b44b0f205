/*
 * Checks a simulated serial port from both ends: a device supplies bytes, the port queues them for
 * the reader, and a record keeps the transfers as text. The first tests put a port directly on a
 * device and refill it between calls, which fixes when bytes turn up. The later ones get ports by
 * name from an opener and check exclusive use, failures, and what is kept per name while ports
 * come and go.
 */
#include "SimPort.h"
#include "DeviceModel.h"
#include "SimPortOpener.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A device scripted by hand: what it has ready, what comes late, whether it hung up.
class ScriptedDevice : public ByteDevice {
public:
    void receive(uint8_t byte) override { received.push_back(byte); }
    // Hands the bytes over and leaves the script empty, so a scripted byte reaches the port once.
    std::vector<uint8_t> takeReady() override { return std::exchange(ready, {}); }
    std::vector<uint8_t> takeLate() override { return std::exchange(late, {}); }
    bool hungUp() const override { return hangUp; }

    Bytes received, ready, late;
    bool hangUp = false;
};

// The first read takes two of three bytes; the third waits for the next read, which returns 1
// although 4 were asked for. In the record, R carries the count asked for, then the bytes in hex,
// or a dash for none.
TEST(SimPortTest, ReadReturnsWhatIsThereUpToTheCount) {
    ScriptedDevice device;
    SimPort port(device);
    device.ready = {1, 2, 3};
    uint8_t data[4] = {};
    EXPECT_EQ(port.read(data, 2), 2);
    EXPECT_EQ(data[1], 2);
    EXPECT_EQ(port.read(data, 4), 1);
    EXPECT_EQ(data[0], 3);
    EXPECT_EQ(port.read(data, 1), 0);
    EXPECT_EQ(port.record().text(), "R2 01 02, R4 03, R1 -");
}

TEST(SimPortTest, LateBytesArriveOnlyAfterAReadTimesOut) {
    ScriptedDevice device;
    SimPort port(device);
    device.ready = {0x8F};
    device.late = {0x0B};
    uint8_t data[2] = {};
    EXPECT_EQ(port.read(data, 1), 1) << "a full read does not wait, so nothing late comes";
    EXPECT_EQ(port.pending(), 0u);
    // Returns 0 although this same call queues 0x0B: late bytes are fetched for the next read, and
    // stay ahead of 0x8E, which turns ready afterwards.
    EXPECT_EQ(port.read(data, 1), 0);
    EXPECT_EQ(port.pending(), 1u);
    device.ready = {0x8E};
    EXPECT_EQ(port.read(data, 2), 2);
    EXPECT_EQ(data[0], 0x0B);
    EXPECT_EQ(data[1], 0x8E);
}

TEST(SimPortTest, DiscardDropsQueuedReadyAndLateBytesAlike) {
    ScriptedDevice device;
    SimPort port(device);
    device.ready = {1, 2, 3};
    uint8_t data[4] = {};
    EXPECT_EQ(port.read(data, 1), 1); // 2 and 3 wait in the queue
    device.ready = {4};
    device.late = {5};

    // Input now sits in three places: 2 and 3 in the port, 4 ready and 5 late in the device. If
    // one were missed, a later read would return a stale byte.
    EXPECT_TRUE(port.discardInput());
    EXPECT_EQ(port.pending(), 0u);
    device.ready = {6};
    EXPECT_EQ(port.read(data, 4), 1);
    EXPECT_EQ(data[0], 6);
    EXPECT_EQ(port.read(data, 1), 0); // nothing late comes after the discard
    EXPECT_EQ(port.discardCalls(), 1);
    EXPECT_EQ(port.record().text(), "R1 01, R4 06, R1 -"); // a discard moves nothing
}

TEST(SimPortTest, WritesReachTheDeviceAndAreRecorded) {
    ScriptedDevice device;
    SimPort port(device);
    const uint8_t bytes[] = {0x09, 0x01};
    EXPECT_EQ(port.write(bytes, 1), 1);
    EXPECT_EQ(port.write(bytes + 1, 1), 1);
    EXPECT_EQ(device.received, (Bytes{0x09, 0x01}));
    EXPECT_EQ(port.record().writeCalls(), 2);
    EXPECT_EQ(port.record().sent(), (Bytes{0x09, 0x01}));
}

TEST(SimPortTest, HungUpLineFailsReadsAndWrites) {
    ScriptedDevice device;
    SimPort port(device);
    device.ready = {1};
    device.hangUp = true;
    uint8_t data[1] = {};
    // The hang-up wins over the waiting byte, and -1 keeps it apart from the 0 of a timeout.
    EXPECT_EQ(port.read(data, 1), -1);
    EXPECT_EQ(port.write(data, 1), -1);
    EXPECT_TRUE(device.received.empty());
}

TEST(SimPortTest, DeviceHangingUpInTheMiddleOfAWriteStopsIt) {
    DeviceConfig config;
    config.faults.hangUpAfter = 2;
    DeviceModel device(config);
    SimPort port(device);
    const uint8_t bytes[] = {0x09, 0x01, 0x0E};
    // A line that drops partway gives the count delivered, 2 of 3, not -1.
    EXPECT_EQ(port.write(bytes, 3), 2);
    EXPECT_EQ(device.receivedCount(), 2u);
}

class SimPortOpenerTest : public ::testing::Test {
protected:
    DeviceModel device;
    SimPortOpener opener;
};

TEST_F(SimPortOpenerTest, OnlyAttachedPortsOpen) {
    opener.attach("COM2", device);
    EXPECT_FALSE(opener.open("COM1").port);
    EXPECT_FALSE(opener.open("COM1").error.empty());
    PortOpenResult result = opener.open("COM2");
    ASSERT_TRUE(result.port);
    EXPECT_TRUE(result.error.empty());
    EXPECT_TRUE(opener.isOpen("COM2"));
}

TEST_F(SimPortOpenerTest, PortsOpenExclusively) {
    opener.attach("COM1", device);
    PortOpenResult first = opener.open("COM1");
    ASSERT_TRUE(first.port);
    PortOpenResult second = opener.open("COM1");
    EXPECT_FALSE(second.port);
    EXPECT_EQ(second.error, "Порт занят другой программой");
    // Destroying the port is what frees the name.
    first.port.reset();
    EXPECT_FALSE(opener.isOpen("COM1"));
    EXPECT_TRUE(opener.open("COM1").port);
    // The refused attempt does not count: three calls, two ports handed out.
    EXPECT_EQ(opener.openCount("COM1"), 2);
}

TEST_F(SimPortOpenerTest, FailingPortGivesItsReason) {
    opener.attach("COM3", device);
    opener.fail("COM3", "Permission denied");
    const PortOpenResult result = opener.open("COM3");
    EXPECT_FALSE(result.port);
    EXPECT_EQ(result.error, "Permission denied");
    EXPECT_EQ(result.devicePath, "sim:COM3");
}

TEST_F(SimPortOpenerTest, OneRecordPerNameAcrossReopens) {
    opener.attach("COM1", device);
    const uint8_t adapter = 0x09;
    // The temporary result dies with its port at the end of this statement, so the name is free
    // for the next open.
    opener.open("COM1").port->write(&adapter, 1);
    PortOpenResult again = opener.open("COM1");
    again.port->configure();
    uint8_t data[2] = {};
    EXPECT_EQ(again.port->read(data, 2), 2);
    EXPECT_EQ(opener.line("COM1").text(), "W 09, R2 89 01");
    EXPECT_EQ(opener.configureCount("COM1"), 1);
}

TEST_F(SimPortOpenerTest, PortMayOutliveTheOpener) {
    std::unique_ptr<SerialPort> port;
    {
        SimPortOpener shortLived;
        shortLived.attach("COM1", device);
        port = shortLived.open("COM1").port;
    }
    const uint8_t adapter = 0x09;
    // The port must not reach back into the destroyed opener; the device belongs to the fixture
    // and is still alive.
    EXPECT_EQ(port->write(&adapter, 1), 1);
}

} // namespace
