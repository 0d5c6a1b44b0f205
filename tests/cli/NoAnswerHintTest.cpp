// After no answer on the port in use: the other serial devices of the machine, by the names -P
// takes, and how to choose one; a machine of its own under a temporary root, never /dev.

#include "cli/NoAnswerHint.h"
#include "../files/TempDir.h"
#include "cli/CliTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

#ifdef __linux__ // Windows lists its COM ports from the registry: no device folders to lay out

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

class NoAnswerHintTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "dev/serial/by-id");
        fs::create_directories(root / "sys/class/tty/ttyS0");
        std::ofstream(root / "sys/class/tty/ttyS0/type") << "4\n"; // an on-board UART
        std::ofstream(root / "dev/ttyS0").put('\0');
    }
    void plugAdapter() {
        std::ofstream(root / "dev/ttyUSB0").put('\0');
        fs::create_symlink("../../ttyUSB0", root / "dev/serial/by-id/usb-Maker_A1-if00-port0");
    }
    std::string dev(const std::string& name) const { return (root / "dev" / name).string(); }

    TempDir dir;
    fs::path root = PathFromUtf8(dir.path());
};

TEST_F(NoAnswerHintTest, NamesTheOtherDevicesAndHowToChooseOne) {
    plugAdapter();
    EXPECT_EQ(NoAnswerHint("COM1", dev("ttyS0"), root.string()),
              (Lines{CliTexts::OtherDevices("COM1"),
                     "  " + dev("serial/by-id/usb-Maker_A1-if00-port0") + " (ttyUSB0)",
                     CliTexts::NameOneWithP}));
    EXPECT_EQ(NoAnswerHint(dev("ttyUSB0"), dev("ttyUSB0"), root.string()),
              (Lines{CliTexts::OtherDevices(dev("ttyUSB0")), "  " + dev("ttyS0"),
                     CliTexts::NameOneWithP}))
        << "the adapter in use is left out by its other name";
}

TEST_F(NoAnswerHintTest, NothingWhenThePortInUseIsTheOnlyDevice) {
    EXPECT_EQ(NoAnswerHint("COM1", dev("ttyS0"), root.string()), Lines{});
}

#endif

} // namespace
