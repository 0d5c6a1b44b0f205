#include "PortProbe.h"
#include "AppFakes.h"
#include "StartLayout.h"
#include "SystemInfoTool.h"

#include <gtest/gtest.h>

namespace {

struct ProbeCase {
    std::set<std::string> present;
    uint8_t mask;
    std::string portName;
};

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
    EXPECT_EQ(opener.log, (EventLog{"fail COM1", "open COM2", "close COM2", "fail COM3",
                                    "open COM4", "close COM4"}));
}

TEST(Probe, FailuresNameDeviceAndReason) {
    FakePortOpener opener({"COM2"});
    const PortProbeResult result = ProbePorts(opener);
    ASSERT_EQ(result.failures.size(), 3u);
    EXPECT_EQ(DescribeFailures(result.failures), "COM1: /dev/fake-COM1: Permission denied\n"
                                                 "COM3: /dev/fake-COM3: Permission denied\n"
                                                 "COM4: /dev/fake-COM4: Permission denied");
}

TEST(StartLayout, PairCentredWhenToolButtonHidden) {
    const ButtonPairLeft left = CentredButtonPair(427, 102);
    EXPECT_EQ(left.close, 109);
    EXPECT_EQ(left.help, 216);
    // Odd remainders round toward zero.
    EXPECT_EQ(CentredButtonPair(428, 102).close, 109);
}

TEST(SystemInfo, FirstToolFoundWinsAndKeepsArguments) {
    const std::vector<SystemInfoTool> candidates{{"a", {}}, {"b", {"--x"}}, {"c", {}}};
    std::vector<std::string> asked;
    const SystemInfoTool found = FindSystemInfoTool(candidates, [&](const std::string& name) {
        asked.push_back(name);
        return name == "a" ? std::string() : "/usr/bin/" + name;
    });
    EXPECT_EQ(found.program, "/usr/bin/b");
    EXPECT_EQ(found.arguments, std::vector<std::string>{"--x"});
    EXPECT_EQ(asked, (std::vector<std::string>{"a", "b"}));
}

TEST(SystemInfo, NothingFoundGivesEmptyProgram) {
    const SystemInfoTool found = FindSystemInfoTool(
        SystemInfoCandidates(), [](const std::string&) { return std::string(); });
    EXPECT_TRUE(found.program.empty());
    EXPECT_FALSE(SystemInfoCandidates().empty());
}

} // namespace
