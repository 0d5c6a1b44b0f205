// tarnix-cli's production runs against the in-process simulator: checksums, the blank check,
// --expect-crc, --if-different, serial numbers written into the chip, and the wait for the
// next chip of a loop. What the chip holds afterwards is read from the device model.

#include "CliFixture.h"
#include "TestBytes.h"
#include "ops/ProductionLog.h"
#include "ops/SerialSource.h"

#include <cstdio>
#include <functional>

namespace {

inline constexpr int AT89C2051 = 4, AT89C4051 = 5, AT90S2313 = 7;

DeviceConfig chip(int row, std::vector<uint8_t> flash = {}, std::vector<uint8_t> eeprom = {}) {
    DeviceConfig config;
    config.chip = row;
    config.flash = std::move(flash);
    config.eeprom = std::move(eeprom);
    return config;
}

std::string binOf(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> padded(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size, 0xFF);
    return bytes;
}

// The IEEE CRC-32 as zlib computes it, bit by bit: worked out here, not by the program.
uint32_t zlibCrc32(const std::vector<uint8_t>& bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string crcText(const std::vector<uint8_t>& bytes) {
    char text[12];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(zlibCrc32(bytes)));
    return text;
}

// The checksum line of a memory of `size` bytes holding `bytes` from address 0, 0xFF above.
std::string checksumLine(const std::vector<uint8_t>& bytes, size_t size) {
    const std::vector<uint8_t> memory = padded(bytes, size);
    unsigned sum = 0;
    for (uint8_t byte : memory)
        sum += byte;
    char text[64];
    std::snprintf(text, sizeof text, "crc32=%s sum16=%04X size=%zu", crcText(memory).c_str(),
                  sum & 0xFFFFu, size);
    return text;
}

const std::vector<uint8_t> Image = pattern(1500, 3);
const std::vector<uint8_t> OldFlash = pattern(2048, 9);
const std::vector<uint8_t> EepromData = pattern(128, 5);

// Two bytes that are not erased in an otherwise blank Flash.
std::vector<uint8_t> twoBytesWritten() {
    std::vector<uint8_t> flash(2048, 0xFF);
    flash[0x123] = 0x00;
    flash[0x5A0] = 0x7E;
    return flash;
}

struct ProductionCase {
    const char* name;
    DeviceConfig device;
    std::vector<std::string> args; // "FILE" stands for the case's file in the test directory
    std::string fileName;          // written before the run when not empty
    std::string fileContents;
    ExitCode code;
    std::vector<std::string> results; // every line of standard output
    std::string inMessages;           // a part of standard error; empty: not looked at
    std::string outcome;              // the report's outcome
    std::function<void(const DeviceModel&, const JobReport&)> check;
};

class ProductionJob : public CliFixture, public testing::WithParamInterface<ProductionCase> {};

TEST_P(ProductionJob, EndsWithItsCodeOutcomeAndChip) {
    const ProductionCase& c = GetParam();
    attach(c.device);

    EXPECT_EQ(run(withCaseFile(c.args, c.fileName, c.fileContents)), c.code)
        << output.allMessages();

    EXPECT_EQ(output.results, c.results);
    if (!c.inMessages.empty()) {
        EXPECT_NE(output.allMessages().find(c.inMessages), std::string::npos)
            << output.allMessages();
    }
    EXPECT_EQ(report.name, c.outcome);
    if (c.check)
        c.check(*device, report);
}

void nothingSent(const DeviceModel& d, const JobReport&) {
    EXPECT_EQ(d.receivedCount(), 0u);
}

void nothingErased(const DeviceModel& d, const JobReport&) {
    EXPECT_EQ(d.eraseCount(), 0);
    EXPECT_EQ(d.flash(), OldFlash);
}

const ProductionCase ChecksumCases[] = {
    {"OfAFileForANamedChipSendsNothing",
     chip(AT90S2313),
     {"-c", "AT90S2313", "checksum", "flash", "FILE"},
     "fw.bin",
     binOf(Image),
     ExitCode::Success,
     {checksumLine(Image, 2048)},
     "",
     "done",
     nothingSent},
    // The size comes from the chip in the socket: 4 KB of Flash, the top all 0xFF.
    {"OfAFileOverTheIdentifiedChip",
     chip(AT89C4051),
     {"checksum", "flash", "FILE"},
     "fw.bin",
     binOf(Image),
     ExitCode::Success,
     {checksumLine(Image, 4096)},
     "",
     "done",
     [](const DeviceModel& d, const JobReport& r) {
         EXPECT_EQ(d.eraseCount(), 0);
         EXPECT_EQ(r.chip, AT89C4051);
         EXPECT_EQ(r.crc32, crcText(padded(Image, 4096)));
     }},
    {"OfTheChip",
     chip(AT89C2051, OldFlash),
     {"checksum", "flash"},
     "",
     "",
     ExitCode::Success,
     {checksumLine(OldFlash, 2048)},
     "",
     "done",
     [](const DeviceModel& d, const JobReport& r) {
         EXPECT_EQ(d.eraseCount(), 0);
         EXPECT_EQ(r.crc32, crcText(OldFlash));
     }},
    {"OfTheEeprom",
     chip(AT90S2313, {}, EepromData),
     {"checksum", "eeprom"},
     "",
     "",
     ExitCode::Success,
     {checksumLine(EepromData, 128)},
     "",
     "done",
     nullptr},
    {"OfAMissingFileSendsNothing",
     chip(AT90S2313),
     {"-c", "AT90S2313", "checksum", "flash", "missing.bin"},
     "",
     "",
     ExitCode::FileError,
     {},
     "missing.bin",
     "file-error",
     nothingSent},
    {"OfTheEepromOfAChipWithoutOne",
     chip(AT89C2051),
     {"checksum", "eeprom"},
     "",
     "",
     ExitCode::Usage,
     {},
     "нет EEPROM",
     "declined",
     nullptr},
};
INSTANTIATE_TEST_SUITE_P(Checksum, ProductionJob, testing::ValuesIn(ChecksumCases),
                         CaseName<ProductionCase>);

const ProductionCase BlankCheckCases[] = {
    {"BlankChip",
     chip(AT89C2051),
     {"blank-check", "flash"},
     "",
     "",
     ExitCode::Success,
     {},
     "чистая",
     "done",
     [](const DeviceModel& d, const JobReport&) { EXPECT_EQ(d.eraseCount(), 0); }},
    {"TwoBytesWritten",
     chip(AT89C2051, twoBytesWritten()),
     {"blank-check", "flash"},
     "",
     "",
     ExitCode::NotBlank,
     {},
     "Байт, не равных FFh: 2\n  Первый адрес: 0123h",
     "not-blank",
     [](const DeviceModel&, const JobReport& r) {
         EXPECT_EQ(r.outcome.mismatches, 2);
         EXPECT_EQ(r.outcome.address, 0x123);
     }},
    {"EepromWithData",
     chip(AT90S2313, {}, EepromData),
     {"blank-check", "eeprom"},
     "",
     "",
     ExitCode::NotBlank,
     {},
     "Первый адрес: 0000h",
     "not-blank",
     [](const DeviceModel&, const JobReport& r) { EXPECT_EQ(r.outcome.mismatches, 128); }},
    {"SilentProgrammer",
     [] {
         DeviceConfig c = chip(AT89C2051);
         c.faults.silentFrom = 1;
         return c;
     }(),
     {"blank-check", "flash"},
     "",
     "",
     ExitCode::ChipFailure,
     {},
     "не получает отклика",
     "no-answer",
     nullptr},
};
INSTANTIATE_TEST_SUITE_P(BlankCheck, ProductionJob, testing::ValuesIn(BlankCheckCases),
                         CaseName<ProductionCase>);

const std::string ImageCrc = crcText(padded(Image, 2048));

const ProductionCase ExpectCrcCases[] = {
    {"OtherCrcIsRefusedBeforeTheErase",
     chip(AT89C2051, OldFlash),
     {"--expect-crc", "12345678", "write", "flash", "FILE"},
     "fw.bin",
     binOf(Image),
     ExitCode::FileError,
     {},
     "CRC-32 файла не тот, что указан в --expect-crc: ",
     "file-error",
     nothingErased},
    {"OtherCrcWithANamedChip",
     chip(AT89C2051, OldFlash),
     {"-c", "AT89C2051", "--expect-crc", "0x0", "write", "flash", "FILE"},
     "fw.bin",
     binOf(Image),
     ExitCode::FileError,
     {},
     ", ожидался 00000000",
     "file-error",
     nothingErased},
    // Over the chip's size, as checksum gives it, not over the file's bytes alone.
    {"CrcOfTheFileBytesAlone",
     chip(AT89C2051, OldFlash),
     {"--expect-crc", crcText(Image), "write", "flash", "FILE"},
     "fw.bin",
     binOf(Image),
     ExitCode::FileError,
     {},
     "CRC-32 файла не тот",
     "file-error",
     nothingErased},
    {"SameCrcProgramsTheChip",
     chip(AT89C2051, OldFlash),
     {"--expect-crc", ImageCrc, "write", "flash", "FILE"},
     "fw.bin",
     binOf(Image),
     ExitCode::Success,
     {"Проверка пройдена: FLASH, байт: 1500"},
     "",
     "done",
     [](const DeviceModel& d, const JobReport& r) {
         EXPECT_EQ(d.eraseCount(), 1);
         EXPECT_EQ(d.flash(), padded(Image, 2048));
         EXPECT_EQ(r.crc32, ImageCrc);
     }},
};
INSTANTIATE_TEST_SUITE_P(ExpectCrc, ProductionJob, testing::ValuesIn(ExpectCrcCases),
                         CaseName<ProductionCase>);

const ProductionCase IfDifferentCases[] = {
    {"MatchingChipIsLeftAlone",
     chip(AT89C2051, Image),
     {"--if-different", "write", "flash", "FILE"},
     "fw.bin",
     binOf(Image),
     ExitCode::Success,
     {"Микросхема уже совпадает с файлом: не очищалась и не программировалась"},
     "",
     "unchanged",
     [](const DeviceModel& d, const JobReport& r) {
         EXPECT_EQ(d.eraseCount(), 0);
         EXPECT_FALSE(d.lastVoltage()) << "no erase and no programming run was started";
         // The log row of a chip left alone still tells what it holds.
         EXPECT_EQ(r.crc32, ImageCrc);
     }},
    {"DifferingChipIsProgrammed",
     chip(AT89C2051, OldFlash),
     {"--if-different", "write", "flash", "FILE"},
     "fw.bin",
     binOf(Image),
     ExitCode::Success,
     {"Проверка пройдена: FLASH, байт: 1500"},
     "",
     "done",
     [](const DeviceModel& d, const JobReport& r) {
         EXPECT_EQ(d.eraseCount(), 1);
         EXPECT_EQ(d.flash(), padded(Image, 2048));
         EXPECT_EQ(r.crc32, ImageCrc);
     }},
    // One byte off above the file's data: the chip is not what the file makes of it.
    {"ByteAboveTheFileDiffers",
     chip(AT89C2051,
          [] {
              std::vector<uint8_t> flash = padded(Image, 2048);
              flash[2000] = 0x00;
              return flash;
          }()),
     {"--if-different", "write", "flash", "FILE"},
     "fw.bin",
     binOf(Image),
     ExitCode::Success,
     {"Проверка пройдена: FLASH, байт: 1500"},
     "",
     "done",
     [](const DeviceModel& d, const JobReport&) {
         EXPECT_EQ(d.eraseCount(), 1);
         EXPECT_EQ(d.flash(), padded(Image, 2048));
     }},
    {"BlankChipIsProgrammed",
     chip(AT90S2313),
     {"--if-different", "write", "eeprom", "FILE"},
     "data.bin",
     binOf(EepromData),
     ExitCode::Success,
     {"Проверка пройдена: EEPROM, байт: 128"},
     "",
     "done",
     [](const DeviceModel& d, const JobReport&) { EXPECT_EQ(d.eeprom(), EepromData); }},
};
INSTANTIATE_TEST_SUITE_P(IfDifferent, ProductionJob, testing::ValuesIn(IfDifferentCases),
                         CaseName<ProductionCase>);

// The number a run hands the job goes into the image it programs.
class SerialJob : public CliFixture {
protected:
    std::string dataFile() { return dir.write("data.bin", binOf(EepromData)); }
};

TEST_F(SerialJob, NumberIsProgrammedAndReported) {
    attach(chip(AT90S2313));
    serial = 0x1234;

    ASSERT_EQ(run({"--serial", "eeprom:0x10:2:be", "write", "eeprom", dataFile()}),
              ExitCode::Success)
        << output.allMessages();

    std::vector<uint8_t> expected = EepromData;
    expected[0x10] = 0x12;
    expected[0x11] = 0x34;
    EXPECT_EQ(device->eeprom(), expected);
    EXPECT_EQ(report.serial, 0x1234u);
    EXPECT_EQ(report.name, "done");
    EXPECT_EQ(report.crc32, crcText(expected));
    EXPECT_EQ(output.results, (std::vector<std::string>{"Серийный номер: 4660",
                                                        "Проверка пройдена: EEPROM, байт: 128"}));
}

struct SerialFormatCase {
    const char* name;
    std::string place;
    uint64_t number;
    std::vector<uint8_t> bytes; // at address 0x20 of the EEPROM
};

class SerialFormats : public CliFixture, public testing::WithParamInterface<SerialFormatCase> {};

TEST_P(SerialFormats, LandInTheChipAsAsked) {
    const SerialFormatCase& c = GetParam();
    attach(chip(AT90S2313));
    serial = c.number;

    ASSERT_EQ(run({"--serial", c.place, "write", "eeprom", dir.write("d.bin", binOf(EepromData))}),
              ExitCode::Success)
        << output.allMessages();

    const std::vector<uint8_t>& eeprom = device->eeprom();
    EXPECT_EQ(std::vector<uint8_t>(eeprom.begin() + 0x20, eeprom.begin() + 0x20 + 4), c.bytes);
}

const SerialFormatCase SerialFormatCases[] = {
    {"LittleEndian", "eeprom:0x20:4", 0x01020304, {0x04, 0x03, 0x02, 0x01}},
    {"BigEndian", "eeprom:32:4:be", 0x01020304, {0x01, 0x02, 0x03, 0x04}},
    {"Bcd", "eeprom:0x20:4:bcd", 1234567, {0x01, 0x23, 0x45, 0x67}},
    {"Ascii", "eeprom:0x20:4:ascii", 42, {'0', '0', '4', '2'}},
};
INSTANTIATE_TEST_SUITE_P(Cli, SerialFormats, testing::ValuesIn(SerialFormatCases),
                         CaseName<SerialFormatCase>);

// A number placed above the file's last byte is programmed all the same.
TEST_F(SerialJob, NumberAboveTheFileIsProgrammed) {
    attach(chip(AT89C2051, OldFlash));
    serial = 0xBEEF;

    ASSERT_EQ(run({"--serial", "flash:0x7FE:2", "write", "flash",
                   dir.write("small.bin", binOf(pattern(100)))}),
              ExitCode::Success)
        << output.allMessages();

    EXPECT_EQ(device->flash()[0x7FE], 0xEF);
    EXPECT_EQ(device->flash()[0x7FF], 0xBE);
    EXPECT_EQ(device->flash()[100], 0xFF);
}

TEST_F(SerialJob, NumberThatDoesNotFitIsRefusedBeforeTheErase) {
    attach(chip(AT90S2313, OldFlash, EepromData));
    serial = 70000;

    EXPECT_EQ(run({"--erase", "--serial", "eeprom:0x10:2", "write", "eeprom", dataFile()}),
              ExitCode::Usage);

    EXPECT_NE(output.allMessages().find("серийный номер 70000 не помещается в 2 байт"),
              std::string::npos)
        << output.allMessages();
    EXPECT_EQ(device->eraseCount(), 0);
    EXPECT_EQ(device->eeprom(), EepromData);
    EXPECT_EQ(device->flash(), OldFlash);
    EXPECT_EQ(report.serial, 70000u) << "handed out, so logged as unused";
}

TEST_F(SerialJob, PlaceOutsideTheChipIsRefusedBeforeTheErase) {
    attach(chip(AT90S2313, OldFlash, EepromData));
    serial = 1;

    EXPECT_EQ(run({"--erase", "--serial", "eeprom:0x7F:2", "write", "eeprom", dataFile()}),
              ExitCode::Usage);

    EXPECT_NE(output.allMessages().find("выходят за память микросхемы (128 байт)"),
              std::string::npos)
        << output.allMessages();
    EXPECT_EQ(device->eraseCount(), 0);
    EXPECT_EQ(device->flash(), OldFlash);
}

// The read-back after programming covers the number's bytes too.
TEST_F(SerialJob, WornCellUnderTheNumberFailsTheVerification) {
    DeviceConfig config = chip(AT90S2313);
    config.faults.badCell = DeviceFaults::BadCell{true, 0x11, std::nullopt};
    attach(config);
    serial = 0x0102;

    EXPECT_EQ(run({"--serial", "eeprom:0x10:2", "write", "eeprom", dataFile()}),
              ExitCode::VerifyMismatch);

    EXPECT_EQ(report.name, "mismatch");
    EXPECT_EQ(report.outcome.address, 0x11);
    EXPECT_EQ(report.serial, 0x0102u);
}

// The numbers a later chip of a loop takes, as the command line's counter hands them out;
// each take notes how many polls had gone by.
class CountingSource : public SerialSource {
public:
    explicit CountingSource(const int& pauses) : m_pauses(pauses) {}
    SerialTake take(int count) override {
        takenAt.push_back(m_pauses);
        SerialTake taken;
        for (int i = 0; i < count; ++i)
            taken.numbers.push_back(next++);
        return taken;
    }
    std::vector<int> takenAt;
    uint64_t next = 77;

private:
    const int& m_pauses;
};

// A loop's next chip: the job waits until the chip has been out for half a second and a new
// one has answered for half a second, then programs the new one. `pause` stands for the time
// between the polls: it moves the clock a quarter of a second and the chips as each case says.
class NextChip : public CliFixture {
protected:
    void SetUp() override {
        attach(chip(AT89C2051, OldFlash));
        waitForNextChip = true;
        file = dir.write("fw.bin", binOf(Image));
        serials = &source;
    }
    // The pause: at each listed poll, the change; stops after `stopAt` polls (0: never).
    void swaps(std::vector<std::pair<int, SocketChange>> changes, int stopAt = 0) {
        pause = [this, changes, stopAt] {
            ++pauses;
            clock += std::chrono::milliseconds(250);
            for (const auto& [at, change] : changes) {
                if (at == pauses)
                    device->changeSocket(change);
            }
            if (pauses == stopAt)
                stop = true;
            ASSERT_LT(pauses, 100) << "the wait never ends";
        };
    }
    std::string file;
    int pauses = 0;
    CountingSource source{pauses};
};

TEST_F(NextChip, WaitsForTheChipToBeSwapped) {
    swaps({{2, SocketChange::TakeOut}, {6, SocketChange::PutInBlank}});

    ASSERT_EQ(run({"write", "flash", file}), ExitCode::Success) << output.allMessages();

    EXPECT_EQ(device->flash(), padded(Image, 2048)) << "the new chip was programmed";
    EXPECT_EQ(device->eraseCount(), 1);
    EXPECT_NE(output.allMessages().find("Ждём смены микросхемы"), std::string::npos);
    EXPECT_EQ(report.chip, AT89C2051);
    // In at the 6th poll's end; answered over three polls and half a second: taken at the 8th.
    EXPECT_EQ(source.takenAt, std::vector<int>{8});
}

// One read of an empty socket is a bouncing contact, not a chip taken out: whatever answers
// afterwards is the chip just done.
TEST_F(NextChip, ABounceIsNoSwap) {
    swaps({{2, SocketChange::TakeOut}, {3, SocketChange::PutInBlank}}, 20);

    EXPECT_EQ(run({"write", "flash", file}), ExitCode::Success);

    EXPECT_EQ(end, JobEnd::WaitEnded);
    EXPECT_EQ(device->eraseCount(), 0);
    EXPECT_FALSE(device->lastVoltage()) << "nothing was programmed";
    EXPECT_TRUE(source.takenAt.empty()) << "no number for a chip that never came";
}

// A chip that answers for a moment only (put in and pulled out again) is not taken.
TEST_F(NextChip, AChipMustAnswerForHalfASecond) {
    swaps({{2, SocketChange::TakeOut}, {6, SocketChange::PutInBlank}, {7, SocketChange::TakeOut}},
          20);

    run({"write", "flash", file});

    EXPECT_EQ(end, JobEnd::WaitEnded);
    EXPECT_EQ(device->eraseCount(), 0);
    EXPECT_TRUE(source.takenAt.empty());
}

TEST_F(NextChip, CtrlCWhileTheOldChipIsInProgramsNothing) {
    swaps({}, 3);

    run({"write", "flash", file});

    EXPECT_EQ(end, JobEnd::WaitEnded);
    EXPECT_EQ(device->eraseCount(), 0);
    EXPECT_EQ(device->flash(), OldFlash);
    EXPECT_TRUE(source.takenAt.empty()) << "no serial number handed out for a chip that never came";
}

TEST_F(NextChip, CtrlCWithTheSocketEmptyProgramsNothing) {
    swaps({{1, SocketChange::TakeOut}}, 5);

    run({"write", "flash", file});

    EXPECT_EQ(pauses, 5);
    EXPECT_EQ(end, JobEnd::WaitEnded);
    EXPECT_EQ(device->eraseCount(), 0);
    EXPECT_TRUE(source.takenAt.empty());
}

TEST_F(NextChip, TheNextSerialNumberGoesIntoTheNewChip) {
    swaps({{1, SocketChange::TakeOut}, {4, SocketChange::PutInBlank}});

    ASSERT_EQ(run({"--serial", "flash:0x7FE:2:be", "write", "flash", file}), ExitCode::Success)
        << output.allMessages();

    EXPECT_EQ(source.takenAt.size(), 1u) << "taken once, after the new chip answered";
    EXPECT_EQ(report.serial, 77u);
    EXPECT_EQ(device->flash()[0x7FE], 0x00);
    EXPECT_EQ(device->flash()[0x7FF], 0x4D);
}

// The programmer's line goes away while the loop waits: noticed at the next poll, never taken
// for a chip, no number handed out and no row written.
TEST_F(NextChip, APortGoneWhileWaitingEndsTheLoop) {
    ProductionLog rows(dir.file("log.csv"));
    ASSERT_FALSE(rows.open());
    log = &rows;
    pause = [this] {
        ++pauses;
        clock += std::chrono::milliseconds(250);
        if (pauses == 2)
            device->faults().hangUpAfter = device->receivedCount() + 1;
        ASSERT_LT(pauses, 10) << "the wait did not notice";
    };

    EXPECT_EQ(run({"--serial", "flash:0x7FE:2:be", "write", "flash", file}), ExitCode::PortError);

    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(end, JobEnd::Chip);
    EXPECT_EQ(report.name, "port-error");
    EXPECT_TRUE(source.takenAt.empty());
    EXPECT_EQ(TempDir::read(dir.file("log.csv")), "");
}

} // namespace
