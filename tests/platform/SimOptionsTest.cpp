/*
 * Checks how the simulator's command line and its fault descriptions become settings, and that bad
 * ones are turned down with a reason. ParseSimOptions takes the arguments without the program name
 * and gives back either options or an error, so the tests assert on the options before reading
 * through them. ParseFault instead writes into a DeviceFaults that its caller owns, which lets
 * several descriptions build up in one object. Accepted forms are checked field by field. Refused
 * ones run as parameterised rows, where a message must be present but its words are not compared.
 */
#include "SimOptions.h"
#include "LanguageScope.h"
#include "TempPath.h"

#include "chip/ChipTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

TEST(SimOptions, DefaultsToAnAt89C2051WithItsAdapter) {
    SimOptionsResult result = ParseSimOptions({});
    ASSERT_TRUE(result.options) << result.error;
    // Compared through FindChip rather than a fixed row number, so the test still holds if the
    // chip table is reordered.
    EXPECT_EQ(result.options->device.chip, FindChip("AT89C2051"));
    EXPECT_EQ(result.options->device.adapter, 1);
    // Empty means no override: the device then answers with the signature its chip has in the
    // catalogue.
    EXPECT_FALSE(result.options->device.signature);
    EXPECT_FALSE(result.options->server.pace);
    EXPECT_TRUE(result.options->server.traceFile.empty());
    EXPECT_EQ(result.options->server.latencyMs, 0);
}

TEST(SimOptions, TakesEveryOption) {
    const std::string image = UniqueTempPath("tarnix_sim_flash", ".bin");
    {
        // The inner block closes the stream, which flushes the four bytes to disk before the
        // parser opens the file.
        std::ofstream file(image, std::ios::binary);
        // The length is given because the second byte is zero; taken as a C string, the image
        // would end after one byte.
        file.write("\x02\x00\xFF\x0D", 4);
    }
    // The signature is a single argument with its bytes split by spaces and its hex digits in
    // mixed case. --fault stands twice to show that faults add up and the second does not replace
    // the first.
    SimOptionsResult result =
        ParseSimOptions({"--chip", "AT90S2313", "--flash", image, "--eeprom", image, "--adapter",
                         "0", "--signature", "1e 91 0A", "--pace", "--trace", "/tmp/t.txt",
                         "--latency", "16", "--fault", "late:3", "--fault", "wrong-ack:0x10=0x0C"});
    // The image was read during parsing, so it can go now; removing it before the first ASSERT
    // leaves no file behind when one fails.
    std::remove(image.c_str());
    ASSERT_TRUE(result.options) << result.error;
    const SimOptions& o = *result.options;
    EXPECT_EQ(o.device.chip, FindChip("AT90S2313"));
    EXPECT_EQ(o.device.flash, std::vector<uint8_t>({0x02, 0x00, 0xFF, 0x0D}));
    EXPECT_EQ(o.device.eeprom, o.device.flash);
    EXPECT_EQ(o.device.adapter, 0);
    EXPECT_EQ(o.device.signature, (std::array<uint8_t, 3>{0x1E, 0x91, 0x0A}));
    EXPECT_TRUE(o.server.pace);
    EXPECT_EQ(o.server.traceFile, "/tmp/t.txt");
    EXPECT_EQ(o.server.latencyMs, 16);
    EXPECT_EQ(o.device.faults.lateAnswer, 3u);
    ASSERT_TRUE(o.device.faults.wrongAck);
    // The address was typed as 0x10, so 16 here shows that the hexadecimal prefix is honoured.
    EXPECT_EQ(o.device.faults.wrongAck->address, 16);
    EXPECT_EQ(o.device.faults.wrongAck->value, 0x0C);
}

// --version and --help answer and serve nothing; either may stand beside other options.
TEST(SimOptions, VersionAndHelpAreAskedForByTheirOptions) {
    SimOptionsResult version = ParseSimOptions({"--chip", "AT89C51", "--version"});
    ASSERT_TRUE(version.options) << version.error;
    EXPECT_TRUE(version.options->version);
    EXPECT_FALSE(version.options->help);

    SimOptionsResult plain = ParseSimOptions({"--chip", "AT89C51"});
    ASSERT_TRUE(plain.options) << plain.error;
    EXPECT_FALSE(plain.options->version);
    EXPECT_FALSE(plain.options->help);
}

// The help is Russian like the other programs', or English, with the option and fault names
// as typed and the chips named.
TEST(SimOptions, UsageIsRussianOrEnglishWithTheNamesAsTyped) {
    for (const char* language : {"ru", "en"}) {
        const LanguageScope scope(language);
        const std::string usage = SimUsage();
        // The std::string makes this a comparison of text; two plain char pointers would be
        // compared by address.
        const bool russian = language == std::string("ru");
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the text begins with this prefix.
        EXPECT_EQ(usage.rfind(russian ? "Использование: tarnix-sim" : "Usage: tarnix-sim", 0), 0u)
            << usage;
        for (const char* name :
             {"--chip", "--flash", "--eeprom", "--adapter", "--signature", "--pace", "--latency",
              "--fault", "--trace", "--help", "--version", "silent-from:N", "wrong-ack:A=VALUE",
              "and-eeprom-cell:A=MASK", "AT89C4051, AT90S1200(A), AT90S2313"})
            EXPECT_NE(usage.find(name), std::string::npos) << name << " (" << language << ")";
        // The other language's heading must be absent, which catches a usage text that mixes the
        // two.
        EXPECT_EQ(usage.find(russian ? "Usage" : "Использование"), std::string::npos);
    }
}

// One refused command line. The name becomes the end of the test's name, so it must be unique and
// hold only letters, digits and underscores, as GoogleTest requires.
struct BadCommandLine {
    const char* name;
    std::vector<std::string> args;
};

class SimOptionsRefused : public ::testing::TestWithParam<BadCommandLine> {};

TEST_P(SimOptionsRefused, WithAReason) {
    SimOptionsResult result = ParseSimOptions(GetParam().args);
    EXPECT_FALSE(result.options);
    EXPECT_FALSE(result.error.empty());
}

// Several rows sit just past an edge. 256 is one more than a byte holds, two and four signature
// bytes surround the required three, and 021 has three digits although its value would fit in a
// byte. 16ms shows that text after a number is not ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimOptionsRefused,
    ::testing::Values(BadCommandLine{"UnknownOption", {"--baud", "9600"}},
                      BadCommandLine{"MissingValue", {"--chip"}},
                      BadCommandLine{"UnknownChip", {"--chip", "AT89C2052"}},
                      BadCommandLine{"MissingImage", {"--flash", "/nonexistent/tarnix.bin"}},
                      BadCommandLine{"AdapterTooBig", {"--adapter", "256"}},
                      BadCommandLine{"AdapterNotANumber", {"--adapter", "yes"}},
                      BadCommandLine{"SignatureTooShort", {"--signature", "1E 21"}},
                      BadCommandLine{"SignatureTooLong", {"--signature", "1E 21 00 00"}},
                      BadCommandLine{"SignatureNotHex", {"--signature", "1E 2G 00"}},
                      BadCommandLine{"SignatureByteTooWide", {"--signature", "1E 021 00"}},
                      BadCommandLine{"BadFault", {"--fault", "slow:1"}},
                      BadCommandLine{"LatencyWithUnit", {"--latency", "16ms"}},
                      BadCommandLine{"LatencyNegative", {"--latency", "-1"}},
                      BadCommandLine{"LatencyPastTheReadTimeOut", {"--latency", "1000"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SimFaults, EachFormSetsItsFault) {
    // All ten descriptions go into this one object, so parsing one must not clear what an earlier
    // one set.
    DeviceFaults f;
    std::string error;
    for (const char* description :
         {"silent-from:1", "hangup-after:7", "wrong-echo:0x09=0x88", "wrong-answer:2:1=0x06",
          "short-answer:1:1", "late:4", "short-block:3:20", "bad-block:0=0x03",
          "wrong-ready:2048=0x0B", "wrong-ack:5=0x0A"})
        EXPECT_TRUE(ParseFault(description, f, error)) << description << ": " << error;

    EXPECT_EQ(f.silentFrom, 1u);
    EXPECT_EQ(f.hangUpAfter, 7u);
    // The checks below read through these, so an unset one has to stop the test here.
    ASSERT_TRUE(f.wrongEcho && f.wrongAnswer && f.shortAnswer && f.shortBlock && f.badBlock &&
                f.wrongReady && f.wrongAck);
    EXPECT_EQ(f.wrongEcho->command, 0x09);
    EXPECT_EQ(f.wrongEcho->value, 0x88);
    // In wrong-answer:2:1=0x06 the 2 is the number of the received byte, counted from 1, and the 1
    // is the place in the answer to it, counted from 0.
    EXPECT_EQ(f.wrongAnswer->byteNumber, 2u);
    EXPECT_EQ(f.wrongAnswer->offset, 1u);
    EXPECT_EQ(f.wrongAnswer->value, 0x06);
    EXPECT_EQ(f.shortAnswer->byteNumber, 1u);
    EXPECT_EQ(f.shortAnswer->length, 1u);
    EXPECT_EQ(f.lateAnswer, 4u);
    // Blocks count from 0, so short-block:3:20 cuts the answer for the fourth block to 20 bytes
    // instead of 33.
    EXPECT_EQ(f.shortBlock->block, 3);
    EXPECT_EQ(f.shortBlock->length, 20u);
    EXPECT_EQ(f.badBlock->block, 0);
    EXPECT_EQ(f.badBlock->header, 0x03);
    EXPECT_EQ(f.wrongReady->address, 2048);
    EXPECT_EQ(f.wrongReady->value, 0x0B);
    EXPECT_EQ(f.wrongAck->address, 5);
    EXPECT_EQ(f.wrongAck->value, 0x0A);
}

TEST(SimFaults, WornCellForms) {
    struct Row {
        const char* description;
        bool eeprom;
        int address;
        // Empty for a stuck cell; the mask for a cell described with and-.
        std::optional<uint8_t> andWith;
    };
    for (const Row& row : {Row{"stuck-cell:7", false, 7, std::nullopt},
                           Row{"and-cell:0x10=0x0F", false, 16, uint8_t{0x0F}},
                           Row{"stuck-eeprom-cell:3", true, 3, std::nullopt},
                           Row{"and-eeprom-cell:1=0xFE", true, 1, uint8_t{0xFE}}}) {
        // The four forms write the same badCell field, so each row starts from empty faults; a
        // leftover cell could hide a description that set nothing.
        DeviceFaults f;
        std::string error;
        ASSERT_TRUE(ParseFault(row.description, f, error)) << row.description << ": " << error;
        ASSERT_TRUE(f.badCell) << row.description;
        EXPECT_EQ(f.badCell->eeprom, row.eeprom) << row.description;
        EXPECT_EQ(f.badCell->address, row.address) << row.description;
        // Comparing the optionals whole also tells a stuck cell, which has no mask, from one with
        // a mask of zero.
        EXPECT_EQ(f.badCell->andWith, row.andWith) << row.description;
    }
}

class SimFaultsRefused : public ::testing::TestWithParam<const char*> {};

// A description has to be checked to its end before anything is stored: late:1:2 starts with a
// good number and still must set nothing.
TEST_P(SimFaultsRefused, LeavesTheFaultsAlone) {
    DeviceFaults f;
    std::string error;
    EXPECT_FALSE(ParseFault(GetParam(), f, error));
    EXPECT_FALSE(error.empty());
    // A new kind of fault has to be added to this condition, or a refused description that sets it
    // would go unnoticed.
    EXPECT_FALSE(f.silentFrom || f.hangUpAfter || f.wrongEcho || f.wrongAnswer || f.shortAnswer ||
                 f.lateAnswer || f.shortBlock || f.badBlock || f.wrongReady || f.wrongAck ||
                 f.badCell);
}

// Zero is refused for silent-from because received bytes count from 1. 256 and 0x100 are the first
// values too big for a byte, and the long row of nines is past the largest 64-bit number. The
// blanks in "wrong-ack: 1=2" and "late:1 " must not be skipped. A stuck cell takes no mask, while
// an and-cell needs one.
INSTANTIATE_TEST_SUITE_P(Cases, SimFaultsRefused,
                         ::testing::Values("silent-from", "silent-from:", "silent-from:0",
                                           "late:-1", "late:1:2", "wrong-echo:9",
                                           "wrong-echo:9=256", "wrong-echo:9:1",
                                           "wrong-answer:1=2:3", "short-block:x:1",
                                           "bad-block:1=0x100", "hangup-after:99999999999999999999",
                                           "wrong-ack: 1=2", "", "late:1 ", "stuck-cell:1=2",
                                           "and-cell:4", "and-cell:4=0x100"));

} // namespace
