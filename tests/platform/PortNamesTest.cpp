/*
 * Checks how PortDevicePath turns a port name into a device path. Each table row clears the
 * environment, applies its own variables, wraps its ini map in a lookup callback and compares one
 * path. Together the rows fix the precedence: a non-empty environment value beats the ini value,
 * and a non-empty ini value beats the system's device.
 */
#include "platform/PortNames.h"
#include "PortEnvironment.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Where COM1 to COM4 go when nothing overrides them.
std::string SystemDevice(int index) {
#ifdef _WIN32
    return "\\\\.\\COM" + std::to_string(index + 1);
#else
    // Counts from 0 where the COM names count from 1, so COM4 is index 3 and gives /dev/ttyS3.
    return "/dev/ttyS" + std::to_string(index);
#endif
}

// COM5 and above: the system's own names on Windows, a path as it is elsewhere.
std::string HigherComDevice(const std::string& name) {
#ifdef _WIN32
    return "\\\\.\\" + name;
#else
    return name;
#endif
}

struct NameCase {
    // Becomes the test's name suffix, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::string port;
    std::map<std::string, std::string> ini; // [Ports] section
    std::map<std::string, std::string> env; // port name -> TARNIX_<port> value
    std::string expected;
};

class PortNamesTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PortNamesTest, MapsTheNameToADevice) {
    const NameCase& c = GetParam();
    // Must exist before the loop: its constructor would clear whatever was set earlier. Its
    // destructor restores the outside values even when the expectation fails.
    PortEnvironment environment;
    for (const auto& [port, value] : c.env)
        environment.set(port, value);
    // A missing key gives nullopt, while a key with an empty value gives an empty string.
    // EmptyIniValueIgnored depends on that difference reaching PortDevicePath.
    PortsSectionLookup ini = [&c](const std::string& key) -> std::optional<std::string> {
        auto found = c.ini.find(key);
        if (found == c.ini.end())
            return std::nullopt;
        return found->second;
    };
    EXPECT_EQ(PortDevicePath(c.port, ini), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PortNamesTest,
    ::testing::Values(
        NameCase{"Com1Default", "COM1", {}, {}, SystemDevice(0)},
        NameCase{"Com4Default", "COM4", {}, {}, SystemDevice(3)},
        NameCase{"IniOverride", "COM2", {{"COM2", "/dev/ttyUSB0"}}, {}, "/dev/ttyUSB0"},
        NameCase{"IniOtherPortOnly", "COM1", {{"COM2", "/dev/ttyUSB0"}}, {}, SystemDevice(0)},
        NameCase{"EmptyIniValueIgnored", "COM3", {{"COM3", ""}}, {}, SystemDevice(2)},
        NameCase{"EnvOverride", "COM3", {}, {{"COM3", "/dev/pts/7"}}, "/dev/pts/7"},
        NameCase{"EnvBeatsIni",
                 "COM1",
                 {{"COM1", "/dev/ttyUSB0"}},
                 {{"COM1", "/dev/ttyACM0"}},
                 "/dev/ttyACM0"},
        NameCase{"EnvOtherPortOnly",
                 "COM2",
                 {{"COM2", "/dev/ttyUSB1"}},
                 {{"COM1", "/dev/ttyACM0"}},
                 "/dev/ttyUSB1"},
        NameCase{
            "EmptyEnvIgnored", "COM4", {{"COM4", "/dev/ttyUSB3"}}, {{"COM4", ""}}, "/dev/ttyUSB3"},
        // Only the four names are mapped; anything else is a path already.
        NameCase{"PathAsItIs", "/dev/pts/3", {}, {}, "/dev/pts/3"},
        NameCase{"LowerCaseIsNotAPortName", "com1", {{"com1", "/dev/ttyUSB0"}}, {}, "com1"},
        NameCase{"Com12FromTheSystemsList", "COM12", {}, {}, HigherComDevice("COM12")},
        NameCase{"ComWithoutNumberIsAPath", "COMX", {}, {}, "COMX"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PortNames, WorksWithoutAnIniLookup) {
    PortEnvironment environment;
    EXPECT_EQ(PortDevicePath("COM2"), SystemDevice(1));
    environment.set("COM2", "/dev/ttyUSB5");
    EXPECT_EQ(PortDevicePath("COM2"), "/dev/ttyUSB5");
}

} // namespace
