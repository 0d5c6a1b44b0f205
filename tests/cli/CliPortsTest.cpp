// tarnix-cli ports, its --probe, -P auto and the note on a default port that is not there,
// on a machine laid out in a folder with its devices wired to simulated programmers.

#include "cli/CliPorts.h"
#include "../files/TempDir.h"
#include "CliFixture.h"
#include "cli/CliTexts.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Builds a small Linux tree in a temporary folder, lists the serial devices found under it, and
// checks what the port commands print and send for them. SetUp makes one adapter with a by-id link
// and sysfs details and one bare terminal; ListSerialDevices turns the tree into the list that
// ListPorts, FindProgrammerPort and DevicesPresentHint take. The opener matches simulated
// programmers to devices by path, so a test must attach them under the names the listing uses:
// byId for ttyUSB0, acm for ttyACM0. The last test needs no tree and checks only how the options
// parse.
class CliPorts : public testing::Test {
protected:
    void SetUp() override {
#ifdef _WIN32
        // The machine in a folder is a Linux one, wired with symbolic links.
        GTEST_SKIP() << "device folders with links are Linux's";
#endif
        root = dir.path() + "/root";
        fs::create_directories(root + "/dev/serial/by-id");
        // Ordinary one-byte files stand for the terminals: nothing opens them as ports, since
        // opening goes through the simulated opener.
        for (const char* terminal : {"ttyUSB0", "ttyACM0"})
            std::ofstream(root + "/dev/" + terminal).put('\0');
        byId = root + "/dev/serial/by-id/usb-Maker_Prog_A1-if00-port0";
        // The target is relative to the by-id folder, so two steps up lead to dev inside this
        // root; an absolute /dev/ttyUSB0 would leave the tree for the real machine.
        fs::create_symlink("../../ttyUSB0", byId);
        acm = root + "/dev/ttyACM0";
        // What sysfs tells of the adapter: an FTDI chip with a serial number.
        const std::string usb = root + "/sys/devices/usb1/1-2";
        // Must come before the files below: this call also makes the 1-2 folder they go into, and
        // an ofstream does not create folders.
        fs::create_directories(usb + "/1-2:1.0/ttyUSB0");
        std::ofstream(usb + "/idVendor") << "0403\n";
        std::ofstream(usb + "/idProduct") << "6001\n";
        std::ofstream(usb + "/serial") << "A1\n";
        fs::create_directories(root + "/sys/bus/usb-serial/drivers/ftdi_sio");
        fs::create_symlink("../../../../bus/usb-serial/drivers/ftdi_sio",
                           usb + "/1-2:1.0/ttyUSB0/driver");
        fs::create_directories(root + "/sys/class/tty/ttyUSB0");
        // Counted from the ttyUSB0 folder under class/tty, three steps up reach sys, and the path
        // goes down again to the adapter's interface. ttyACM0 gets no such entry, so its row has
        // no usb details.
        fs::create_symlink("../../../devices/usb1/1-2/1-2:1.0/ttyUSB0",
                           root + "/sys/class/tty/ttyUSB0/device");
    }

    std::vector<SerialDevice> devices() {
        return ListSerialDevices(root);
    }
    // The path with links resolved, as the rows print it; the temporary folder may itself lie
    // behind a link, so joining root and the name could give other text. Throws if the file is not
    // there.
    std::string node(const char* terminal) {
        return fs::canonical(root + "/dev/" + terminal).string();
    }

    TempDir dir;
    std::string root, byId, acm;
    SimPortOpener opener;
    RecordingOutput output;
};

TEST_F(CliPorts, ListsEachDeviceOnceWithItsDetailsAndWhetherItOpens) {
    DeviceModel programmer;
    opener.attach(byId, programmer);
    opener.fail(acm, "Permission denied");

    // A device that does not open is a row of the listing, not a failure of the command, so the
    // code is still Success.
    EXPECT_EQ(ListPorts(opener, devices(), root, false, output), ExitCode::Success);

    // The adapter is reachable as both ttyUSB0 and its by-id link, yet gets one row, named by the
    // link. A device without a link is named by its plain path, and its row goes from the node
    // straight to the open state.
    EXPECT_EQ(output.results,
              (std::vector<std::string>{
                  byId + "  " + node("ttyUSB0") +
                      "  usb 0403:6001  serial A1  driver ftdi_sio  открывается",
                  acm + "  " + node("ttyACM0") + "  не открывается: Permission denied"}));
    EXPECT_TRUE(output.messages.empty());
    EXPECT_TRUE(opener.line(byId).sent().empty()); // no probe, nothing sent
    EXPECT_FALSE(opener.isOpen(byId));
}

TEST_F(CliPorts, TheProbeAsksForTheSignatureOnlyAndNamesTheChip) {
    DeviceConfig config;
    config.chip = 7; // AT90S2313
    DeviceModel programmer(config);
    DeviceConfig silentConfig;
    silentConfig.faults.silentFrom = 0;
    DeviceModel silent(silentConfig);
    opener.attach(byId, programmer);
    opener.attach(acm, silent);

    ListPorts(opener, devices(), root, true, output);

    ASSERT_EQ(output.results.size(), 2u);
    // Compares the row from the open state to its end, so nothing may follow the chip's name. If
    // the state is absent, find gives npos and substr throws, which fails the test.
    EXPECT_EQ(output.results[0].substr(output.results[0].find("  открывается")),
              "  открывается, программатор, в панели: AT90S2313");
    EXPECT_EQ(output.results[1].substr(output.results[1].find("  открывается")),
              "  открывается, программатор не отвечает");
    // Compared as the whole traffic, so one more byte sent by the probe, whatever the command,
    // fails here.
    EXPECT_EQ(opener.line(byId).sent(), (std::vector<uint8_t>{0x09, 0x01}));
    EXPECT_FALSE(opener.isOpen(byId));
    EXPECT_FALSE(opener.isOpen(acm));
}

TEST_F(CliPorts, AnUnknownSignatureIsShownAsItsBytes) {
    DeviceConfig config;
    // Three bytes set directly in place of a chip number; the row must show them in this order as
    // two-digit hex.
    config.signature = std::array<uint8_t, 3>{0x1E, 0x99, 0x01};
    DeviceModel programmer(config);
    opener.attach(byId, programmer);
    ListPorts(opener, devices(), root, true, output);
    EXPECT_NE(output.results[0].find("программатор, в панели: неизвестная сигнатура 1E 99 01"),
              std::string::npos)
        << output.results[0];
}

TEST_F(CliPorts, NoDevicesIsSaid) {
    // An empty list is still Success, even with the probe asked for. The remark goes to messages
    // and results stays empty, so whoever reads the results gets no line that is not a device.
    EXPECT_EQ(ListPorts(opener, {}, root, true, output), ExitCode::Success);
    EXPECT_TRUE(output.results.empty());
    EXPECT_EQ(output.messages, std::vector<std::string>{CliTexts::NoSerialDevices});
}

TEST_F(CliPorts, AutoTakesTheOneDeviceWhereTheProgrammerAnswers) {
    DeviceModel programmer;
    opener.attach(acm, programmer);
    // The by-id device comes first in the list, so the search has to go on past a port that will
    // not open to reach the one that answers.
    opener.fail(byId, "Device or resource busy");

    EXPECT_EQ(FindProgrammerPort(opener, devices(), root, output), acm);
    EXPECT_EQ(output.messages, std::vector<std::string>{"-P auto: программатор на " + acm});
    EXPECT_FALSE(opener.isOpen(acm)); // the job opens it itself
}

// Only 0 and 2 are used as counts; exactly one answering device is the successful case tested
// above.
struct AutoCase {
    const char* name;
    int answering; // how many of the two devices have a programmer
    const char* said;
};

class CliPortsAuto : public CliPorts, public testing::WithParamInterface<AutoCase> {};

TEST_P(CliPortsAuto, NoneOrSeveralIsAnErrorThatListsTheDevices) {
    const AutoCase& c = GetParam();
    DeviceModel first, second;
    DeviceConfig silentConfig;
    silentConfig.faults.silentFrom = 0;
    DeviceModel silent(silentConfig), silentToo(silentConfig);
    // With 0 both ports get a silent model, with 2 both get an answering one. Each port has a
    // model of its own, so the two do not share state.
    opener.attach(byId, c.answering >= 1 ? first : silent);
    opener.attach(acm, c.answering >= 2 ? second : silentToo);

    EXPECT_EQ(FindProgrammerPort(opener, devices(), root, output), std::nullopt);

    // One line for the reason and one for each of the two devices; asserted first because the
    // lines are then read by index.
    ASSERT_EQ(output.messages.size(), 3u);
    EXPECT_EQ(output.messages[0], c.said);
    // rfind with position 0 can match only at the start, so this checks the indent and the name
    // and leaves the rest of the row open.
    EXPECT_EQ(output.messages[1].rfind("  " + byId + "  ", 0), 0u);
    EXPECT_EQ(output.messages[2].rfind("  " + acm + "  ", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Answers, CliPortsAuto,
                         testing::Values(AutoCase{"None", 0, CliTexts::AutoNone.russian()},
                                         AutoCase{"Two", 2, CliTexts::AutoSeveral.russian()}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(CliPorts, TheNoteOnAMissingDefaultPortNamesTheDevicesAndTheOption) {
    // The node is added only where the name is a link to it, so ttyACM0 stands alone. No opener is
    // passed: the note comes from the list and opens no port.
    EXPECT_EQ(
        DevicesPresentHint(devices()),
        (std::vector<std::string>{CliTexts::DevicesPresent, "  " + byId + "  " + node("ttyUSB0"),
                                  "  " + acm, CliTexts::NameOneWithP}));
    EXPECT_EQ(DevicesPresentHint({}),
              (std::vector<std::string>{CliTexts::NoSerialDevices, CliTexts::NameOneWithP}));
}

TEST(CliPortsOptions, PortsProbeAndAuto) {
    const CliParse listing = ParseCliArgs({"ports", "--probe"});
    ASSERT_TRUE(listing.options) << listing.error;
    EXPECT_EQ(listing.options->operation, CliOperation::Ports);
    EXPECT_TRUE(listing.options->probe);
    const CliParse automatic = ParseCliArgs({"-P", "auto", "identify"});
    ASSERT_TRUE(automatic.options) << automatic.error;
    EXPECT_EQ(automatic.options->ports, std::vector<std::string>{"auto"});
    EXPECT_EQ(ParseCliArgs({"--probe", "identify"}).error, CliTexts::ProbeOnlyForPorts);
    // The ports command takes no port name after it, so the parse gives no options.
    EXPECT_FALSE(ParseCliArgs({"ports", "COM1"}).options);
}

} // namespace
