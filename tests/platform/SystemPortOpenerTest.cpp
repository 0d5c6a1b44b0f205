/*
 * Checks that a port name such as COM1 is turned into a device path, from the environment or from
 * a lookup given to the opener, and that opening it yields either a port or a Russian reason, with
 * a pseudo-terminal standing for the real device.
 */
#include "platform/SystemPortOpener.h"
#include "PortEnvironment.h"
#include "TestPty.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemPortOpener, OpensTheMappedDevice) {
    TestPty pty;
    ASSERT_TRUE(pty.ok());
    PortEnvironment environment;
    environment.set("COM1", pty.slavePath());
    SystemPortOpener opener;

    PortOpenResult result = opener.open("COM1");
    ASSERT_NE(result.port, nullptr);
    EXPECT_EQ(result.devicePath, pty.slavePath());
    EXPECT_TRUE(result.error.empty());

    // Held exclusively: a second open of the same name fails and says why.
    PortOpenResult again = opener.open("COM1");
    EXPECT_EQ(again.port, nullptr);
    EXPECT_EQ(again.error, "Порт занят другой программой");
}

TEST(SystemPortOpener, TakesTheIniSectionAndReportsTheSystemReason) {
    PortEnvironment environment;
    SystemPortOpener opener([](const std::string& key) -> std::optional<std::string> {
        if (key == "COM3")
            return "/nonexistent/ttyTarnix";
        return std::nullopt;
    });

    PortOpenResult result = opener.open("COM3");
    EXPECT_EQ(result.port, nullptr);
    // The path is reported even though opening failed, so the user can see which device was tried.
    EXPECT_EQ(result.devicePath, "/nonexistent/ttyTarnix");
    EXPECT_EQ(result.error, "Нет такого устройства");
}

} // namespace
