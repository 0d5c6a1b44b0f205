// The port of a run without -P: the one the window saved in Tarnix.ini, where "x" is the
// window's own word for none.

#include "cli/DefaultPort.h"
#include "../files/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(DefaultPort, TheWindowsSavedPortElseCom1) {
    struct Case {
        const char* what;
        const char* ini; // nullptr: no file
        std::string name;
        bool saved;
    } cases[] = {
        {"no file", nullptr, "COM1", false},
        {"no key", "[Options]\r\nNotEndMessage=1\r\n", "COM1", false},
        {"empty", "[Options]\r\nPort=\r\n", "COM1", false},
        {"the window's no port", "[Options]\r\nPort=x\r\n", "COM1", false},
        {"a COM name", "[Options]\r\nPort=COM3\r\n", "COM3", true},
        {"a device from the Port menu", "[options]\nport = /dev/ttyUSB0\n", "/dev/ttyUSB0", true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        if (c.ini)
            dir.write("Tarnix.ini", c.ini);
        const DefaultPort port = PortWhenNoneNamed(dir.file("Tarnix.ini"));
        EXPECT_EQ(port.name, c.name) << c.what;
        EXPECT_EQ(port.saved, c.saved) << c.what;
    }
}

} // namespace
