/*
 * Checks how the start finds its serial port, using a fake opener that opens only the names it is
 * given and logs its tries. A probe goes through COM1 to COM4, then a saved device, and turns to
 * the listed devices only when it has no port yet. Its result holds a mask of COM ports, the port
 * to start with and the failures, and ApplyProbe carries mask and port into the program state. The
 * last tests cover two other parts of the start window's work: centring a pair of buttons and
 * finding a system information tool through a lookup passed in by the caller.
 */
#include "app/PortProbe.h"
#include "AppFakes.h"
#include "app/StartLayout.h"
#include "app/SystemInfoTool.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct ProbeCase {
    std::set<std::string> present;
    // Bit n - 1 stands for COMn: COM2 and COM4 give 0x02 + 0x08 = 0x0A.
    uint8_t mask;
    std::string portName;
};

// googletest finds this operator by the argument's type and uses it to print the row. Without it a
// failure would show the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ProbeCase& c) {
    out << "present:";
    for (const std::string& name : c.present)
        out << ' ' << name;
    return out;
}

class ProbeTest : public testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeTest, MaskAndFirstPort) {
    const ProbeCase& c = GetParam();
    FakePortOpener opener(c.present);
    ProgramState state;
    // An old name must not survive a probe that finds nothing: the row without ports expects an
    // empty one.
    state.PortName = "stale";
    ApplyProbe(ProbePorts(opener), state);
    EXPECT_EQ(state.PortMask, c.mask);
    EXPECT_EQ(state.PortName, c.portName);
}

INSTANTIATE_TEST_SUITE_P(Ports, ProbeTest,
                         testing::Values(ProbeCase{{"COM2", "COM4"}, 0x0A, "COM2"},
                                         ProbeCase{{"COM1", "COM2", "COM3", "COM4"}, 0x0F, "COM1"},
                                         ProbeCase{{"COM3"}, 0x04, "COM3"},
                                         ProbeCase{{}, 0x00, ""}));

TEST(Probe, TriesEachPortOnceInOrderAndLeavesNoneOpen) {
    FakePortOpener opener({"COM2", "COM4"});
    ProbePorts(opener);
    // Each port that opens is closed before the next is tried, so the probe never holds two at
    // once.
    EXPECT_EQ(opener.log, (EventLog{"fail COM1", "open COM2", "close COM2", "fail COM3",
                                    "open COM4", "close COM4"}));
}

TEST(Probe, FailuresNameDeviceAndReason) {
    FakePortOpener opener({"COM2"});
    const PortProbeResult result = ProbePorts(opener);
    ASSERT_EQ(result.failures.size(), 3u);
    // COM2 opened and so is absent. The line breaks stand between the entries, with none after the
    // last.
    EXPECT_EQ(DescribeFailures(result.failures), "COM1: /dev/fake-COM1: Permission denied\n"
                                                 "COM3: /dev/fake-COM3: Permission denied\n"
                                                 "COM4: /dev/fake-COM4: Permission denied");
}

// Where the start goes when no COM port, or a saved device, or only a USB adapter is there.
struct StartPortCase {
    const char* name;
    std::set<std::string> present;
    std::string saved;
    std::vector<std::string> devices; // the paths of the devices present, in list order
    std::string startPort;
    EventLog opens; // after the four COM ports
};

class StartPortTest : public testing::TestWithParam<StartPortCase> {};

TEST_P(StartPortTest, TriesTheSavedDeviceThenTheDevicesPresent) {
    const StartPortCase& c = GetParam();
    FakePortOpener opener(c.present);
    // The name of each device is what follows the last slash, so /dev/ttyUSB0 becomes ttyUSB0.
    std::vector<SerialDevice> devices;
    for (const std::string& path : c.devices)
        devices.push_back({path, path.substr(path.rfind('/') + 1), "", path});

    const PortProbeResult result = ProbePorts(opener, c.saved, devices);

    EXPECT_EQ(result.firstPort, c.startPort);
    // The expected mask is built from the row itself: count gives 0 or 1, so COM2 alone yields 1
    // << 1 = 2. Devices never add a bit.
    uint8_t mask = 0;
    for (int n = 0; n < 4; ++n)
        mask = static_cast<uint8_t>(mask | (c.present.count("COM" + std::to_string(n + 1)) << n));
    EXPECT_EQ(result.mask, mask);
    // Every COM port is tried once, in order, before anything else.
    ASSERT_GE(opener.log.size(), 4u);
    EventLog comPorts;
    // The space before COM matches "open COM1" but no device path. Only the name is kept, without
    // the verb.
    for (const std::string& entry : opener.log)
        if (entry.find(" COM") != std::string::npos)
            comPorts.push_back(entry.substr(entry.find(' ') + 1));
    // A port that opens leaves two neighbouring entries, open and close, which become one. unique
    // drops only neighbours, so a port tried again later would still show.
    comPorts.erase(std::unique(comPorts.begin(), comPorts.end()), comPorts.end());
    EXPECT_EQ(comPorts, (EventLog{"COM1", "COM2", "COM3", "COM4"}));
    EventLog after;
    for (const std::string& entry : opener.log)
        if (entry.find(" COM") == std::string::npos)
            after.push_back(entry);
    EXPECT_EQ(after, c.opens);
}

// Among the rows, a saved COM2 or a plain "x" leads to no further try, and a saved device that is
// also in the list is tried only once.
INSTANTIATE_TEST_SUITE_P(
    Machines, StartPortTest,
    testing::Values(
        StartPortCase{"AComPortLeavesTheDevicesAlone", {"COM2"}, "", {"/dev/ttyUSB0"}, "COM2", {}},
        StartPortCase{"TheSavedDeviceComesBeforeCom1",
                      {"COM1", "/dev/serial/by-id/usb-A"},
                      "/dev/serial/by-id/usb-A",
                      {"/dev/serial/by-id/usb-A"},
                      "/dev/serial/by-id/usb-A",
                      {"open /dev/serial/by-id/usb-A", "close /dev/serial/by-id/usb-A"}},
        StartPortCase{"ASavedComPortIsNotTriedAgain", {}, "COM2", {}, "", {}},
        StartPortCase{"NoSavedPort", {}, "x", {}, "", {}},
        StartPortCase{"OnlyAnAdapterUpToTheFirstThatOpens",
                      {"/dev/ttyUSB1"},
                      "",
                      {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyACM0"},
                      "/dev/ttyUSB1",
                      {"fail /dev/ttyUSB0", "open /dev/ttyUSB1", "close /dev/ttyUSB1"}},
        StartPortCase{
            "ASavedDeviceGoneThenTheOnePresent",
            {"/dev/ttyUSB0"},
            "/dev/serial/by-id/usb-Gone",
            {"/dev/ttyUSB0"},
            "/dev/ttyUSB0",
            {"fail /dev/serial/by-id/usb-Gone", "open /dev/ttyUSB0", "close /dev/ttyUSB0"}},
        StartPortCase{"NothingOpensEachDeviceTriedOnce",
                      {},
                      "/dev/serial/by-id/usb-A",
                      {"/dev/serial/by-id/usb-A", "/dev/ttyACM0"},
                      "",
                      {"fail /dev/serial/by-id/usb-A", "fail /dev/ttyACM0"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Probe, ADeviceTriedByItsPathIsNamedOnce) {
    // In the first entry port and device differ, so both are printed. In the second they are equal
    // and the path appears once.
    EXPECT_EQ(DescribeFailures({{"COM1", "/dev/ttyS0", "Permission denied"},
                                {"/dev/ttyUSB0", "/dev/ttyUSB0", "Device or resource busy"}}),
              "COM1: /dev/ttyS0: Permission denied\n/dev/ttyUSB0: Device or resource busy");
}

TEST(StartLayout, PairCentredWhenToolButtonHidden) {
    // The numbers fit a gap of 5: the pair is 102 + 5 + 102 = 209 wide, (427 - 209) / 2 = 109, and
    // the second button starts at 109 + 107 = 216.
    const ButtonPairLeft left = CentredButtonPair(427, 102);
    EXPECT_EQ(left.close, 109);
    EXPECT_EQ(left.help, 216);
    // Odd remainders round toward zero.
    EXPECT_EQ(CentredButtonPair(428, 102).close, 109);
}

TEST(SystemInfo, FirstToolFoundWinsAndKeepsArguments) {
    const std::vector<SystemInfoTool> candidates{{"a", {}}, {"b", {"--x"}}, {"c", {}}};
    std::vector<std::string> asked;
    // An empty answer from the lookup means that the tool is not there. The path found replaces
    // the candidate's name, while its arguments stay.
    const SystemInfoTool found = FindSystemInfoTool(candidates, [&](const std::string& name) {
        asked.push_back(name);
        return name == "a" ? std::string() : "/usr/bin/" + name;
    });
    EXPECT_EQ(found.program, "/usr/bin/b");
    EXPECT_EQ(found.arguments, std::vector<std::string>{"--x"});
    // The search ends at the first hit, so "c" is never asked for.
    EXPECT_EQ(asked, (std::vector<std::string>{"a", "b"}));
}

TEST(SystemInfo, NothingFoundGivesEmptyProgram) {
    const SystemInfoTool found = FindSystemInfoTool(
        SystemInfoCandidates(), [](const std::string&) { return std::string(); });
    EXPECT_TRUE(found.program.empty());
    // With an empty candidate list the check above would pass without a single lookup.
    EXPECT_FALSE(SystemInfoCandidates().empty());
}

} // namespace
