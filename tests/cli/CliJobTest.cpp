// tarnix-cli's jobs against the in-process simulator: exit codes, what goes to standard
// output and standard error, and what the chip holds afterwards.

#include "CliFixture.h"
#include "TestBytes.h"
#include "cli/CliProgress.h"
#include "files/EepFile.h"
#include "files/IntelHex.h"
#include "files/SRecord.h"

#include <fstream>
#include <functional>
#include <iterator>

namespace {

// Runs whole command lines against a simulated chip and compares the exit code, both output
// streams and the device's final state. A row of a JobCase table supplies the device, arguments,
// input file and expectations, and the one Job test body attaches the device, runs the command and
// then calls the row's check. The tables draw on Image and OldFlash, which must stay defined above
// them. CliJob covers what a row can't describe, such as a port already held or several runs in
// one test, while Progress checks the gauge's text with no device. These constants are the row
// numbers given to DeviceConfig::chip.
inline constexpr int AT89C51 = 0, AT89C2051 = 4, AT89C4051 = 5, AT90S2313 = 7;

// Fields other than the row and the Flash contents keep DeviceConfig's defaults; cases that need a
// different signature, EEPROM or lock byte change them on the returned copy.
DeviceConfig chip(int row, std::vector<uint8_t> flash = {}) {
    DeviceConfig config;
    config.chip = row;
    config.flash = std::move(flash);
    return config;
}

// Takes the configuration by value and lets the callback edit the copy's faults, so a faulty
// device can be written as a single expression inside a table row.
DeviceConfig withFaults(DeviceConfig config, const std::function<void(DeviceFaults&)>& set) {
    set(config.faults);
    return config;
}

// The formatter gets a full-size image padded with 0xFF plus the real length, so the padding is
// not part of the data. The bytes must fit in ImageSize, since std::copy checks no bounds. The
// result serves both as an input file and as the exact text expected from a read.
std::string hexOf(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> image(ImageSize, 0xFF);
    std::copy(bytes.begin(), bytes.end(), image.begin());
    return FormatHexText(image, static_cast<int32_t>(bytes.size()));
}

// Same padding and the same size limit as hexOf, with S-records as the output.
std::string srecOf(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> image(ImageSize, 0xFF);
    std::copy(bytes.begin(), bytes.end(), image.begin());
    return FormatSRecordText(image, static_cast<int32_t>(bytes.size()));
}

// Unlike the two helpers above, this passes the bytes unpadded, so the length and the vector's
// size are the same number.
std::string eepOf(const std::vector<uint8_t>& bytes) {
    return FormatEepText(bytes, static_cast<int32_t>(bytes.size()));
}

// Built from iterators rather than from a C string, so zero bytes inside the data are kept.
std::string binOf(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The count must not exceed the vector's size, or the end iterator runs past it. Used to compare
// only the part of the Flash that a shorter image covers.
std::vector<uint8_t> prefix(const std::vector<uint8_t>& bytes, size_t count) {
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count)};
}

// One command line with everything expected of it. The initializers are positional, so a new field
// has to go at the end or be added to each row in the tables.
struct JobCase {
    const char* name;
    DeviceConfig device;
    std::vector<std::string> args; // "FILE" stands for the case's file in the test directory
    std::string fileName;          // written before the run when not empty
    std::string fileContents;
    ExitCode code;
    // Compared as a whole list, so an empty list demands that standard output stays silent.
    std::vector<std::string> results; // every line of standard output
    std::string inMessages;           // a part of standard error; empty: nothing there
    // Looks at the chip after the run; nullptr leaves the chip's state unchecked.
    std::function<void(const DeviceModel&)> check;
};

// Shared by six instantiations below, so a change to its one test body affects the rows of all
// those tables.
class Job : public CliFixture, public testing::WithParamInterface<JobCase> {};

TEST_P(Job, EndsWithItsCodeAndOutput) {
    const JobCase& c = GetParam();
    // The device has to be attached before the run, and the row's check later reads this same
    // device.
    attach(c.device);

    // withCaseFile turns the FILE argument into a path in the test directory. The expectation
    // doesn't stop the test, so with a wrong exit code the output and the chip are still compared.
    EXPECT_EQ(run(withCaseFile(c.args, c.fileName, c.fileContents)), c.code)
        << output.allMessages();

    EXPECT_EQ(output.results, c.results);
    // An empty string is a demand for silence, not a skipped check. Rows that succeed but answer a
    // question through --yes or --force must therefore name a part of that message.
    if (c.inMessages.empty())
        EXPECT_EQ(output.allMessages(), "");
    else
        EXPECT_NE(output.allMessages().find(c.inMessages), std::string::npos)
            << output.allMessages();
    // A row's nullptr becomes an empty std::function, and calling one throws
    // std::bad_function_call, hence the test first.
    if (c.check)
        c.check(*device);
}

// At 1500 bytes the image is shorter than the 2048-byte Flash, which leaves cells behind it to
// show whether an erase took place. Objects in one source file are initialized in order of
// definition, so both vectors must come before the tables that format them.
const std::vector<uint8_t> Image = pattern(1500, 3);
// Fills the whole 2048-byte Flash with a pattern made from another second argument than Image's,
// so old and new contents can be told apart.
const std::vector<uint8_t> OldFlash = pattern(2048, 9);

const JobCase JobCases[] = {
    {"IdentifyNamesTheChip",
     chip(AT89C2051),
     {"identify"},
     "",
     "",
     ExitCode::Success,
     {"chip: AT89C2051", "signature: 1E 21 00", "adapter: 01 (installed)", "voltage: 12",
      "flash: 2048", "eeprom: 0"},
     "",
     nullptr},
    {"IdentifyUnknownSignature",
     [] {
         DeviceConfig c = chip(AT89C51);
         // Replaces the signature of the row's chip with one that the program is expected not to
         // recognize. Identify then fails with no partial result on standard output.
         c.signature = std::array<uint8_t, 3>{0x1E, 0x99, 0x01};
         return c;
     }(),
     {"identify"},
     "",
     "",
     ExitCode::ChipFailure,
     {},
     "Неизвестная микросхема",
     nullptr},
    {"SilentDevice",
     withFaults(chip(AT89C2051), [](DeviceFaults& f) { f.silentFrom = 1; }),
     {"identify"},
     "",
     "",
     ExitCode::ChipFailure,
     {},
     "не получает отклика",
     nullptr},
    {"WriteHexEraseProgramVerify",
     chip(AT89C2051, OldFlash),
     {"write", "flash", "FILE"},
     "fw.hex",
     hexOf(Image),
     ExitCode::Success,
     {"Проверка пройдена: FLASH, байт: 1500"},
     "",
     [](const DeviceModel& d) {
         EXPECT_EQ(prefix(d.flash(), 1500), Image);
         // Index 1500 is the first cell after the image, so the write doesn't reach it, and 0xFF
         // there is what the erase left.
         EXPECT_EQ(d.flash()[1500], 0xFF) << "erased first";
         // Exactly one erase: a second one after programming would wipe the new data.
         EXPECT_EQ(d.eraseCount(), 1);
     }},
    {"WriteS19EraseProgramVerify",
     chip(AT89C2051, OldFlash),
     {"write", "flash", "FILE"},
     "fw.s19",
     srecOf(Image),
     ExitCode::Success,
     {"Проверка пройдена: FLASH, байт: 1500"},
     "",
     [](const DeviceModel& d) { EXPECT_EQ(prefix(d.flash(), 1500), Image); }},
    {"FormatErrorNamesTheLineAndSendsNothing",
     chip(AT89C2051),
     {"write", "flash", "FILE"},
     "bad.hex",
     ":0100000011EE\r\n:0100010022DD\r\n",
     ExitCode::FileError,
     {},
     "bad.hex, строка 2: неверная контрольная сумма",
     [](const DeviceModel& d) { EXPECT_EQ(d.receivedCount(), 0u); }},
    {"ExtendedAddressAboveTheChipSendsNothing",
     chip(AT89C2051),
     {"-c", "AT89C2051", "write", "flash", "FILE"},
     "high.hex",
     ":020000040001F9\r\n:0100000011EE\r\n",
     ExitCode::FileError,
     {},
     "65537 > 2048",
     [](const DeviceModel& d) { EXPECT_EQ(d.receivedCount(), 0u); }},
    {"WriteEepromOfAt90s2313",
     chip(AT90S2313),
     {"write", "eeprom", "FILE"},
     "data.eep",
     eepOf(pattern(128, 5)),
     ExitCode::Success,
     {"Проверка пройдена: EEPROM, байт: 128"},
     "",
     [](const DeviceModel& d) { EXPECT_EQ(d.eeprom(), pattern(128, 5)); }},
    {"WrongAcknowledgeNamesTheAddress",
     withFaults(chip(AT89C2051),
                [](DeviceFaults& f) {
                    // The fault sits at address 100, and the expected message gives it in decimal
                    // as 100. The run ends as a chip failure, not as a verify mismatch.
                    f.wrongAck = DeviceFaults::WrongAck{100, 0x00};
                }),
     {"write", "flash", "FILE"},
     "fw.bin",
     binOf(Image),
     ExitCode::ChipFailure,
     {},
     "Ошибка при программировании FLASH !\n  Адрес 100",
     nullptr},
    {"VerifyMismatchAfterWrite",
     withFaults(chip(AT89C2051),
                [](DeviceFaults& f) {
                    // A fault at cell 7 surfaces only when the Flash is read back, so the
                    // programming itself completes and the exit code is VerifyMismatch. The report
                    // gives the address in hexadecimal, as 0007h.
                    f.badCell = DeviceFaults::BadCell{false, 7, std::nullopt};
                }),
     {"write", "flash", "FILE"},
     "fw.hex",
     hexOf(Image),
     ExitCode::VerifyMismatch,
     {},
     "Первый адрес: 0007h",
     nullptr},
    {"NoVerifySkipsTheReadBack",
     withFaults(chip(AT89C2051),
                [](DeviceFaults& f) {
                    // The same fault as in the previous case. With --no-verify nothing reads the
                    // cell back, so the run succeeds, and no line about a passed check may appear
                    // either.
                    f.badCell = DeviceFaults::BadCell{false, 7, std::nullopt};
                }),
     {"--no-verify", "write", "flash", "FILE"},
     "fw.hex",
     hexOf(Image),
     ExitCode::Success,
     {},
     "",
     nullptr},
    {"NoEraseProgramsOverTheOldData",
     chip(AT89C2051, OldFlash),
     {"--no-verify", "--no-erase", "write", "flash", "FILE"},
     "fw.hex",
     hexOf(Image),
     ExitCode::Success,
     {},
     "",
     [](const DeviceModel& d) { EXPECT_EQ(d.eraseCount(), 0); }},
    {"BinaryLargerThanTheChipIsRefused",
     chip(AT89C2051, OldFlash),
     {"write", "flash", "FILE"},
     "big.bin",
     binOf(pattern(3000)),
     ExitCode::FileError,
     {},
     "3000 > 2048",
     [](const DeviceModel& d) {
         // With no -c in the arguments, this case asks only that the chip is neither erased nor
         // changed. The next case names the chip, so the size limit is known in advance and it can
         // demand that not one byte is sent.
         EXPECT_EQ(d.eraseCount(), 0);
         EXPECT_EQ(d.flash(), OldFlash);
     }},
    {"HexLargerThanTheNamedChipSendsNothing",
     chip(AT89C2051),
     {"-c", "AT89C2051", "write", "flash", "FILE"},
     "big.hex",
     hexOf(pattern(3000)),
     ExitCode::FileError,
     {},
     "3000 > 2048",
     [](const DeviceModel& d) { EXPECT_EQ(d.receivedCount(), 0u); }},
    {"MissingFile",
     chip(AT89C2051),
     {"write", "flash", "FILE"},
     "",
     "",
     ExitCode::FileError,
     {},
     "missing.bin",
     [](const DeviceModel& d) { EXPECT_EQ(d.receivedCount(), 0u); }},
    {"BadHexFile",
     chip(AT89C2051),
     {"write", "flash", "FILE"},
     "bad.hex",
     ":0100000012EE\r\n",
     ExitCode::FileError,
     {},
     "Ошибка в формате файла",
     [](const DeviceModel& d) { EXPECT_EQ(d.receivedCount(), 0u); }},
    {"UnknownExtension",
     chip(AT89C2051),
     {"write", "flash", "FILE"},
     "fw.elf",
     hexOf(Image),
     ExitCode::Usage,
     {},
     "--format",
     nullptr},
    {"BlankSocketNeedsANamedChip",
     [] {
         DeviceConfig c = chip(AT89C2051);
         // A signature of three FF bytes names no chip. Even --force can't help here, because the
         // program has no chip to work with until -c supplies one; the NamedChip table has the
         // matching case that goes on.
         c.signature = std::array<uint8_t, 3>{0xFF, 0xFF, 0xFF};
         return c;
     }(),
     {"--force", "write", "flash", "FILE"},
     "fw.hex",
     hexOf(Image),
     ExitCode::ChipFailure,
     {},
     "-c ИМЯ",
     [](const DeviceModel& d) { EXPECT_EQ(d.eraseCount(), 0); }},
    {"VerifyFileAgrees",
     chip(AT89C2051, OldFlash),
     {"verify", "flash", "FILE"},
     "old.bin",
     binOf(OldFlash),
     ExitCode::Success,
     {"Проверка пройдена: FLASH, байт: 2048"},
     "",
     nullptr},
    {"VerifyFileDiffers",
     chip(AT89C2051, OldFlash),
     {"verify", "flash", "FILE"},
     "new.hex",
     hexOf(Image),
     ExitCode::VerifyMismatch,
     {},
     "Первые адреса: 0000 0001",
     nullptr},
    {"EraseNeedsYes",
     chip(AT89C2051, OldFlash),
     {"erase"},
     "",
     "",
     ExitCode::Usage,
     {},
     "--yes",
     [](const DeviceModel& d) { EXPECT_EQ(d.eraseCount(), 0); }},
    {"EraseWithYesSaysWhatItCleared",
     chip(AT89C2051, OldFlash),
     {"--yes", "erase"},
     "",
     "",
     ExitCode::Success,
     {"Микросхема очищена: стёрта FLASH (EEPROM у неё нет)"},
     "Ответ «Да»: --yes",
     [](const DeviceModel& d) { EXPECT_EQ(d.eraseCount(), 1); }},
    {"EraseOfAnAt90sClearsBothMemories",
     chip(AT90S2313),
     {"--yes", "erase"},
     "",
     "",
     ExitCode::Success,
     {"Микросхема очищена: стёрты FLASH и EEPROM"},
     "Ответ «Да»: --yes",
     [](const DeviceModel& d) { EXPECT_EQ(d.eraseCount(), 1); }},
    {"EraseOfANamedChipSaysWhatItCleared",
     chip(AT90S2313),
     {"-c", "AT90S2313", "--yes", "--quiet", "erase"},
     "",
     "",
     ExitCode::Success,
     {},
     "Ответ «Да»: --yes",
     [](const DeviceModel& d) { EXPECT_EQ(d.eraseCount(), 1); }},
    {"EraseNeedsYesBeforeAnyByte",
     chip(AT89C2051, OldFlash),
     {"erase"},
     "",
     "",
     ExitCode::Usage,
     {},
     "--yes",
     [](const DeviceModel& d) { EXPECT_EQ(d.receivedCount(), 0u); }},
    {"LockBitsOfAnAt89c",
     chip(AT89C2051),
     {"lock", "LB1", "LB2"},
     "",
     "",
     ExitCode::Success,
     {},
     "",
     [](const DeviceModel& d) { EXPECT_EQ(d.lastLockByte(), 0x03); }},
    {"LockBitsOfAnAt90sKeepItsFuses",
     [] {
         DeviceConfig c = chip(AT90S2313);
         // A programmed bit reads as 0. 0xDF is 1101 1111, with only bit 5 clear.
         c.lockFuse = 0xDF; // SPIEN programmed
         return c;
     }(),
     {"lock", "LB1"},
     "",
     "",
     ExitCode::Success,
     {},
     "",
     [](const DeviceModel& d) {
         // Locking has to merge with the fuses already set: clearing bit 7 for LB1 in 0xDF gives
         // 0x5F, 0101 1111, where bit 5 is still clear. Building the byte from the lock bits alone
         // would lose SPIEN.
         EXPECT_EQ(d.lockFuse(), 0x5F) << "LB1 programmed, SPIEN still programmed";
     }},
    {"FuseBitsOfAnAt90s",
     chip(AT90S2313),
     {"fuse", "RCEN"},
     "",
     "",
     ExitCode::Success,
     {},
     "",
     [](const DeviceModel& d) {
         // 0xFE has only bit 0 clear, which is RCEN.
         EXPECT_EQ(d.lockFuse(), 0xFE);
         EXPECT_FALSE(d.lastLockByte()) << "no lock byte for the fuses";
     }},
    {"FuseBitsOfAnAt89cAreRefused",
     chip(AT89C2051),
     {"fuse", "SPIEN"},
     "",
     "",
     ExitCode::Usage,
     {},
     "нет битов конфигурации",
     nullptr},
    {"ReadBits",
     [] {
         DeviceConfig c = chip(AT90S2313);
         // 0x5F is 0101 1111. Bits 7 and 5 are clear, so LB1 and SPIEN are printed as 1, and bits
         // 6 and 0 are set, so LB2 and RCEN are printed as 0: the output shows "programmed", the
         // inverse of the raw bit.
         c.lockFuse = 0x5F;
         return c;
     }(),
     {"read-bits"},
     "",
     "",
     ExitCode::Success,
     {"LB1: 1", "LB2: 0", "SPIEN: 1", "RCEN: 0"},
     "",
     nullptr},
};
// The first argument becomes the suite's prefix, which lets several tables share Job. GoogleTest
// wants the generated case names to be unique within one instantiation and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cli, Job, testing::ValuesIn(JobCases), CaseName<JobCase>);

// A count of 0 shows that the refusal came before any exchange with the programmer. It is a named
// function because many rows use the same check.
void nothingSent(const DeviceModel& d) {
    EXPECT_EQ(d.receivedCount(), 0u);
}

// Files that yield no data byte: refused before the port, for a write and a verify alike.
const JobCase NoDataCases[] = {
    {"EmptyHex",
     chip(AT89C2051, OldFlash),
     {"write", "flash", "FILE"},
     "fw.hex",
     "",
     ExitCode::FileError,
     {},
     "В файле нет данных",
     nothingSent},
    {"WebPageSavedAsHex",
     chip(AT89C2051, OldFlash),
     {"write", "flash", "FILE"},
     "fw.hex",
     "<!DOCTYPE html>\r\n<html><body>404 Not Found</body></html>\r\n",
     ExitCode::FileError,
     {},
     "В файле нет данных",
     nothingSent},
    {"HexWithTheEndRecordOnly",
     chip(AT89C2051, OldFlash),
     {"write", "flash", "FILE"},
     "fw.hex",
     ":00000001FF\r\n",
     ExitCode::FileError,
     {},
     "В файле нет данных",
     nothingSent},
    {"EmptyBinary",
     chip(AT89C2051, OldFlash),
     {"write", "flash", "FILE"},
     "fw.bin",
     "",
     ExitCode::FileError,
     {},
     "В файле нет данных",
     nothingSent},
    {"EmptyEep",
     chip(AT90S2313),
     {"write", "eeprom", "FILE"},
     "data.eep",
     "",
     ExitCode::FileError,
     {},
     "В файле нет данных",
     nothingSent},
    {"VerifyOfAnEmptyHex",
     chip(AT89C2051, OldFlash),
     {"verify", "flash", "FILE"},
     "fw.hex",
     "",
     ExitCode::FileError,
     {},
     "В файле нет данных",
     nothingSent},
    {"NamedChipAndAnEmptyBinary",
     chip(AT89C2051, OldFlash),
     {"-c", "AT89C2051", "write", "flash", "FILE"},
     "fw.bin",
     "",
     ExitCode::FileError,
     {},
     "В файле нет данных",
     nothingSent},
};
// The saved web page has no line starting with a colon and is expected to fail for lack of data,
// so the no-data check is what keeps such a file from leading to an erase.
INSTANTIATE_TEST_SUITE_P(NoData, Job, testing::ValuesIn(NoDataCases), CaseName<JobCase>);

// A chip erase clears both memories, so only the Flash is erased before a write by default.
const JobCase EraseScopeCases[] = {
    // An EEPROM cell's write replaces what it held: new data over old needs no erase.
    {"WriteEepromOverOldData",
     [] {
         DeviceConfig c = chip(AT90S2313, OldFlash);
         // Cells full of zeros are the hard case: if a write could only turn ones into zeros, as
         // in Flash, the pattern could not appear over them without an erase.
         c.eeprom = std::vector<uint8_t>(128, 0x00);
         return c;
     }(),
     {"write", "eeprom", "FILE"},
     "data.eep",
     eepOf(pattern(128, 5)),
     ExitCode::Success,
     {"Проверка пройдена: EEPROM, байт: 128"},
     "",
     [](const DeviceModel& d) {
         // Zero erases matter as much as the right data, because an erase here would have taken
         // the Flash with it.
         EXPECT_EQ(d.eraseCount(), 0);
         EXPECT_EQ(d.eeprom(), pattern(128, 5));
     }},
    {"WriteEepromLeavesTheFlash",
     chip(AT90S2313, OldFlash),
     {"write", "eeprom", "FILE"},
     "data.eep",
     eepOf(pattern(128, 5)),
     ExitCode::Success,
     {"Проверка пройдена: EEPROM, байт: 128"},
     "",
     [](const DeviceModel& d) {
         EXPECT_EQ(d.eraseCount(), 0);
         // The Flash must come through an EEPROM write byte for byte, which a chip erase would
         // prevent.
         EXPECT_EQ(d.flash(), OldFlash);
         EXPECT_EQ(d.eeprom(), pattern(128, 5));
     }},
    {"WriteEepromWithEraseErases",
     chip(AT90S2313, OldFlash),
     {"--erase", "write", "eeprom", "FILE"},
     "data.eep",
     eepOf(pattern(128, 5)),
     ExitCode::Success,
     {"Проверка пройдена: EEPROM, байт: 128"},
     "",
     [](const DeviceModel& d) {
         EXPECT_EQ(d.eraseCount(), 1);
         // Asking for the erase costs the Flash too: the 2048 cells that held OldFlash end as
         // 0xFF, although the command names only the EEPROM.
         EXPECT_EQ(d.flash(), std::vector<uint8_t>(2048, 0xFF));
     }},
    {"WriteFlashStillErases",
     chip(AT90S2313, OldFlash),
     {"--no-verify", "write", "flash", "FILE"},
     "fw.bin",
     binOf(Image),
     ExitCode::Success,
     {},
     "",
     [](const DeviceModel& d) { EXPECT_EQ(d.eraseCount(), 1); }},
};
INSTANTIATE_TEST_SUITE_P(EraseScope, Job, testing::ValuesIn(EraseScopeCases), CaseName<JobCase>);

// Puts a foreign signature on a device of the given row. The Flash starts as OldFlash so that
// nothingErasedOrWritten can be used on it.
DeviceConfig withSignature(int row, std::array<uint8_t, 3> signature) {
    DeviceConfig c = chip(row, OldFlash);
    c.signature = signature;
    return c;
}

// Only meaningful for devices that were configured with OldFlash. The erase count is checked apart
// from the contents, so a failure tells an unwanted erase from an unwanted write.
void nothingErasedOrWritten(const DeviceModel& d) {
    EXPECT_EQ(d.eraseCount(), 0);
    EXPECT_EQ(d.flash(), OldFlash);
}

// -c names the chip; the socket must hold it.
const JobCase NamedChipCases[] = {
    {"OtherChipStops",
     chip(AT89C2051, OldFlash),
     {"-c", "AT89C51", "write", "flash", "FILE"},
     "fw.hex",
     hexOf(Image),
     ExitCode::ChipFailure,
     {},
     "Указана микросхема AT89C51, а сигнатура 1E 21 00 принадлежит AT89C2051",
     nothingErasedOrWritten},
    {"OtherChipStopsARead",
     chip(AT89C2051, OldFlash),
     {"-c", "AT90S2313", "read", "flash", "FILE"},
     "",
     "",
     ExitCode::ChipFailure,
     {},
     "а сигнатура 1E 21 00 принадлежит AT89C2051",
     nullptr},
    {"OtherChipStopsAnErase",
     chip(AT89C2051, OldFlash),
     {"-c", "AT89C4051", "--yes", "erase"},
     "",
     "",
     ExitCode::ChipFailure,
     {},
     "AT89C4051",
     nothingErasedOrWritten},
    {"UnknownSignatureStops",
     withSignature(AT89C2051, {0x1E, 0x99, 0x01}),
     {"-c", "AT89C2051", "write", "flash", "FILE"},
     "fw.hex",
     hexOf(Image),
     ExitCode::ChipFailure,
     {},
     "1E 99 01 не принадлежит ни одной известной микросхеме",
     nothingErasedOrWritten},
    {"OtherChipWithForceGoesOn",
     chip(AT89C4051, OldFlash),
     {"-c", "AT89C2051", "--force", "write", "flash", "FILE"},
     "fw.hex",
     hexOf(Image),
     ExitCode::Success,
     {"Проверка пройдена: FLASH, байт: 1500"},
     "--force",
     [](const DeviceModel& d) { EXPECT_EQ(prefix(d.flash(), 1500), Image); }},
    {"UnreadableSignatureNeedsForce",
     withSignature(AT89C2051, {0xFF, 0xFF, 0xFF}),
     {"-c", "AT89C2051", "write", "flash", "FILE"},
     "fw.hex",
     hexOf(Image),
     ExitCode::Usage,
     {},
     "--force",
     nothingErasedOrWritten},
    {"UnreadableSignatureWithForceGoesOn",
     withSignature(AT89C2051, {0xFF, 0xFF, 0xFF}),
     {"-c", "AT89C2051", "--force", "--no-verify", "write", "flash", "FILE"},
     "fw.hex",
     hexOf(Image),
     ExitCode::Success,
     {},
     "Ответ «Да»: --force",
     [](const DeviceModel& d) { EXPECT_EQ(prefix(d.flash(), 1500), Image); }},
    {"SilentDeviceIsNoAnswer",
     withFaults(chip(AT89C2051), [](DeviceFaults& f) { f.silentFrom = 1; }),
     {"-c", "AT89C2051", "--force", "write", "flash", "FILE"},
     "fw.hex",
     hexOf(Image),
     ExitCode::ChipFailure,
     {},
     "не получает отклика",
     nullptr},
    {"IdentifyTellsTheOtherChip",
     chip(AT89C2051),
     {"-c", "AT89C51", "identify"},
     "",
     "",
     ExitCode::ChipFailure,
     {"chip: AT89C2051", "signature: 1E 21 00", "adapter: 01 (installed)", "voltage: 12",
      "flash: 2048", "eeprom: 0"},
     "Указана микросхема AT89C51",
     nullptr},
};
// The rows fix how far the switches reach. A readable signature of another chip is a ChipFailure
// that --force overrides, and an unreadable one is a Usage error until --force is given. --yes
// confirms an erase but doesn't excuse a mismatch, and --force doesn't help when the device is
// silent. Identify still prints its six lines for the chip it found before it fails.
INSTANTIATE_TEST_SUITE_P(NamedChip, Job, testing::ValuesIn(NamedChipCases), CaseName<JobCase>);

// EEPROM operations on a chip without EEPROM: refused before any erase or run.
const JobCase NoEepromCases[] = {
    {"Write",
     chip(AT89C2051, OldFlash),
     {"write", "eeprom", "FILE"},
     "data.eep",
     eepOf(pattern(128, 5)),
     ExitCode::Usage,
     {},
     "У микросхемы нет EEPROM: AT89C2051",
     nothingErasedOrWritten},
    {"WriteWithErase",
     chip(AT89C2051, OldFlash),
     {"--erase", "write", "eeprom", "FILE"},
     "data.bin",
     binOf(pattern(16)),
     ExitCode::Usage,
     {},
     "нет EEPROM: AT89C2051",
     nothingErasedOrWritten},
    {"Read",
     chip(AT89C2051),
     {"read", "eeprom", "FILE"},
     "",
     "",
     ExitCode::Usage,
     {},
     "нет EEPROM: AT89C2051",
     nullptr},
    {"Verify",
     chip(AT89C2051),
     {"verify", "eeprom", "FILE"},
     "data.bin",
     binOf(pattern(16)),
     ExitCode::Usage,
     {},
     "нет EEPROM: AT89C2051",
     nullptr},
    {"NamedChip",
     chip(AT89C2051),
     {"-c", "AT89C2051", "read", "eeprom", "FILE"},
     "",
     "",
     ExitCode::Usage,
     {},
     "нет EEPROM: AT89C2051",
     nothingSent},
};
// Without -c the rows demand at most an untouched Flash. With the chip named, the lack of an
// EEPROM is known from the arguments, so that row demands that nothing is sent.
INSTANTIATE_TEST_SUITE_P(NoEeprom, Job, testing::ValuesIn(NoEepromCases), CaseName<JobCase>);

// Tests that need their own steps before, between or after runs, on the same fixture as the
// tables.
class CliJob : public CliFixture {};

TEST_F(CliJob, ReadWritesTheChipIntoTheFile) {
    attach(chip(AT90S2313, pattern(2048, 1)));
    const std::string file = dir.file("out.hex");

    ASSERT_EQ(run({"read", "flash", file}), ExitCode::Success) << output.allMessages();

    // Binary mode keeps the line ends as written, so the comparison is exact on Windows too.
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The whole Flash is expected in the file, in the same text that the formatter gives for those
    // 2048 bytes.
    EXPECT_EQ(text, hexOf(pattern(2048, 1)));
}

TEST_F(CliJob, NamedChipIsCheckedAgainstTheSignature) {
    attach(chip(AT89C2051));
    EXPECT_EQ(run({"-c", "AT89C2051", "--no-verify", "write", "flash", dir.write("a.bin", "\x12")}),
              ExitCode::Success)
        << output.allMessages();
    // The conversation opens with the same "W 09" that TraceHoldsTheLine finds for identify, so
    // naming the chip doesn't skip the start of the exchange.
    EXPECT_EQ(sentText().substr(0, 4), "W 09");
    EXPECT_EQ(device->flash()[0], 0x12);
}

TEST_F(CliJob, TraceOverTheInputIsRefusedBeforeItIsTruncated) {
    attach(chip(AT89C2051));
    const std::string hex = hexOf(Image);
    const std::string file = dir.write("fw.hex", hex);
    // The trace path has an extra "/./", so it differs as text from the input path while leading
    // to the same file. Comparing the two strings would miss that.
    EXPECT_EQ(run({"--trace", dir.path() + "/./fw.hex", "write", "flash", file}), ExitCode::Usage);
    EXPECT_NE(output.allMessages().find("Протокол линии не может писать"), std::string::npos)
        << output.allMessages();
    // Opening the trace for writing would empty the firmware file, so its contents must be intact
    // and not just the exit code right.
    EXPECT_EQ(TempDir::read(file), hex);
    EXPECT_EQ(device->receivedCount(), 0u);
}

TEST_F(CliJob, MissingAndBusyPortsAreRefused) {
    attach(chip(AT89C2051));
    // The open port stays in this variable, which keeps COM1 busy during the first run.
    PortOpenResult held = opener.open("COM1");
    ASSERT_TRUE(held.port);
    EXPECT_EQ(run({"identify"}), ExitCode::PortError);
    EXPECT_NE(output.allMessages().find("Ошибка при открытии порта COM1."), std::string::npos);

    // Released first, so that the second run fails for the injected reason and not because the
    // port is still held.
    held.port.reset();
    opener.fail("COM1", "No such file or directory");
    // Drops the first run's text; the search below must find only what the second run reported.
    output.messages.clear();
    EXPECT_EQ(run({"identify"}), ExitCode::PortError);
    EXPECT_NE(output.allMessages().find("No such file or directory"), std::string::npos);
}

TEST_F(CliJob, TraceHoldsTheLine) {
    attach(chip(AT89C2051));
    const std::string trace = dir.file("line.txt");
    // The trace is read only after a successful run, because a failed one would make the searches
    // below report misleading errors.
    ASSERT_EQ(run({"--trace", trace, "identify"}), ExitCode::Success);
    std::ifstream in(trace);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("W 09"), std::string::npos) << text;
    EXPECT_NE(text.find("R2 89 01"), std::string::npos) << text;
    // The last three bytes are the signature that identify prints for this chip as 1E 21 00.
    EXPECT_NE(text.find("R4 81 1E 21 00"), std::string::npos) << text;
}

TEST_F(CliJob, UnwritableTraceIsAFileError) {
    attach(chip(AT89C2051));
    EXPECT_EQ(run({"--trace", dir.file("no/such/dir/line.txt"), "identify"}), ExitCode::FileError);
    // The trace file is opened before the conversation starts, so a path that can't be created
    // leaves the chip alone.
    EXPECT_EQ(device->receivedCount(), 0u);
}

// --json's progress counts bytes from 0 to the transfer's size, whatever the gauge's range.
TEST_F(CliJob, ProgressEventsCountTheBytes) {
    struct Case {
        int chip;
        std::vector<std::string> args;
        // Expected total: the chip's memory size for a read, but the file's size for a write, as
        // with 100 bytes into a 2048-byte Flash.
        int64_t bytes;
    };
    const std::string file = dir.write("small.bin", binOf(pattern(100)));
    const Case cases[] = {
        {AT89C2051, {"read", "flash", dir.file("out.bin")}, 2048},
        {AT90S2313, {"read", "eeprom", dir.file("out.eep")}, 128},
        {AT89C2051, {"--no-verify", "write", "flash", file}, 100},
    };
    for (const Case& c : cases) {
        // A new device for each command, since the rows use different chips.
        attach(chip(c.chip));
        std::vector<std::pair<int64_t, int64_t>> events;
        // The callback refers to this round's events, so it has to be set again in each round
        // before the run.
        progressEvent = [&](int64_t done, int64_t total) { events.emplace_back(done, total); };
        ASSERT_EQ(run(c.args), ExitCode::Success) << output.allMessages();
        // Must stop the test, because front() and back() on an empty vector are undefined.
        ASSERT_FALSE(events.empty()) << c.args[0];
        // The first event is 0 of the total and the last is the total of the total, for example
        // 0/128 and 128/128 for the EEPROM read. int64_t{0} makes the pair's type match that of
        // the stored events.
        EXPECT_EQ(events.front(), std::make_pair(int64_t{0}, c.bytes)) << c.args[0];
        EXPECT_EQ(events.back(), std::make_pair(c.bytes, c.bytes)) << c.args[0];
    }
}

// Position is measured on the fixed range 0 to 200 that the test passes, so 100 is half way.
struct ProgressCase {
    const char* name;
    int position;
    int elapsedMs;
    std::string line;
};

class Progress : public testing::TestWithParam<ProgressCase> {};

TEST_P(Progress, ShowsPercentAndTimeLeft) {
    const ProgressCase& c = GetParam();
    EXPECT_EQ(ProgressLine("FLASH", 0, 200, c.position, std::chrono::milliseconds(c.elapsedMs)),
              c.line);
}

// The time left extends the pace so far: 20 of 200 took 10 s, so the other 180 need 90 s, shown as
// 1:30. The bar has 30 cells, of which 10% fills 3. At position 0 there is no pace to extend and
// at the end nothing is left, so neither shows a time, and 250 is held at 100%.
const ProgressCase ProgressCases[] = {
    {"Start", 0, 0, "FLASH [..............................]   0%"},
    {"Half", 100, 7000, "FLASH [###############...............]  50%  осталось 0:07"},
    {"MinutesLeft", 20, 10000, "FLASH [###...........................]  10%  осталось 1:30"},
    {"Done", 200, 9000, "FLASH [##############################] 100%"},
    {"PastTheEnd", 250, 9000, "FLASH [##############################] 100%"},
};
INSTANTIATE_TEST_SUITE_P(Cli, Progress, testing::ValuesIn(ProgressCases), CaseName<ProgressCase>);

} // namespace
