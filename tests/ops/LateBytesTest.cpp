// Answers that arrive after their read timed out, and what they do to the next command.

#include "CommandFixture.h"
#include "link/LinkTexts.h"
#include "ops/ChipCommands.h"
#include "ops/LockFuseCommands.h"
#include "ops/OpsTexts.h"

#include <algorithm>
#include <functional>

namespace {

using Command = std::function<void(CommandHost&)>;

const std::string IdentifyLine = "W 09, R2 89 01, W 01, R4 81 1E 91 01";

// A command that goes wrong and leaves bytes on the line, then a command that must not see
// them: its line is exactly its own exchange, and it shows nothing beyond what it shows on a
// clean line.
struct LateCase {
    const char* name;
    DeviceFaults faults;
    Command first;
    std::vector<MessageAnswer> answers; // for the first command
    std::string firstMessage;           // the one message the first command ends with
};

class LateBytes : public CommandFixture, public testing::WithParamInterface<LateCase> {};

DeviceFaults lateFrom(uint64_t byteNumber, std::size_t offset) {
    DeviceFaults faults;
    faults.lateAnswer = byteNumber;
    faults.lateFrom = offset;
    return faults;
}

DeviceFaults wrongAck(int address) {
    DeviceFaults faults;
    faults.wrongAck = DeviceFaults::WrongAck{address, 0x0A};
    return faults;
}

TEST_P(LateBytes, DoNotReachTheNextCommand) {
    const LateCase& c = GetParam();
    DeviceConfig config;
    config.chip = AT90S2313;
    config.faults = c.faults;
    create(config, AT90S2313);
    std::fill_n(flash().bytes().begin(), 16, uint8_t{0x00});
    prompts.messageAnswers.assign(c.answers.begin(), c.answers.end());

    c.first(*host);
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(shown().back(), c.firstMessage);
    device->faults() = {};
    line().clear();
    const std::size_t messagesBefore = prompts.messages.size();

    IdentifyCommand(*host);

    EXPECT_EQ(line().text().substr(0, IdentifyLine.size()), IdentifyLine);
    EXPECT_EQ(prompts.messages.size(), messagesBefore);
    EXPECT_EQ(host->reports.back(), "shown");
    EXPECT_EQ(state.CurrentChip, AT90S2313);
}

const std::string EraseError =
    std::string(OpsTexts::MessageCaption) + " | " + std::string(OpsTexts::EraseError);
const std::string FlashError = std::string(OpsTexts::ProgramFlashCaption) +
                               " | Ошибка при программировании FLASH !\r\nАдрес 2";

INSTANTIATE_TEST_SUITE_P(
    Faults, LateBytes,
    testing::Values(
        // Bytes 1 to 6: signature (2), chip type (2), erase and its voltage; the completion
        // comes after the read for it gave up.
        LateCase{"EraseCompletion", lateFrom(6, 1), EraseCommand, {MessageAnswer::Yes}, EraseError},
        // The signature comes after the identification gave up on it.
        LateCase{"Signature",
                 lateFrom(2, 1),
                 IdentifyCommand,
                 {},
                 std::string(OpsTexts::ReadSignatureCaption) + " | " +
                     std::string(OpsTexts::ReadSignatureError)}),
    CaseName<LateCase>);

// The wrong acknowledge ends the run on the PC's side with the ready code behind it on the
// line, and the device still inside the run: the next command's first byte ends the run there
// and gets no answer (the ready code is dropped, not taken for one); the command after works.
TEST_F(LateBytes, RunThatBrokeOffCostsTheNextCommandOnly) {
    DeviceConfig config;
    config.chip = AT90S2313;
    config.faults = wrongAck(2);
    create(config, AT90S2313);
    std::fill_n(flash().bytes().begin(), 16, uint8_t{0x00});
    ProgramCommand(*host);
    ASSERT_EQ(shown().back(), FlashError);
    device->faults() = {};

    IdentifyCommand(*host);
    EXPECT_EQ(prompts.messages.back().text, LinkTexts::NoAnswer);

    line().clear();
    const std::size_t messagesBefore = prompts.messages.size();
    IdentifyCommand(*host);
    EXPECT_EQ(line().text().substr(0, IdentifyLine.size()), IdentifyLine);
    EXPECT_EQ(prompts.messages.size(), messagesBefore);
}

// A late signature was what the next identification read first: it failed, and so did every
// one after it, each leaving its own answer behind for the next.
TEST_F(LateBytes, EveryLaterIdentificationWorks) {
    DeviceConfig config;
    config.chip = AT90S2313;
    config.faults = lateFrom(2, 1);
    create(config, AT90S2313);
    IdentifyCommand(*host);
    device->faults() = {};

    for (int run = 0; run < 3; ++run) {
        line().clear();
        IdentifyCommand(*host);
        EXPECT_EQ(line().text().substr(0, IdentifyLine.size()), IdentifyLine) << run;
    }
    EXPECT_EQ(prompts.messages.size(), 1u);
}

// Each command drops what waits on the line once, before its first exchange, and never again
// while it runs: its own late answers are its own business.
struct OnceCase {
    const char* name;
    Command command;
    std::vector<MessageAnswer> answers;
    bool automatic;
    bool readAfterErase;
};

class DiscardOnce : public CommandFixture, public testing::WithParamInterface<OnceCase> {};

TEST_P(DiscardOnce, PerCommand) {
    const OnceCase& c = GetParam();
    DeviceConfig config;
    config.chip = AT90S2313;
    create(config, AT90S2313);
    host->automatic = c.automatic;
    state.ReadAfterErase = c.readAfterErase;
    prompts.messageAnswers.assign(c.answers.begin(), c.answers.end());
    const int before = opener.discardCount("COM1");

    c.command(*host);

    EXPECT_EQ(opener.discardCount("COM1") - before, 1);
    EXPECT_FALSE(line().calls().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, DiscardOnce,
    testing::Values(OnceCase{"Read", ReadCommand, {}, true, false},
                    OnceCase{"Compare", CompareCommand, {}, true, false},
                    // An AT90S found by its signature: the bits are read on the way.
                    OnceCase{"IdentifyWithBits", IdentifyCommand, {}, false, false},
                    OnceCase{"Program", ProgramCommand, {}, true, false},
                    OnceCase{"EraseThenRead", EraseCommand, {MessageAnswer::Yes}, true, true},
                    OnceCase{"ProgramBits", ProgramBitsCommand, {}, false, false},
                    OnceCase{"ReadBits", ReadBitsCommand, {}, true, false}),
    CaseName<OnceCase>);

// An EEPROM run that broke off inside its bytes leaves the device in that run: the Flash run
// of the same command does not start.
TEST_F(LateBytes, FailedEepromRunStopsBeforeTheFlash) {
    DeviceConfig config;
    config.chip = AT90S2313;
    config.faults = wrongAck(1);
    create(config, AT90S2313);
    host->both = true;
    std::fill_n(eeprom().bytes().begin(), 4, uint8_t{0x11});
    std::fill_n(flash().bytes().begin(), 4, uint8_t{0x22});

    ProgramCommand(*host);

    EXPECT_EQ(shown(),
              (std::vector<std::string>{std::string(OpsTexts::ProgramEepromCaption) +
                                        " | Ошибка при программировании EEPROM !\r\nАдрес 1"}));
    const std::vector<uint8_t> sentBytes = sent();
    EXPECT_EQ(std::count(sentBytes.begin(), sentBytes.end(), uint8_t{0x07}), 0);
    EXPECT_EQ(device->flash()[0], 0xFF);
    EXPECT_EQ(device->eeprom()[0], 0x11);
}

} // namespace
