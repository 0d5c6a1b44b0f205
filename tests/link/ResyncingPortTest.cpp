// The command line's first exchange of a session against a device that a killed program left
// inside a transfer: the device is brought back in step and the command answered.

#include "link/ResyncingPort.h"
#include "DeviceModel.h"
#include "SimPort.h"
#include "TestBytes.h"
#include "link/Protocol.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int AT89C2051 = 4, AT90S2313 = 7;

struct ResyncCase {
    const char* name;
    int chip;
    std::vector<uint8_t> before; // what the last session sent before it went away
    DeviceFaults faults;
    bool identified; // the identification of the new session succeeds
    bool resynchronised;
    const char* line; // the new session's calls
};

class Resync : public testing::TestWithParam<ResyncCase> {};

TEST_P(Resync, FirstCommandOfTheSession) {
    const ResyncCase& c = GetParam();
    DeviceConfig config;
    config.chip = c.chip;
    DeviceModel device(config);
    {
        SimPort last(device);
        for (uint8_t byte : c.before)
            last.write(&byte, 1);
    }
    device.faults() = c.faults;
    LineRecord record;
    auto inner = std::make_unique<SimPort>(device, record);
    inner->discardInput(); // as every open does
    ResyncingPort port(std::move(inner));

    IdBuffer id{};
    EXPECT_EQ(static_cast<bool>(ReadSignature(&port, id)), c.identified);
    EXPECT_EQ(port.resynchronised(), c.resynchronised);
    EXPECT_EQ(record.text(), c.line);
}

const ResyncCase ResyncCases[] = {
    {"DeviceInStep", AT89C2051, {}, {}, true, false, "W 09, R2 89 01, W 01, R4 81 1E 21 00"},
    // A read under way takes the command for its end: no echo.
    {"ReadUnderWay",
     AT89C2051,
     {cmdReadFlash, cmdNext},
     {},
     true,
     true,
     "W 09, R2 -, W 05, W 09, R2 89 01, W 01, R4 81 1E 21 00"},
    // Waiting for a byte to program, the device programs the command and acknowledges it.
    {"ProgrammingWaitsForData",
     AT90S2313,
     {cmdWriteEeprom, cmdData},
     {},
     true,
     true,
     "W 09, R2 0B 03, W 05, R64 -, W 09, R2 89 01, W 01, R4 81 1E 91 01"},
    {"ProgrammingUnderWay",
     AT90S2313,
     {cmdWriteEeprom, cmdData, 0x55},
     {},
     true,
     true,
     "W 09, R2 -, W 05, W 09, R2 89 01, W 01, R4 81 1E 91 01"},
    // No programmer: the command goes out twice, and the second silence is the answer.
    {"SilentDevice",
     AT89C2051,
     {},
     [] {
         DeviceFaults f;
         f.silentFrom = 1;
         return f;
     }(),
     false,
     true,
     "W 09, R2 -, W 05, W 09, R2 -"},
};
INSTANTIATE_TEST_SUITE_P(Link, Resync, testing::ValuesIn(ResyncCases), CaseName<ResyncCase>);

// Only the first exchange is watched: a wrong answer later on is the caller's to judge.
TEST(ResyncingPortTest, LaterExchangesPassThrough) {
    DeviceConfig config;
    DeviceModel device(config);
    LineRecord record;
    ResyncingPort port(std::make_unique<SimPort>(device, record));
    IdBuffer id{};
    ASSERT_TRUE(ReadSignature(&port, id));
    device.faults().silentFrom = device.receivedCount() + 1;
    record.clear();

    EXPECT_FALSE(ReadSignature(&port, id));
    EXPECT_EQ(record.text(), "W 09, R2 -");
    EXPECT_FALSE(port.resynchronised());
}

} // namespace
