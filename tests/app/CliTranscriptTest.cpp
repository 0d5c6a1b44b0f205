// The command line and the window are two hosts of the same commands: for the same chip and
// image, tarnix-cli's write sends what the window's Program sends, byte for byte and call for
// call.

#include "../cli/CliFixture.h"
#include "SimWindowFixture.h"
#include "files/IntelHex.h"

#include <QToolButton>

namespace {

struct TranscriptCase {
    const char* name;
    int chip;
    bool verify;
};

class CliTranscript : public SimWindowFixture,
                      public testing::WithParamInterface<TranscriptCase> {};

TEST_P(CliTranscript, WriteEqualsTheWindowsProgram) {
    const TranscriptCase& c = GetParam();
    DeviceConfig config;
    config.chip = c.chip;
    config.flash = pattern(512, 4); // something to erase
    std::vector<uint8_t> image(ImageSize, 0xFF);
    const std::vector<uint8_t> data = pattern(700, 2);
    std::copy(data.begin(), data.end(), image.begin());
    const std::string hex = FormatHexText(image, 700);

    // The window: automatic identification, erase before programming, verification as ticked.
    create(config, AT89C51);
    box("cbAuto")->setChecked(true);
    box("CompareBox")->setChecked(c.verify);
    state.EraseBeforeWrite = true;
    openFlashHex("fw.hex", hex);
    line().clear();
    find<QToolButton>("tbChipWrite")->click();
    const std::string window = line().text();
    ASSERT_EQ(device->flash()[699], data[699]);

    // The command line on a fresh simulator holding the same chip.
    DeviceModel cliDevice(config);
    SimPortOpener cliOpener;
    cliOpener.attach("COM1", cliDevice);
    RecordingOutput output;
    const std::string file = dir.write("cli.hex", hex);
    std::vector<std::string> args = {"-P", "COM1", "write", "flash", file};
    if (!c.verify)
        args.insert(args.begin(), "--no-verify");
    const CliParse parsed = ParseCliArgs(args);
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(RunJob(JobSetup(*parsed.options, "COM1", cliOpener, output)).report.code,
              ExitCode::Success)
        << output.allMessages();

    EXPECT_EQ(cliOpener.line("COM1").text(), window);
}

const TranscriptCase TranscriptCases[] = {
    {"At89c2051Verified", 4, true},
    {"At89c51Unverified", 0, false},
    {"At90s2313Verified", 7, true},
};
INSTANTIATE_TEST_SUITE_P(App, CliTranscript, testing::ValuesIn(TranscriptCases),
                         CaseName<TranscriptCase>);

} // namespace
