// What a production run records of each chip: whether the serial numbers fit before anything
// is sent, the serial field of a log row, and the log row and JSON result RecordChip writes.

#include "cli/ChipRecord.h"
#include "../files/TempDir.h"
#include "CliFixture.h"
#include "TestBytes.h"
#include "cli/CliOptions.h"
#include "cli/ConsoleOutput.h"
#include "ops/ProductionLog.h"
#include "ops/SerialCounter.h"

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
    SerialCounterOpen opened = SerialCounter::open("", c.next, c.step);
    ASSERT_TRUE(opened.counter) << opened.error;

    const std::string problem = SerialPlaceProblem(*parsed.options, *opened.counter, c.ports);

    if (c.problem.empty())
        EXPECT_EQ(problem, "");
    else
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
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
    {"EightBytesNearTheTop", {"--serial", "flash:0:8"}, 18446744073709551614u, 1, 2, ""},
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

JobReport reportWith(ExitCode code, std::optional<uint64_t> serial) {
    JobReport report;
    report.code = code;
    report.serial = serial;
    return report;
}

TEST(SerialField, IsTheNumberOnlyForAChipThatPassed) {
    EXPECT_EQ(SerialField(reportWith(ExitCode::Success, std::nullopt)), "");
    EXPECT_EQ(SerialField(reportWith(ExitCode::Success, 42)), "42");
    EXPECT_EQ(SerialField(reportWith(ExitCode::VerifyMismatch, 42)), "unused 42");
    EXPECT_EQ(SerialField(reportWith(ExitCode::ChipFailure, 18446744073709551615u)),
              "unused 18446744073709551615");
    EXPECT_EQ(SerialField(reportWith(ExitCode::Usage, 7)), "unused 7");
}

std::string readAll(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[512];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    return text;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// RecordChip with a log in a temporary folder and the console on temporary files.
class Record : public testing::Test {
protected:
    Record() : out(std::tmpfile()), err(std::tmpfile()), console(out, err) {}
    ~Record() override {
        std::fclose(out);
        std::fclose(err);
    }

    CliOptions writeOptions(std::vector<std::string> extra) {
        extra.insert(extra.end(), {"write", "eeprom", "fw,1.bin"});
        CliParse parsed = ParseCliArgs(extra);
        EXPECT_TRUE(parsed.options) << parsed.error;
        return parsed.options.value_or(CliOptions{});
    }

    JobReport failedChip() {
        JobReport report;
        report.code = ExitCode::VerifyMismatch;
        report.outcome = "mismatch";
        report.chip = "AT90S2313";
        report.signature = "1E 91 01";
        report.crc32 = "0A1B2C3D";
        report.serial = 17;
        report.mismatchCount = 3;
        report.mismatchAddress = 0x11;
        report.seconds = 1.256;
        return report;
    }

    TempDir dir;
    std::FILE* out;
    std::FILE* err;
    Console console;
    RecordingOutput output;
};

TEST_F(Record, WritesTheHeaderOnceAndARowPerChip) {
    ProductionLog log(dir.file("log.csv"));
    ASSERT_EQ(log.open(), "");
    const CliOptions options = writeOptions({"--serial", "eeprom:0x10:2"});
    JobReport passed = failedChip();
    passed.code = ExitCode::Success;
    passed.outcome = "done";

    RecordChip(failedChip(), "COM2", options, &log, output, console);
    RecordChip(passed, "COM3", options, &log, output, console);

    const std::vector<std::string> rows = lines(TempDir::read(dir.file("log.csv")));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "time,port,chip,signature,operation,file,crc32,serial,result,exit_code,"
                       "seconds");
    const std::regex time("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z,");
    EXPECT_TRUE(std::regex_search(rows[1], time)) << rows[1];
    EXPECT_EQ(rows[1].substr(21),
              "COM2,AT90S2313,1E 91 01,write,\"fw,1.bin\",0A1B2C3D,unused 17,mismatch,3,1.26");
    EXPECT_EQ(rows[2].substr(21),
              "COM3,AT90S2313,1E 91 01,write,\"fw,1.bin\",0A1B2C3D,17,done,0,1.26");
    EXPECT_EQ(output.allMessages(), "");
    EXPECT_EQ(readAll(out), "") << "no JSON without --json";
}

TEST_F(Record, JsonResultCarriesTheMismatch) {
    const CliOptions options = writeOptions({"--json", "--serial", "eeprom:0x10:2"});

    RecordChip(failedChip(), "COM2", options, nullptr, output, console);

    EXPECT_EQ(readAll(out),
              "{\"schema\":1,\"event\":\"result\",\"port\":\"COM2\",\"chip\":\"AT90S2313\","
              "\"signature\":\"1E 91 01\",\"operation\":\"write\",\"outcome\":\"mismatch\","
              "\"exit_code\":3,\"crc32\":\"0A1B2C3D\",\"serial\":17,\"seconds\":1.26,"
              "\"mismatch_count\":3,\"mismatch_address\":17}\n");
}

TEST_F(Record, JsonOfAChipThatWasNeverReached) {
    const CliOptions options = writeOptions({"--json"});
    JobReport report;
    report.code = ExitCode::ChipFailure;
    report.outcome = "no-answer";

    RecordChip(report, "COM1", options, nullptr, output, console);

    const std::string line = readAll(out);
    EXPECT_NE(line.find("\"chip\":null,\"signature\":null"), std::string::npos) << line;
    EXPECT_NE(line.find("\"crc32\":null,\"serial\":null"), std::string::npos) << line;
    EXPECT_EQ(line.find("mismatch"), std::string::npos) << line;
}

// A log that can no longer be written is told on the job's output; the chip's run goes on.
TEST_F(Record, UnwritableLogIsTold) {
    const std::string path = dir.file("log.csv");
    ProductionLog log(path);
    ASSERT_EQ(log.open(), "");
    ProductionLog full("/dev/full");
    if (!full.open().empty())
        GTEST_SKIP() << "no /dev/full here";

    RecordChip(failedChip(), "COM1", writeOptions({}), &full, output, console);

    EXPECT_NE(output.allMessages().find("не удалось записать в журнал программирования /dev/full"),
              std::string::npos)
        << output.allMessages();
}

} // namespace
