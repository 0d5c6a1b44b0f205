// The command line's arguments.

#include "cli/CliOptions.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

namespace {

// Checks how argument lists become CliOptions, and what is derived from those options afterwards.
// Tables of ParseCase go through one test body that expects either options or an error containing
// a given fragment. The plain tests then look at the parsed values themselves, since acceptance
// alone doesn't show that a value landed in the right field. EraseBeforeWrite is tested on parsed
// arguments, while FormatOf gets options filled in by hand. No device or file is involved, so file
// names here are only text.
struct ParseCase {
    const char* name;
    std::vector<std::string> args;
    std::string error; // empty: the arguments are good
};

// Instantiated twice, for the basic syntax and for the production options, with the same test
// body.
class Parse : public testing::TestWithParam<ParseCase> {};

TEST_P(Parse, AcceptsTheSyntaxAndRefusesTheRest) {
    const ParseCase& c = GetParam();
    const CliParse parsed = ParseCliArgs(c.args);
    // A good row needs only the presence of options; a bad row needs both their absence and the
    // right message, so a refusal for some other reason doesn't pass.
    if (c.error.empty()) {
        EXPECT_TRUE(parsed.options) << parsed.error;
    } else {
        EXPECT_FALSE(parsed.options);
        // Only a fragment is compared. It can be something the user did not type: the unknown chip
        // AT89C99 must be answered with a text that mentions AT89C2051.
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    }
}

// Some rows fix less obvious rules. -P may be repeated with different ports but not with the same
// one, options may follow the operation, and after "--" a name such as -x.bin is taken as a file.
// --help and --version are accepted with no operation, while -q alone is not.
const ParseCase ParseCases[] = {
    {"Identify", {"identify"}, ""},
    {"AllOptions",
     {"-P", "COM2", "-P", "/dev/ttyUSB0", "-c", "AT90S2313", "--yes", "--no-verify", "--trace",
      "t.txt", "-q", "write", "eeprom", "x.eep"},
     ""},
    {"OptionsAfterTheOperation", {"read", "flash", "x.hex", "-q"}, ""},
    {"FileNamedLikeAnOption", {"read", "flash", "--", "-x.bin"}, ""},
    {"Help", {"--help"}, ""},
    {"Version", {"--version"}, ""},
    {"VersionWithOtherOptions", {"-q", "--version", "-P", "COM2"}, ""},
    {"NoOperation", {"-q"}, "не указана операция"},
    {"UnknownOperation", {"program"}, "неизвестная операция program"},
    {"UnknownOption", {"--fast", "identify"}, "неизвестный параметр --fast"},
    {"MissingValue", {"identify", "-P"}, "нужно значение"},
    {"UnknownChip", {"-c", "AT89C99", "identify"}, "AT89C2051"},
    {"ReadWithoutFile", {"read", "flash"}, "flash|eeprom"},
    {"ReadOfNoMemory", {"read", "rom", "x.bin"}, "flash|eeprom"},
    {"ExtraArgument", {"erase", "now"}, "лишний аргумент"},
    {"LockWithoutBits", {"lock"}, "LB1"},
    {"LockTooMany", {"lock", "LB1", "LB2", "LB3", "LB1"}, "LB1"},
    {"UnknownLockBit", {"lock", "LB4"}, "LB4"},
    {"UnknownFuseBit", {"fuse", "BODEN"}, "BODEN"},
    {"UnknownFormat", {"--format", "elf", "read", "flash", "x"}, "elf"},
    {"EepForFlash", {"--format", "eep", "write", "flash", "x"}, "EEP"},
    {"SamePortTwice", {"-P", "COM1", "-P", "COM1", "identify"}, "дважды"},
    {"EraseForTheEeprom", {"--erase", "write", "eeprom", "x.eep"}, ""},
    {"EraseAndNoErase", {"--erase", "--no-erase", "write", "eeprom", "x.eep"}, "--erase"},
};
// Gives these rows the suite name Cli/Parse, apart from Production/Parse below and from the plain
// Parse tests.
INSTANTIATE_TEST_SUITE_P(Cli, Parse, testing::ValuesIn(ParseCases), CaseName<ParseCase>);

// The options of production runs, and what they cannot be combined with.
const ParseCase ProductionParseCases[] = {
    {"SerialWithEverything",
     {"--serial", "eeprom:0x10:2:le", "--serial-start", "100", "--serial-step", "5",
      "--serial-file", "sn.txt", "--log", "log.csv", "--json", "write", "eeprom", "x.eep"},
     ""},
    {"SerialUnknownMemory", {"--serial", "rom:0:2", "write", "flash", "x"}, "«rom»"},
    {"SerialBadAddress", {"--serial", "flash:0xZZ:2", "write", "flash", "x"}, "адрес «0xZZ»"},
    {"SerialNineBytes", {"--serial", "flash:0:9", "write", "flash", "x"}, "длина «9»"},
    {"SerialNoBytes", {"--serial", "flash:0:0", "write", "flash", "x"}, "длина «0»"},
    {"SerialUnknownFormat", {"--serial", "flash:0:2:hex", "write", "flash", "x"}, "«hex»"},
    {"SerialTwoFields", {"--serial", "flash:0", "write", "flash", "x"}, "ПАМЯТЬ:АДРЕС:ДЛИНА"},
    {"SerialWithRead",
     {"--serial", "flash:0:2", "read", "flash", "x"},
     "--serial только с операцией write"},
    {"SerialWithVerify",
     {"--serial", "flash:0:2", "verify", "flash", "x"},
     "--serial только с операцией write"},
    {"SerialIntoTheOtherMemory",
     {"--serial", "eeprom:0:2", "write", "flash", "x"},
     "--serial: номер пишется в ту память"},
    {"SerialStartWithoutSerial",
     {"--serial-start", "5", "write", "flash", "x"},
     "только вместе с --serial"},
    {"SerialFileWithoutSerial",
     {"--serial-file", "sn.txt", "write", "flash", "x"},
     "только вместе с --serial"},
    {"SerialStepZero",
     {"--serial", "flash:0:2", "--serial-step", "0", "write", "flash", "x"},
     "--serial-step: нужно целое число больше 0"},
    {"SerialStartNegative",
     {"--serial", "flash:0:2", "--serial-start", "-1", "write", "flash", "x"},
     "--serial-start: нужно целое число"},
    {"SerialStartPastSixtyFourBits",
     {"--serial", "flash:0:8", "--serial-start", "18446744073709551616", "write", "flash", "x"},
     "--serial-start: нужно целое число"},
    {"EmptySerialFile",
     {"--serial", "flash:0:2", "--serial-file", "", "write", "flash", "x"},
     "--serial-file: пустое имя файла"},
    {"EmptyLog", {"--log", "", "identify"}, "--log: пустое имя файла"},
    {"LogOfAnyOperation", {"--log", "log.csv", "verify", "flash", "x"}, ""},
    {"ExpectCrc", {"--expect-crc", "CBF43926", "write", "flash", "x"}, ""},
    {"ExpectCrcWith0x", {"--expect-crc", "0xcbf43926", "write", "flash", "x"}, ""},
    {"ExpectCrcNineDigits",
     {"--expect-crc", "CBF439260", "write", "flash", "x"},
     "--expect-crc: нужно 8 шестнадцатеричных цифр"},
    {"ExpectCrcNotHex",
     {"--expect-crc", "CBF4392G", "write", "flash", "x"},
     "--expect-crc: нужно 8"},
    {"ExpectCrcPrefixOnly", {"--expect-crc", "0x", "write", "flash", "x"}, "--expect-crc: нужно 8"},
    {"ExpectCrcWithVerify",
     {"--expect-crc", "CBF43926", "verify", "flash", "x"},
     "--expect-crc только с операцией write"},
    {"IfDifferent", {"--if-different", "write", "flash", "x"}, ""},
    {"IfDifferentWithVerify",
     {"--if-different", "verify", "flash", "x"},
     "--if-different только с операцией write"},
    {"IfDifferentWithSerial",
     {"--if-different", "--serial", "flash:0:2", "write", "flash", "x"},
     "--if-different и --serial вместе"},
    {"LoopWrite", {"--loop", "--count", "3", "write", "flash", "x"}, ""},
    {"LoopBlankCheck", {"--loop", "blank-check", "flash"}, ""},
    {"LoopChecksumOfTheChip", {"--loop", "checksum", "flash"}, ""},
    {"LoopChecksumOfAFile", {"--loop", "checksum", "flash", "x"}, "--loop не для этой операции"},
    {"LoopRead", {"--loop", "read", "flash", "x"}, "--loop не для этой операции"},
    {"LoopPorts", {"--loop", "ports"}, "--loop не для этой операции"},
    {"CountWithoutLoop", {"--count", "3", "write", "flash", "x"}, "--count только вместе с --loop"},
    {"CountZero", {"--loop", "--count", "0", "write", "flash", "x"}, "--count: нужно целое число"},
    {"CountNotANumber",
     {"--loop", "--count", "three", "write", "flash", "x"},
     "--count: нужно целое число"},
    {"ChecksumOfTheChip", {"checksum", "eeprom"}, ""},
    {"ChecksumOfAFile", {"checksum", "flash", "x.hex"}, ""},
    {"ChecksumWithoutMemory", {"checksum"}, "нужно: flash|eeprom [ФАЙЛ]"},
    {"ChecksumOfTwoFiles", {"checksum", "flash", "a", "b"}, "нужно: flash|eeprom [ФАЙЛ]"},
    {"ChecksumOfNoMemory", {"checksum", "rom"}, "нужно: flash|eeprom [ФАЙЛ]"},
    {"BlankCheck", {"blank-check", "flash"}, ""},
    {"BlankCheckWithAFile", {"blank-check", "flash", "x"}, "нужно: flash|eeprom"},
    {"BlankCheckWithoutMemory", {"blank-check"}, "нужно: flash|eeprom"},
};
// Several rows sit just past a limit: 18446744073709551616 is 2 to the 64th power, one more than
// an unsigned 64-bit number holds, and serial lengths 0 and 9 are both refused. --serial must name
// the memory being written and excludes --if-different. --loop accepts a checksum of the chip but
// not of a file.
INSTANTIATE_TEST_SUITE_P(Production, Parse, testing::ValuesIn(ProductionParseCases),
                         CaseName<ParseCase>);

// The suite of this plain test is called just Parse. The parameterized ones carry a prefix, so
// sharing the name doesn't mix the two kinds.
TEST(Parse, FillsTheProductionOptions) {
    const CliParse parsed =
        ParseCliArgs({"--serial", "eeprom:0x10:3:bcd", "--serial-start", "42", "--serial-step", "7",
                      "--serial-file", "sn.txt", "--log", "log.csv", "--json", "--expect-crc",
                      "0x1a2B", "--loop", "--count", "12", "write", "eeprom", "x.eep"});
    // Stops the test on a refusal, because the next line dereferences the options.
    ASSERT_TRUE(parsed.options) << parsed.error;
    const CliOptions& o = *parsed.options;
    // The serial description is optional too, so it is tested before its fields are read.
    ASSERT_TRUE(o.serial);
    EXPECT_EQ(o.serial->memory, mkEeprom);
    // The address was given as 0x10, so the prefix selects hexadecimal and the value is 16.
    EXPECT_EQ(o.serial->address, 0x10);
    EXPECT_EQ(o.serial->length, 3);
    EXPECT_EQ(o.serial->format, SerialFormat::Bcd);
    // Start and step are given values that differ from each other, so a swap of the two would
    // show.
    EXPECT_EQ(o.serialStart, 42u);
    EXPECT_EQ(o.serialStep, 7u);
    EXPECT_EQ(o.serialFile, "sn.txt");
    EXPECT_EQ(o.log, "log.csv");
    EXPECT_TRUE(o.json);
    // Digits of either case are accepted after 0x, and the four given here yield 0x1A2B.
    EXPECT_EQ(o.expectCrc, 0x1A2Bu);
    EXPECT_TRUE(o.loop);
    EXPECT_EQ(o.count, 12);
    // Not given, so it stays off; together with --serial it would have been refused.
    EXPECT_FALSE(o.ifDifferent);
}

// Both operations take a memory, but only checksum accepts a file after it.
TEST(Parse, ChecksumAndBlankCheckTakeTheirMemory) {
    const CliParse checksum = ParseCliArgs({"checksum", "eeprom", "data.eep"});
    ASSERT_TRUE(checksum.options) << checksum.error;
    EXPECT_EQ(checksum.options->operation, CliOperation::Checksum);
    EXPECT_EQ(checksum.options->memory, mkEeprom);
    EXPECT_EQ(checksum.options->file, "data.eep");

    const CliParse blank = ParseCliArgs({"blank-check", "eeprom"});
    ASSERT_TRUE(blank.options) << blank.error;
    EXPECT_EQ(blank.options->operation, CliOperation::BlankCheck);
    EXPECT_EQ(blank.options->memory, mkEeprom);
    // With no file argument the name is empty.
    EXPECT_EQ(blank.options->file, "");
}

TEST(Parse, FillsTheOptions) {
    const CliParse parsed = ParseCliArgs(
        {"-P", "COM3", "-c", "AT89C4051", "--no-erase", "--force", "lock", "lb1", "LB3"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const CliOptions& o = *parsed.options;
    EXPECT_EQ(o.ports, std::vector<std::string>{"COM3"});
    // The parser turns the chip's name into its table row; 5 is the row that the job tests use for
    // AT89C4051 as well.
    EXPECT_EQ(o.chip, 5);
    EXPECT_FALSE(o.erase);
    // Untouched by the arguments: verification is on unless --no-verify is given, and --no-erase
    // doesn't affect it.
    EXPECT_TRUE(o.verify);
    EXPECT_TRUE(o.force);
    // --force doesn't imply --yes; the two are separate answers.
    EXPECT_FALSE(o.yes);
    EXPECT_EQ(o.operation, CliOperation::Lock);
    // "lb1" was typed in lower case and still counts. LB1 and LB3 set the first and third flags,
    // and the others stay false. The extra parentheses keep the macro from splitting the braces at
    // their commas.
    EXPECT_EQ(o.bits, (LockFuseBits{true, false, true, false, false}));
}

// A command line with the decision expected from it, where erase means that the chip is erased
// before the write.
struct EraseCase {
    const char* name;
    std::vector<std::string> args;
    bool erase;
};

class EraseScope : public testing::TestWithParam<EraseCase> {};

// A chip erase clears both memories: only the Flash is erased before a write unless asked.
TEST_P(EraseScope, ErasesTheFlashByDefaultAndTheEepromOnlyWhenAsked) {
    // Goes through the parser instead of filling the options by hand, so the effect of --erase and
    // --no-erase on them is tested as well.
    const CliParse parsed = ParseCliArgs(GetParam().args);
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(EraseBeforeWrite(*parsed.options), GetParam().erase);
}

// The memory decides only when neither switch is given: true for the Flash, false for the EEPROM.
// An explicit switch wins, which turns the EEPROM's answer to true and the Flash's to false.
const EraseCase EraseCases[] = {
    {"Flash", {"write", "flash", "x.hex"}, true},
    {"FlashNoErase", {"--no-erase", "write", "flash", "x.hex"}, false},
    {"Eeprom", {"write", "eeprom", "x.eep"}, false},
    {"EepromErase", {"--erase", "write", "eeprom", "x.eep"}, true},
    {"FlashErase", {"--erase", "write", "flash", "x.hex"}, true},
};
INSTANTIATE_TEST_SUITE_P(Cli, EraseScope, testing::ValuesIn(EraseCases), CaseName<EraseCase>);

// --version answers without an operation, the way --help does, and only when asked.
TEST(Parse, VersionIsAskedForByItsOption) {
    const CliParse asked = ParseCliArgs({"--version"});
    ASSERT_TRUE(asked.options) << asked.error;
    // Checked together with help, because both let the operation be left out and must not be taken
    // for each other.
    EXPECT_TRUE(asked.options->version);
    EXPECT_FALSE(asked.options->help);

    const CliParse notAsked = ParseCliArgs({"identify"});
    ASSERT_TRUE(notAsked.options) << notAsked.error;
    EXPECT_FALSE(notAsked.options->version);

    // The option also has to be listed in the usage text.
    EXPECT_NE(CliUsage().find("--version"), std::string::npos);
}

TEST(Parse, FormatNamesTakeEitherCase) {
    // The entries must be of one type for the list to be deduced, and they are, since std::pair
    // stores each literal as a const char pointer.
    for (const auto& [word, format] :
         {std::pair{"srec", ImageFormat::Srec}, std::pair{"SREC", ImageFormat::Srec},
          std::pair{"hex", ImageFormat::Hex}}) {
        const CliParse parsed = ParseCliArgs({"--format", word, "read", "flash", "x"});
        ASSERT_TRUE(parsed.options) << word << ": " << parsed.error;
        EXPECT_EQ(parsed.options->format, format) << word;
    }
}

// A missing option means that the extension decides, and a missing expected value means that no
// format can be told.
struct FormatCase {
    const char* name;
    const char* file;
    std::optional<ImageFormat> option;
    std::optional<ImageFormat> expected;
};

class Format : public testing::TestWithParam<FormatCase> {};

TEST_P(Format, ComesFromTheOptionElseTheExtension) {
    const FormatCase& c = GetParam();
    CliOptions options;
    // Set directly, without parsing, so this test depends only on the choice made by FormatOf.
    options.format = c.option;
    EXPECT_EQ(FormatOf(options, c.file), c.expected);
}

// Extensions match in either case, and several may stand for one format: s19, srec and mot all
// give Srec. For "out.d/fw" the dot belongs to the folder, so the file has no extension and the
// result is empty. An option wins even over a known extension, as with Binary for fw.hex.
const FormatCase FormatCases[] = {
    {"Hex", "fw.hex", std::nullopt, ImageFormat::Hex},
    {"UpperCaseBin", "FW.BIN", std::nullopt, ImageFormat::Binary},
    {"Eep", "data.eep", std::nullopt, ImageFormat::Eep},
    {"Ihx", "fw.ihx", std::nullopt, ImageFormat::Hex},
    {"S19", "fw.s19", std::nullopt, ImageFormat::Srec},
    {"UpperCaseSrec", "FW.SREC", std::nullopt, ImageFormat::Srec},
    {"Mot", "fw.mot", std::nullopt, ImageFormat::Srec},
    {"UnknownExtension", "fw.elf", std::nullopt, std::nullopt},
    {"DotInTheFolderOnly", "out.d/fw", std::nullopt, std::nullopt},
    {"OptionWins", "fw.hex", ImageFormat::Binary, ImageFormat::Binary},
    {"SrecOptionWins", "fw.bin", ImageFormat::Srec, ImageFormat::Srec},
};
INSTANTIATE_TEST_SUITE_P(Cli, Format, testing::ValuesIn(FormatCases), CaseName<FormatCase>);

} // namespace
