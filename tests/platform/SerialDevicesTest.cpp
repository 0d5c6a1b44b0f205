#include "SerialDevices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

#ifdef __linux__

// One thing a machine has, laid out under a fake root folder.
struct Item {
    enum Kind {
        Terminal, // dev/<name>
        Uart,     // dev/<name> and sys/class/tty/<name>/type holding `text`
        Link,     // dev/serial/by-id/<name> pointing at ../../<text>
    };
    Kind kind;
    std::string name;
    std::string text;
};

struct ListCase {
    const char* name;
    std::vector<Item> machine;
    // Expected entries: the path below the root, then the terminal it stands for.
    std::vector<std::pair<std::string, std::string>> listed;
};

void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class SerialDevicesTest : public ::testing::TestWithParam<ListCase> {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "tarnix_devices_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    void lay(const Item& item) {
        const fs::path dev = root / "dev";
        fs::create_directories(dev / "serial/by-id");
        switch (item.kind) {
        case Item::Uart: {
            const fs::path sys = root / "sys/class/tty" / item.name;
            fs::create_directories(sys);
            std::ofstream(sys / "type") << item.text;
            [[fallthrough]];
        }
        case Item::Terminal:
            std::ofstream(dev / item.name).put('\0');
            break;
        case Item::Link:
            fs::create_symlink("../../" + item.text, dev / "serial/by-id" / item.name);
            break;
        }
    }

    fs::path root;
};

TEST_P(SerialDevicesTest, ListsWhatTheMachineHas) {
    const ListCase& c = GetParam();
    for (const Item& item : c.machine)
        lay(item);

    std::vector<SerialDevice> expected;
    for (const auto& [path, terminal] : c.listed)
        expected.push_back({(root / path).string(), fs::path(path).filename().string(), terminal});
    EXPECT_EQ(ListSerialDevices(root.string()), expected);
}

const ListCase listCases[] = {
    {"NothingThere", {}, {}},
    {"UsbThenAcmThenUartsInNumericOrder",
     {{Item::Uart, "ttyS1", "4"},
      {Item::Terminal, "ttyACM0", ""},
      {Item::Terminal, "ttyUSB10", ""},
      {Item::Terminal, "ttyUSB2", ""},
      {Item::Terminal, "ttyUSB0", ""}},
     {{"dev/ttyUSB0", "ttyUSB0"},
      {"dev/ttyUSB2", "ttyUSB2"},
      {"dev/ttyUSB10", "ttyUSB10"},
      {"dev/ttyACM0", "ttyACM0"},
      {"dev/ttyS1", "ttyS1"}}},
    {"OnlyUartsTheKernelFound",
     {{Item::Uart, "ttyS0", "4\n"},
      {Item::Uart, "ttyS1", "0\n"},
      {Item::Terminal, "ttyS2", ""},
      {Item::Uart, "ttyS3", "unknown"},
      {Item::Uart, "ttyS12", "17\n"}},
     {{"dev/ttyS0", "ttyS0"}, {"dev/ttyS12", "ttyS12"}}},
    {"LinksFirstSortedAndTheirTerminalsNotAgain",
     {{Item::Terminal, "ttyUSB0", ""},
      {Item::Terminal, "ttyUSB1", ""},
      {Item::Terminal, "ttyACM0", ""},
      {Item::Link, "usb-Prolific-if00-port0", "ttyUSB0"},
      {Item::Link, "usb-Arduino_Uno-if00", "ttyACM0"}},
     {{"dev/serial/by-id/usb-Arduino_Uno-if00", "ttyACM0"},
      {"dev/serial/by-id/usb-Prolific-if00-port0", "ttyUSB0"},
      {"dev/ttyUSB1", "ttyUSB1"}}},
    {"LinkToAnUnpluggedAdapterIsLeftOut",
     {{Item::Link, "usb-FTDI-if00-port0", "ttyUSB0"}, {Item::Terminal, "ttyUSB1", ""}},
     {{"dev/ttyUSB1", "ttyUSB1"}}},
    {"LookAlikesAreNotSerialPorts",
     {{Item::Terminal, "ttyUSB", ""},
      {Item::Terminal, "ttyUSBx", ""},
      {Item::Uart, "ttyS1a", "4"},
      {Item::Uart, "ttySAC0", "4"},
      {Item::Terminal, "ttyACM-1", ""},
      {Item::Terminal, "tty0", ""},
      {Item::Terminal, "console", ""}},
     {}},
};

INSTANTIATE_TEST_SUITE_P(Machines, SerialDevicesTest, ::testing::ValuesIn(listCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SerialDevices, PathsOfTheRealRootStartAtDev) {
    for (const SerialDevice& device : ListSerialDevices())
        EXPECT_EQ(device.path.rfind("/dev/", 0), 0u) << device.path;
}

#else

TEST(SerialDevices, ListIsEmptyOffLinux) {
    EXPECT_TRUE(ListSerialDevices().empty());
}

#endif

} // namespace
