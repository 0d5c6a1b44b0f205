// What a production run tells of each chip on the command line: whether the serial numbers
// fit before anything is sent, and the JSON result event.

#include "cli/ChipRecord.h"
#include "../files/TempDir.h"
#include "CliFixture.h"
#include "TestBytes.h"
#include "cli/CliOptions.h"
#include "cli/ConsoleOutput.h"
#include "ops/ProductionLog.h"
#include "ops/ProductionTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <regex>
#include <sstream>

namespace {

struct PlaceCase {
    const char* name;
    std::vector<std::string> args; // before "write MEM x.bin"
    uint64_t next;
    uint64_t step;
    int ports;
    std::string problem; // a part of it; empty: the numbers fit
};

class SerialPlaceCheck : public testing::TestWithParam<PlaceCase> {};

TEST_P(SerialPlaceCheck, RefusesNumbersThatDoNotFitBeforeAnythingIsSent) {
    const PlaceCase& c = GetParam();
    std::vector<std::string> args = c.args;
    const auto place = std::find(args.begin(), args.end(), "--serial") + 1;
    const bool eeprom = place->rfind("eeprom", 0) == 0;
    args.insert(args.end(), {"write", eeprom ? "eeprom" : "flash", "x.bin"});
    const CliParse parsed = ParseCliArgs(args);
    ASSERT_TRUE(parsed.options) << parsed.error;
    CliOptions options = *parsed.options;
    options.serialStep = c.step;

    const std::optional<ProductionError> problem = SerialPlaceProblem(options, c.next, c.ports);

    if (c.problem.empty()) {
        EXPECT_FALSE(problem) << ProductionTexts::ErrorText(*problem);
    } else {
        ASSERT_TRUE(problem);
        const std::string text = ProductionTexts::ErrorText(*problem);
        EXPECT_NE(text.find(c.problem), std::string::npos) << text;
    }
}

const PlaceCase PlaceCases[] = {
    {"LastOfThreeFits", {"--serial", "eeprom:0x10:2"}, 65533, 1, 3, ""},
    {"FourthDoesNot", {"--serial", "eeprom:0x10:2"}, 65533, 1, 4, "65536 не помещается в 2 байт"},
    {"StepCounts", {"--serial", "eeprom:0x10:1"}, 200, 50, 2, ""},
    {"StepPastTheTop", {"--serial", "eeprom:0x10:1"}, 200, 50, 3, "300 не помещается в 1 байт"},
    {"FirstAlreadyTooLarge", {"--serial", "flash:0:1"}, 256, 1, 1, "256 не помещается"},
    {"BcdDigits", {"--serial", "flash:0:2:bcd"}, 9999, 1, 1, ""},
    {"BcdFiveDigits", {"--serial", "flash:0:2:bcd"}, 9999, 1, 2, "10000 не помещается"},
    {"AsciiDigits", {"--serial", "flash:0:3:ascii"}, 998, 1, 2, ""},
    {"AsciiPastTheDigits", {"--serial", "flash:0:3:ascii"}, 998, 1, 3, "1000 не помещается"},
    {"EightBytesNearTheTop", {"--serial", "flash:0:8"}, 18446744073709551613u, 1, 2, ""},
    // The counter keeps the number after the last one handed out: it must be a number too.
    {"NoNumberAfterTheLast",
     {"--serial", "flash:0:8"},
     18446744073709551614u,
     1,
     2,
     "серийные номера кончились"},
    // next + step * 2 passes 64 bits: refused, not wrapped round to a small number.
    {"StepPastSixtyFourBits",
     {"--serial", "flash:0:8"},
     18446744073709551000u,
     1000,
     3,
     "серийные номера кончились"},
    {"InsideANamedChip", {"-c", "AT90S2313", "--serial", "eeprom:0x7E:2"}, 1, 1, 1, ""},
    {"PastTheEepromOfANamedChip",
     {"-c", "AT90S2313", "--serial", "eeprom:0x7F:2"},
     1,
     1,
     1,
     "выходят за память микросхемы (128 байт)"},
    {"EepromOfANamedChipWithoutOne",
     {"-c", "AT89C2051", "--serial", "eeprom:0:1"},
     1,
     1,
     1,
     "(0 байт)"},
    // Without -c the chip is not known yet: the job checks the place once it is.
    {"PlaceUncheckedWithoutAChip", {"--serial", "eeprom:0x7F:2"}, 1, 1, 1, ""},
};
INSTANTIATE_TEST_SUITE_P(Cli, SerialPlaceCheck, testing::ValuesIn(PlaceCases), CaseName<PlaceCase>);

// The JSON result of a chip, with the console on a temporary file.
class Result : public testing::Test {
protected:
    CliOptions writeOptions(std::vector<std::string> extra) {
        extra.insert(extra.end(), {"write", "eeprom", "fw,1.bin"});
        CliParse parsed = ParseCliArgs(extra);
        EXPECT_TRUE(parsed.options) << parsed.error;
        return parsed.options.value_or(CliOptions{});
    }

    JobReport failedChip() {
        JobReport report;
        report.outcome = CommandOutcome::Differing(3, 0x11);
        report.chip = 7; // AT90S2313
        report.signature = IdBuffer{1, 0x1E, 0x91, 0x01};
        report.crc32 = "0A1B2C3D";
        report.serial = 17;
        report.seconds = 1.256;
        Conclude(report);
        return report;
    }
};

TEST_F(Result, CarriesTheMismatch) {
    const CliOptions options = writeOptions({"--json", "--serial", "eeprom:0x10:2"});

    EXPECT_EQ(ResultEvent(failedChip(), "COM2", options),
              "{\"schema\":1,\"event\":\"result\",\"port\":\"COM2\",\"chip\":\"AT90S2313\","
              "\"signature\":\"1E 91 01\",\"operation\":\"write\",\"outcome\":\"mismatch\","
              "\"exit_code\":3,\"crc32\":\"0A1B2C3D\",\"serial\":17,\"seconds\":1.26,"
              "\"mismatch_count\":3,\"mismatch_address\":17}\n");
}

TEST_F(Result, OfAChipThatWasNeverReached) {
    JobReport report;
    report.outcome = CommandOutcome::Of(CommandOutcome::Kind::NoAnswer);
    Conclude(report);

    const std::string line = ResultEvent(report, "COM1", writeOptions({"--json"}));

    EXPECT_NE(line.find("\"chip\":null,\"signature\":null"), std::string::npos) << line;
    EXPECT_NE(line.find("\"outcome\":\"no-answer\",\"exit_code\":1"), std::string::npos) << line;
    EXPECT_NE(line.find("\"crc32\":null,\"serial\":null"), std::string::npos) << line;
    EXPECT_EQ(line.find("mismatch"), std::string::npos) << line;
}

// A chip whose row could not be written is a file error in JSON too, whatever it was before.
TEST_F(Result, OfAChipWithoutItsLogRow) {
    JobReport report = failedChip();
    report.outcome = CommandOutcome::Ok(2048);
    report.logError =
        ProductionError::Of(ProductionError::Kind::LogWriteFailed, {"/dev/full", "x"});
    Conclude(report);

    const std::string line = ResultEvent(report, "COM1", writeOptions({"--json"}));

    EXPECT_NE(line.find("\"outcome\":\"file-error\",\"exit_code\":4"), std::string::npos) << line;
}

} // namespace
