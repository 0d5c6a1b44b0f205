// The one production run of one chip, as both hosts run it, against the simulated programmer:
// the result value for each way it can end, the log row it writes, and the numbers' rule.

#include "ops/ProductionRun.h"
#include "CommandFixture.h"
#include "TempDir.h"
#include "chip/Checksums.h"
#include "ops/ProductionTexts.h"

#include <functional>
#include <sstream>

namespace {

using Kind = CommandOutcome::Kind;

const std::vector<uint8_t> Image = pattern(300, 3);
const std::vector<uint8_t> OldFlash = pattern(2048, 9);

std::vector<uint8_t> padded(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size, 0xFF);
    return bytes;
}

struct RunCase {
    const char* name;
    DeviceConfig device;
    std::function<void(ProductionPlan&)> plan;
    std::optional<uint64_t> serial;
    ExitCode code;
    const char* outcome; // as the log names it
    const char* serialColumn;
    std::optional<ProductionError::Kind> refused;
    bool erased; // the chip was erased (and so reached)
    bool signatureRead;
};

DeviceConfig chip(int row, std::vector<uint8_t> flash = OldFlash) {
    DeviceConfig config;
    config.chip = row;
    config.flash = std::move(flash);
    return config;
}

DeviceConfig withFaults(DeviceConfig config, const std::function<void(DeviceFaults&)>& set) {
    set(config.faults);
    return config;
}

void noPlan(ProductionPlan&) {}

class ProductionRunOutcome : public CommandFixture, public testing::WithParamInterface<RunCase> {};

TEST_P(ProductionRunOutcome, IsOneValueForHostsToTell) {
    const RunCase& c = GetParam();
    create(c.device, AT89C2051);
    host->automatic = true;
    host->verify = true;
    state.EraseBeforeWrite = true;
    std::copy(Image.begin(), Image.end(), flash().bytes().begin());
    TempDir dir;
    ProductionLog log(dir.file("log.csv"));
    ASSERT_FALSE(log.open());
    ProductionPlan plan;
    plan.log = &log;
    plan.file = "fw.hex";
    c.plan(plan);

    const ProductionResult result = RunProduction(*host, plan, c.serial);

    EXPECT_EQ(result.code, c.code);
    EXPECT_EQ(result.name, c.outcome);
    EXPECT_EQ(result.serial, c.serial);
    EXPECT_EQ(result.refused ? std::optional(result.refused->kind) : std::nullopt, c.refused);
    EXPECT_EQ(device->eraseCount() > 0, c.erased);
    EXPECT_EQ(result.signature.has_value(), c.signatureRead);
    // Its row says the same.
    std::istringstream rows(TempDir::read(dir.file("log.csv")));
    std::string header, row;
    std::getline(rows, header);
    std::getline(rows, row);
    const std::string tail = "," + std::string(c.serialColumn) + "," + c.outcome + "," +
                             std::to_string(ExitValue(c.code)) + ",";
    EXPECT_NE(row.find(tail), std::string::npos) << row;
}

const RunCase RunCases[] = {
    {"Programmed", chip(AT89C2051), noPlan, std::nullopt, ExitCode::Success, "done", "",
     std::nullopt, true, true},
    {"WithItsNumber", chip(AT89C2051),
     [](ProductionPlan& p) {
         p.serial = SerialPlan{{mkFlash, 0x7F0, 2, SerialFormat::Le}, 1};
     },
     500, ExitCode::Success, "done", "500", std::nullopt, true, true},
    {"VerificationFails",
     withFaults(chip(AT89C2051),
                [](DeviceFaults& f) {
                    f.badCell = DeviceFaults::BadCell{false, 7, {}};
                }),
     [](ProductionPlan& p) {
         p.serial = SerialPlan{{mkFlash, 0x7F0, 2, SerialFormat::Le}, 1};
     },
     501, ExitCode::VerifyMismatch, "mismatch", "unused 501", std::nullopt, true, true},
    {"OtherCrc", chip(AT89C2051), [](ProductionPlan& p) { p.expectCrc = 0x12345678; }, std::nullopt,
     ExitCode::FileError, "file-error", "", ProductionError::Kind::CrcDiffers, false, true},
    {"AlreadyHoldsTheImage", chip(AT89C2051, Image),
     [](ProductionPlan& p) { p.ifDifferent = true; }, std::nullopt, ExitCode::Success, "unchanged",
     "", std::nullopt, false, true},
    {"NumberPlacedOutsideTheChip", chip(AT89C2051),
     [](ProductionPlan& p) {
         p.serial = SerialPlan{{mkFlash, 0x7FF, 2, SerialFormat::Le}, 1};
     },
     502, ExitCode::Usage, "not-applicable", "unused 502",
     ProductionError::Kind::SerialOutsideMemory, false, true},
    {"NumberInAMemoryNotProgrammed", chip(AT89C2051),
     [](ProductionPlan& p) {
         p.serial = SerialPlan{{mkEeprom, 0, 2, SerialFormat::Le}, 1};
     },
     503, ExitCode::Usage, "not-applicable", "unused 503",
     ProductionError::Kind::SerialNotProgrammed, false, false},
    {"SilentProgrammer", withFaults(chip(AT89C2051), [](DeviceFaults& f) { f.silentFrom = 1; }),
     noPlan, std::nullopt, ExitCode::ChipFailure, "no-answer", "", std::nullopt, false, false},
    // The adapter pulled out in the middle of the programming: the line is what failed.
    {"LineGoneMidWrite", withFaults(chip(AT89C2051), [](DeviceFaults& f) { f.hangUpAfter = 40; }),
     noPlan, 505, ExitCode::PortError, "port-error", "unused 505", std::nullopt, true, true},
    // An empty socket reads FF FF FF: the question whether to go on is answered no.
    {"EmptySocket",
     [] {
         DeviceConfig c = chip(AT89C2051);
         c.signature = std::array<uint8_t, 3>{0xFF, 0xFF, 0xFF};
         return c;
     }(),
     noPlan, 504, ExitCode::Usage, "declined", "unused 504", std::nullopt, false, true},
};
INSTANTIATE_TEST_SUITE_P(Ops, ProductionRunOutcome, testing::ValuesIn(RunCases), CaseName<RunCase>);

TEST_F(CommandFixture, ProductionRunProgramsTheNumberAndTellsWhatTheChipHolds) {
    create(chip(AT89C2051), AT89C2051);
    host->automatic = true;
    host->verify = true;
    state.EraseBeforeWrite = true;
    std::copy(Image.begin(), Image.end(), flash().bytes().begin());
    ProductionPlan plan;
    plan.serial = SerialPlan{{mkFlash, 0x7F0, 2, SerialFormat::Be}, 1};

    const ProductionResult result = RunProduction(*host, plan, 0x1234);

    std::vector<uint8_t> expected = padded(Image, 2048);
    expected[0x7F0] = 0x12;
    expected[0x7F1] = 0x34;
    EXPECT_EQ(device->flash(), expected);
    EXPECT_EQ(result.chip, AT89C2051);
    EXPECT_EQ(result.signature, (IdBuffer{1, 0x1E, 0x21, 0x00}));
    EXPECT_EQ(result.crc32, Crc32Text(ChipMemoryChecksum(expected, 2048).crc32));
    // Identified once: one signature read on the line.
    const std::string calls = line().text();
    EXPECT_EQ(calls.find("W 09, R2 89"), calls.rfind("W 09, R2 89")) << calls;
}

// The log row's columns, whichever host: the signature is the bytes read from the chip, not
// the catalogue's of the chip chosen; a number is "unused N" unless the chip passed.
TEST(ProductionRecord, ColumnsFromTheResult) {
    ProductionResult result;
    result.outcome = CommandOutcome::Ok(2048);
    result.chip = AT89C2051;
    result.signature = IdBuffer{1, 0x1E, 0x21, 0xFF}; // a variant byte the catalogue lacks
    result.serial = 42;
    result.crc32 = "0A1B2C3D";
    result.seconds = 1.256;
    Conclude(result);

    ProductionRecord record = RecordOf(result, "COM2", "write", "fw,1.hex");
    record.time = {};
    EXPECT_EQ(ProductionRow(record),
              "1970-01-01T00:00:00Z,COM2,AT89C2051,1E 21 FF,write,\"fw,1.hex\",0A1B2C3D,42,"
              "done,0,1.26\n");

    result.outcome = CommandOutcome::Of(Kind::NoAnswer);
    Conclude(result);
    EXPECT_EQ(RecordOf(result, "COM2", "write", "").serial, "unused 42");
    EXPECT_EQ(SerialField(std::nullopt, ExitCode::ChipFailure), "");
    EXPECT_EQ(SerialField(18446744073709551615u, ExitCode::Success), "18446744073709551615");
}

// The log is the production record: a row that cannot be written makes the chip a file error,
// however it went.
TEST_F(CommandFixture, ProductionRunWithoutItsRowIsAFileError) {
    create(chip(AT89C2051), AT89C2051);
    host->automatic = true;
    ProductionLog full("/dev/full");
    if (full.open())
        GTEST_SKIP() << "no /dev/full here";
    ProductionPlan plan;
    plan.log = &full;

    const ProductionResult result = RunProduction(*host, plan, 7);

    EXPECT_TRUE(result.outcome.done()) << "the chip itself was programmed";
    ASSERT_TRUE(result.logError);
    EXPECT_EQ(result.logError->kind, ProductionError::Kind::LogWriteFailed);
    EXPECT_EQ(result.code, ExitCode::FileError);
    EXPECT_EQ(result.name, "file-error");
    EXPECT_FALSE(result.passed());
}

} // namespace
