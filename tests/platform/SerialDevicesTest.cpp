/*
 * Checks how serial devices are listed, described, labelled and compared, using a made-up machine
 * in a temporary folder. The fixture creates a fresh root for each test, lay() fills in its dev
 * and sys entries, and the functions under test get paths below that root or the root itself. The
 * table rows compare whole listings, and later tests build sysfs folders or look at single names.
 * Two tests work without the fixture, on the environment variable and on the running system.
 * Outside Linux only the form of the listed names is checked.
 */
#include "platform/SerialDevices.h"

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
        Alias,    // dev/<name> pointing at <text>, a file below dev
    };
    Kind kind;
    std::string name;
    // Its meaning depends on the kind: the content of the type file for a Uart, the target for a
    // Link or an Alias. A Terminal ignores it.
    std::string text;
};

struct ListCase {
    const char* name;
    std::vector<Item> machine;
    // Expected entries: the path below the root, then the terminal it stands for.
    std::vector<std::pair<std::string, std::string>> listed;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in
// messages instead of a dump of the struct's bytes.
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

// The TEST_F tests below share this fixture for its temporary root only. They have no row, so they
// must not call GetParam().
class SerialDevicesTest : public ::testing::TestWithParam<ListCase> {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "tarnix_devices_XXXXXX";
        // mkdtemp writes the final name over the X characters in the string itself, so the root
        // can be taken from the pattern only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    // Symbolic links are removed as links, without following them to their targets.
    void TearDown() override { fs::remove_all(root); }

    void lay(const Item& item) {
        const fs::path dev = root / "dev";
        // Existing folders are no error, so lay() can run for item after item. With no items, as
        // in NothingThere, the root does not even get a dev folder.
        fs::create_directories(dev / "serial/by-id");
        switch (item.kind) {
        // A Uart needs its dev entry too, so after writing the type file it falls through to the
        // Terminal case.
        case Item::Uart: {
            const fs::path sys = root / "sys/class/tty" / item.name;
            fs::create_directories(sys);
            std::ofstream(sys / "type") << item.text;
            [[fallthrough]];
        }
        case Item::Terminal:
            // A regular file plays the terminal, so no device node and no special rights are
            // needed.
            std::ofstream(dev / item.name).put('\0');
            break;
        case Item::Link:
            // The target is resolved from dev/serial/by-id, so two steps up lead to dev. It is not
            // checked for existence, which is how a row can describe an unplugged adapter.
            fs::create_symlink("../../" + item.text, dev / "serial/by-id" / item.name);
            break;
        case Item::Alias:
            fs::create_directories((dev / item.text).parent_path());
            // Two aliases may share a target: ttyUSB3 and ttyACM1 both point at pts/4, and only
            // the first one creates that file.
            if (!fs::exists(dev / item.text))
                std::ofstream(dev / item.text).put('\0');
            fs::create_symlink(item.text, dev / item.name);
            break;
        }
    }

    fs::path root;
};

TEST_P(SerialDevicesTest, ListsWhatTheMachineHas) {
    const ListCase& c = GetParam();
    for (const Item& item : c.machine)
        lay(item);

    // Each entry's device is the file its name leads to.
    std::vector<SerialDevice> expected;
    // canonical() follows links and throws if the file is missing, so every listed path must have
    // been laid out. A by-id entry such as usb-Maker_A-if00-port0 keeps its link name, has ttyUSB0
    // as terminal, and gets the real path of dev/ttyUSB0 as device.
    for (const auto& [path, terminal] : c.listed)
        expected.push_back({(root / path).string(), fs::path(path).filename().string(), terminal,
                            fs::canonical(root / path).string()});
    // Comparing whole vectors also checks the order and that nothing extra is listed.
    EXPECT_EQ(ListSerialDevices(root.string()), expected);
}

// The rows fix these rules: by-id links come first in name order, then ttyUSB, ttyACM and ttyS,
// each by number, so ttyUSB2 precedes ttyUSB10. A ttyS entry needs a type file with a number other
// than 0. A device reachable by several names appears once, under the name that sorts first:
// Maker_A wins over Maker_B although it was laid later, and ttyUSB3 wins over ttyACM1.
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
    {"OneDeviceUnderSeveralNamesIsListedOnceUnderTheFirst",
     {{Item::Terminal, "ttyUSB0", ""},
      {Item::Link, "usb-Maker_B-if00-port0", "ttyUSB0"},
      {Item::Link, "usb-Maker_A-if00-port0", "ttyUSB0"},
      {Item::Alias, "ttyUSB3", "pts/4"},
      {Item::Alias, "ttyACM1", "pts/4"}},
     {{"dev/serial/by-id/usb-Maker_A-if00-port0", "ttyUSB0"}, {"dev/ttyUSB3", "ttyUSB3"}}},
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

// The hardware behind a terminal as sysfs lays it out: a USB serial adapter's port below its
// interface below the USB device, an ACM modem's interface right below it, an on-board UART
// without a USB device, and a terminal sysfs knows nothing of.
TEST_F(SerialDevicesTest, DetailsComeFromTheDeviceFolderInSysfs) {
    const fs::path sys = root / "sys";
    const fs::path usb = sys / "devices/pci0000:00/usb1/1-2";
    auto write = [](const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    };
    // The trailing newlines, as sysfs writes them, must not show up in the details: the two ids
    // are expected joined as 0403:6001.
    write(usb / "idVendor", "0403\n");
    write(usb / "idProduct", "6001\n");
    write(usb / "serial", "A10K5Q3B\n");
    write(usb / "manufacturer", "FTDI\n");
    write(usb / "product", "FT232R USB UART\n");
    fs::create_directories(usb / "1-2:1.0/ttyUSB0");
    fs::create_directories(sys / "bus/usb-serial/drivers/ftdi_sio");
    fs::create_symlink("../../../../bus/usb-serial/drivers/ftdi_sio",
                       usb / "1-2:1.0/ttyUSB0/driver");
    const fs::path acm = sys / "devices/pci0000:00/usb1/1-3";
    write(acm / "idVendor", "2341\n");
    write(acm / "idProduct", "0043\n"); // no serial number
    write(acm / "manufacturer", "Arduino (www.arduino.cc)\n");
    write(acm / "product", "Arduino (www.arduino.cc) Uno\n"); // the maker's name once
    fs::create_directories(acm / "1-3:1.0");
    fs::create_directories(sys / "bus/usb/drivers/cdc_acm");
    fs::create_symlink("../../../../bus/usb/drivers/cdc_acm", acm / "1-3:1.0/driver");
    fs::create_directories(sys / "devices/platform/serial8250");
    fs::create_directories(sys / "bus/platform/drivers/serial8250");
    fs::create_symlink("../../../bus/platform/drivers/serial8250",
                       sys / "devices/platform/serial8250/driver");
    fs::create_directories(sys / "class/tty/ttyUSB0");
    fs::create_directories(sys / "class/tty/ttyACM0");
    fs::create_directories(sys / "class/tty/ttyS0");
    // This link ends two levels below the folder with the USB ids, the ACM link one level below,
    // so the search upwards cannot assume a fixed depth.
    fs::create_symlink("../../../devices/pci0000:00/usb1/1-2/1-2:1.0/ttyUSB0",
                       sys / "class/tty/ttyUSB0/device");
    fs::create_symlink("../../../devices/pci0000:00/usb1/1-3/1-3:1.0",
                       sys / "class/tty/ttyACM0/device");
    // No folder above this one holds USB ids, so the id, serial number and name are expected
    // empty, while the driver is still found.
    fs::create_symlink("../../../devices/platform/serial8250", sys / "class/tty/ttyS0/device");

    struct Expected {
        std::string terminal;
        SerialDeviceDetails details;
    };
    const Expected cases[] = {
        {"ttyUSB0", {"0403:6001", "A10K5Q3B", "ftdi_sio", "FTDI FT232R USB UART"}},
        {"ttyACM0", {"2341:0043", "", "cdc_acm", "Arduino (www.arduino.cc) Uno"}},
        {"ttyS0", {"", "", "serial8250", ""}},
        {"ttyUSB7", {"", "", "", ""}},
    };
    for (const Expected& c : cases) {
        // The paths are not below the temporary root, so the details have to come from the sysfs
        // tree under the root passed in.
        SerialDevice device{"/dev/" + c.terminal, c.terminal, c.terminal, "/dev/" + c.terminal};
        const SerialDeviceDetails got = DescribeSerialDevice(device, root.string());
        EXPECT_EQ(got.usbId, c.details.usbId) << c.terminal;
        EXPECT_EQ(got.serial, c.details.serial) << c.terminal;
        EXPECT_EQ(got.driver, c.details.driver) << c.terminal;
        EXPECT_EQ(got.name, c.details.name) << c.terminal;
    }
}

// When the programmer does not answer: the devices other than the one in use, each as the
// user knows it, its USB name where the system gives one.
TEST_F(SerialDevicesTest, TheOtherDevicesAndHowTheyAreNamed) {
    lay({Item::Terminal, "ttyUSB0", ""});
    lay({Item::Link, "usb-FTDI_A1-if00-port0", "ttyUSB0"});
    lay({Item::Uart, "ttyS0", "4"});
    const std::vector<SerialDevice> present = ListSerialDevices(root.string());
    // Three items give two entries, because ttyUSB0 is already covered by its by-id link. The link
    // is present[0] and ttyS0 is present[1], which the lines below rely on.
    ASSERT_EQ(present.size(), 2u);
    const std::string usb0 = (root / "dev/ttyUSB0").string();
    const std::string uart = (root / "dev/ttyS0").string();
    EXPECT_EQ(OtherSerialDevices(present, uart), (std::vector<SerialDevice>{present[0]}));
    EXPECT_EQ(OtherSerialDevices(present, usb0), (std::vector<SerialDevice>{present[1]}))
        << "the adapter in use under its other name";
    // A name that matches no listed device excludes nothing.
    EXPECT_EQ(OtherSerialDevices(present, "sim:COM1"), present);

    const SerialDeviceDetails ftdi{"0403:6001", "A1", "ftdi_sio", "FTDI FT232R USB UART"};
    // The brackets hold the terminal's name and then the hardware's name, each only where it is
    // known and adds something.
    EXPECT_EQ(SerialDeviceLabel("usb-FTDI_A1-if00-port0", present[0], ftdi),
              "usb-FTDI_A1-if00-port0 (ttyUSB0, FTDI FT232R USB UART)");
    EXPECT_EQ(SerialDeviceLabel("usb-FTDI_A1-if00-port0", present[0], {}),
              "usb-FTDI_A1-if00-port0 (ttyUSB0)");
    // The label already is the terminal's name and there is no hardware name, so no brackets
    // appear. The driver alone does not earn any.
    EXPECT_EQ(SerialDeviceLabel("ttyS0", present[1], {"", "", "serial8250", ""}), "ttyS0");
    const SerialDevice usb{usb0, "ttyUSB0", "ttyUSB0", usb0};
    // The path ends in ttyUSB0, so the terminal is not repeated.
    EXPECT_EQ(SerialDeviceLabel(usb0, usb, ftdi), usb0 + " (FTDI FT232R USB UART)");
}

TEST_F(SerialDevicesTest, SameDeviceUnderTwoNames) {
    lay({Item::Terminal, "ttyUSB0", ""});
    lay({Item::Terminal, "ttyUSB1", ""});
    lay({Item::Link, "usb-Maker-if00-port0", "ttyUSB0"});
    const std::string usb0 = (root / "dev/ttyUSB0").string();
    const std::string link = (root / "dev/serial/by-id/usb-Maker-if00-port0").string();
    EXPECT_TRUE(SameSerialDevice(link, usb0));
    EXPECT_TRUE(SameSerialDevice(usb0, usb0));
    EXPECT_FALSE(SameSerialDevice(link, (root / "dev/ttyUSB1").string()));
    // Two missing files are not the same device just because neither can be resolved.
    EXPECT_FALSE(SameSerialDevice((root / "dev/gone").string(), (root / "dev/gone2").string()));
    EXPECT_TRUE(SameSerialDevice("COM1", "COM1")); // names that are no files compare as text
}

TEST(SerialDevices, TheRootComesFromTheEnvironment) {
    // Cleared first, so that a value from outside cannot decide the default.
    unsetenv("TARNIX_DEVICE_ROOT");
    EXPECT_EQ(SerialDeviceRoot(), "/");
    setenv("TARNIX_DEVICE_ROOT", "/tmp/machine", 1);
    EXPECT_EQ(SerialDeviceRoot(), "/tmp/machine");
    // A variable that is set but empty counts as not set.
    setenv("TARNIX_DEVICE_ROOT", "", 1);
    EXPECT_EQ(SerialDeviceRoot(), "/");
    // Left unset, so that later tests in this process do not list a made-up root.
    unsetenv("TARNIX_DEVICE_ROOT");
}

TEST(SerialDevices, PathsOfTheRealRootStartAtDev) {
    // rfind with position 0 is a prefix test, so a path starting with "//dev/" would fail. On a
    // machine without serial devices the loop has nothing to check and the test passes.
    for (const SerialDevice& device : ListSerialDevices())
        EXPECT_EQ(device.path.rfind("/dev/", 0), 0u) << device.path;
}

#else

// Windows lists its serial ports by their COM names (COM5 and above included).
TEST(SerialDevices, WindowsListsComNames) {
    // The same prefix test as for paths on Linux; it also passes when no port is present.
    for (const SerialDevice& device : ListSerialDevices())
        EXPECT_EQ(device.name.rfind("COM", 0), 0u) << device.name;
}

#endif

} // namespace
