// Program and erase on the simulated programmer.

#include "CommandFixture.h"
#include "link/LinkTexts.h"
#include "ops/ChipCommands.h"
#include "ops/OpsTexts.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

const std::string NoAnswerText = LinkTexts::NoAnswer;

// A buffer image: the given bytes from address 0, 0xFF above them.
void load(MemoryImage& view, std::vector<uint8_t> bytes) {
    // Programming leaves out the 0xFF run at the top, so with this fill the last given byte other
    // than 0xFF decides how many bytes are sent. The list must fit in the image, as the copy does
    // not check.
    std::fill(view.bytes().begin(), view.bytes().end(), uint8_t{0xFF});
    std::copy(bytes.begin(), bytes.end(), view.bytes().begin());
}

// Bytes the device acknowledged, i.e. bytes programmed.
int acknowledged(const LineRecord& record) {
    // An acknowledge is a one-byte read of 0x0B; echoes, ready codes and failed reads do not match
    // and are not counted.
    return static_cast<int>(
        std::count_if(record.calls().begin(), record.calls().end(), [](const PortCall& c) {
            return c.kind == PortCall::Read && c.bytes == std::vector<uint8_t>{0x0B};
        }));
}

class Program : public CommandFixture {};

// The whole exchange for two bytes. 0A and 01 set the chip type, 07 starts the Flash run and 0C is
// the 12 V. Then the device leads: each 03 asks for the next step, the host answers with 04 and a
// byte, and 0B acknowledges it. The last 03 is answered with 05, which ends the run.
TEST_F(Program, TwoByteFlashRunAtTwelveVolts) {
    DeviceConfig config;
    config.chip = AT89C2051;
    create(config, AT89C2051);
    load(flash(), {0x12, 0x34});
    ASSERT_EQ(state.ProgVoltage, 12);

    const CommandOutcome outcome = ProgramCommand(*host);

    EXPECT_TRUE(outcome.done());
    EXPECT_EQ(outcome.bytes, 2);

    EXPECT_EQ(line().text(), "W 0A, R1 8A, W 01, R1 81, "
                             "W 07, R1 87, W 0C, R1 8C, R1 03, W 04, W 12, R1 0B, "
                             "R1 03, W 04, W 34, R1 0B, R1 03, W 05");
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(device->flash()[0], 0x12);
    EXPECT_EQ(device->flash()[1], 0x34);
    EXPECT_FALSE(host->writeProgress.visible);
}

// Here 0C is a command, the start of the EEPROM run, and not a voltage: no 07 comes before it and
// the first 03 follows at once. The Flash stays at 0xFF because only the shown memory is
// programmed.
TEST_F(Program, TwoByteEepromRunHasNoVoltage) {
    DeviceConfig config;
    config.chip = AT90S2313;
    create(config, AT90S2313);
    host->shown = mkEeprom;
    load(eeprom(), {0x12, 0x34});

    ProgramCommand(*host);

    EXPECT_EQ(line().text(), "W 0A, R1 8A, W 02, R1 82, "
                             "W 0C, R1 8C, R1 03, W 04, W 12, R1 0B, "
                             "R1 03, W 04, W 34, R1 0B, R1 03, W 05");
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(device->eeprom()[1], 0x34);
    EXPECT_EQ(device->flash()[0], 0xFF);
}

// The socket holds an AT90S2313 while an AT89C51 is selected, so the later steps depend on the
// identification: the chip type goes out as 02 and both memories are programmed. One erase serves
// both runs, and the EEPROM goes before the Flash.
TEST_F(Program, IdentifyEraseThenEepromThenFlash) {
    DeviceConfig config;
    config.chip = AT90S2313;
    config.flash = pattern(2048);
    create(config, AT89C51);
    host->automatic = true;
    host->both = true; // disabled until the identification finds an AT90S
    state.EraseBeforeWrite = true;
    load(eeprom(), {0xA1, 0xA2});
    load(flash(), {0xB1, 0xB2, 0xB3});

    ProgramCommand(*host);

    ASSERT_EQ(state.ProgVoltage, 12);
    const std::vector<uint8_t> expected = {0x09, 0x01,                         // signature
                                           0x0A, 0x02,                         // chip type: AT90S
                                           0x06, 0x0C,                         // erase at 12 V
                                           0x0C, 0x04, 0xA1, 0x04, 0xA2, 0x05, // EEPROM
                                           0x07, 0x0C, 0x04, 0xB1, 0x04, 0xB2,
                                           0x04, 0xB3, 0x05}; // Flash
    EXPECT_EQ(sent(), expected);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(device->eraseCount(), 1);
    EXPECT_EQ(device->eeprom()[1], 0xA2);
    EXPECT_EQ(device->flash()[2], 0xB3);
    EXPECT_EQ(device->flash()[3], 0xFF); // erased, not left from before
}

// Which memories a run programs: the shown tab's, or both when "program FLASH and EEPROM" is
// ticked and the chip has EEPROM.
struct MemoryChoiceCase {
    const char* name;
    int chip;
    int tab;
    bool both;
    bool eepromProgrammed;
    bool flashProgrammed;
};

class MemoryChoice : public CommandFixture, public testing::WithParamInterface<MemoryChoiceCase> {};

TEST_P(MemoryChoice, ProgramsTheChosenMemories) {
    const MemoryChoiceCase& c = GetParam();
    DeviceConfig config;
    config.chip = c.chip;
    create(config, c.chip);
    host->both = c.both;
    host->shown = c.tab == 1 ? mkEeprom : mkFlash;
    load(eeprom(), {0x5A});
    load(flash(), {0x6B});

    ProgramCommand(*host);

    // A chip without EEPROM can have an empty buffer here, so emptiness is tested before index 0
    // is read.
    EXPECT_EQ(!device->eeprom().empty() && device->eeprom()[0] == 0x5A, c.eepromProgrammed);
    EXPECT_EQ(device->flash()[0] == 0x6B, c.flashProgrammed);
    const std::string text = line().text();
    if (c.eepromProgrammed && c.flashProgrammed) {
        // "W 0C, R1 8C" occurs in both runs, as the EEPROM start and as the Flash voltage. find()
        // returns the first one, which lies before 07 only if the EEPROM run came first.
        EXPECT_LT(text.find("W 0C, R1 8C"), text.find("W 07, R1 87"));
    }
    EXPECT_TRUE(prompts.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Tabs, MemoryChoice,
    testing::Values(MemoryChoiceCase{"BothTickedButNoEeprom", AT89C2051, 0, true, false, true},
                    MemoryChoiceCase{"EepromTabOnly", AT90S2313, 1, false, true, false},
                    MemoryChoiceCase{"FlashTabOnly", AT90S2313, 0, false, false, true},
                    MemoryChoiceCase{"BothFromFlashTab", AT90S2313, 0, true, true, true},
                    MemoryChoiceCase{"BothFromEepromTab", AT90S1200, 1, true, true, true}),
    CaseName<MemoryChoiceCase>);

// The byte at address 9, the tenth, is acknowledged with 0x0A where 0x0B is due. The run breaks
// off there, and both the outcome and the message give the address.
TEST_F(Program, WrongAcknowledgeStopsWithoutEnd) {
    DeviceConfig config;
    config.chip = AT89C2051;
    config.faults.wrongAck = DeviceFaults::WrongAck{9, 0x0A};
    create(config, AT89C2051);
    const std::vector<uint8_t> bytes = pattern(20);
    load(flash(), bytes);

    const CommandOutcome outcome = ProgramCommand(*host);

    EXPECT_EQ(outcome.kind, CommandOutcome::Kind::DeviceError);
    EXPECT_EQ(outcome.address, 9);

    EXPECT_EQ(sent().back(), bytes[9]); // no cmdEnd after the failed byte
    EXPECT_EQ(shown(),
              (std::vector<std::string>{
                  "Программирование FLASH | Ошибка при программировании FLASH !\r\nАдрес 9"}));
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Warning);
    EXPECT_FALSE(host->writeProgress.visible);
}

// A failed EEPROM run does not end the command: the Flash is still programmed, and its success
// adds no message. A failed erase, by contrast, stops the command before any programming.
TEST_F(Program, UnansweredEepromStartThenTheFlashRun) {
    DeviceConfig config;
    config.chip = AT90S2313;
    // Bytes 1 and 2 set the chip type; byte 3 starts the EEPROM run and gets nothing back.
    config.faults.shortAnswer = DeviceFaults::ShortAnswer{3, 0};
    create(config, AT90S2313);
    host->both = true;
    load(eeprom(), {0x11});
    load(flash(), {0x22, 0x33});

    ProgramCommand(*host);

    EXPECT_EQ(shown(),
              (std::vector<std::string>{
                  "Программирование EEPROM | Ошибка при программировании EEPROM !\r\nАдрес 0"}));
    EXPECT_EQ(device->eeprom()[0], 0xFF);
    EXPECT_EQ(device->flash()[0], 0x22);
    EXPECT_EQ(device->flash()[1], 0x33);
}

// There is no EEPROM byte to send, so the first 03 is answered with 05 straight away. This is not
// an error, and it differs from a Flash image of all 0xFF, which still programs one byte.
TEST_F(Program, EepromTabOfAnAt89cChipRunsAnEmptyEepromRun) {
    DeviceConfig config;
    config.chip = AT89C2051;
    create(config, AT89C2051);
    host->shown = mkEeprom;

    ProgramCommand(*host);

    EXPECT_EQ(line().text(), "W 0A, R1 8A, W 01, R1 81, W 0C, R1 8C, R1 03, W 05");
    EXPECT_TRUE(prompts.messages.empty());
}

// With verification on, the empty run has nothing to read back or compare: no read, no
// failure box and no "passed" line.
TEST_F(Program, EmptyEepromRunOfAnAt89cChipIsNotVerified) {
    DeviceConfig config;
    config.chip = AT89C2051;
    create(config, AT89C2051);
    host->shown = mkEeprom;
    host->verify = true;

    ProgramCommand(*host);

    EXPECT_EQ(line().text(), "W 0A, R1 8A, W 01, R1 81, W 0C, R1 8C, R1 03, W 05");
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(prompts.messages.empty()) << shown().front();
    EXPECT_TRUE(host->statuses.empty());
    EXPECT_TRUE(host->readProgress.shown.empty());
}

struct TrimCase {
    const char* name;
    std::vector<std::pair<int, uint8_t>> bytes; // on an all-0xFF buffer
    // The highest address that does not hold 0xFF, plus one, but at least 1.
    int programmed;
};

class Trimming : public CommandFixture, public testing::WithParamInterface<TrimCase> {};

// Only the 0xFF run at the top is dropped. With 0x00 at address 3 and 0x7E at 1000, addresses 0 to
// 1000 are all sent, the 0xFF gaps included, which makes 1001 acknowledges. A blank image gives 1,
// not 0. The progress bar takes the same count as its maximum and ends on it.
TEST_P(Trimming, LeavesOutTheTopRunOfFF) {
    DeviceConfig config;
    config.chip = AT89C51;
    create(config, AT89C51);
    load(flash(), {});
    for (auto [address, value] : GetParam().bytes)
        flash().bytes()[static_cast<size_t>(address)] = value;

    ProgramCommand(*host);

    EXPECT_EQ(acknowledged(line()), GetParam().programmed);
    EXPECT_EQ(host->writeProgress.maximum, GetParam().programmed);
    EXPECT_EQ(host->writeProgress.position, GetParam().programmed);
    EXPECT_TRUE(prompts.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Buffers, Trimming,
    testing::Values(TrimCase{"LastOtherByteAt1000", {{3, 0x00}, {1000, 0x7E}}, 1001},
                    TrimCase{"AllFF", {}, 1}, TrimCase{"OnlyAddressZero", {{0, 0x10}}, 1}),
    CaseName<TrimCase>);

TEST_F(Program, FailedEraseBeforeProgrammingStopsTheCommand) {
    DeviceConfig config;
    config.chip = AT89C2051;
    config.flash = pattern(16);
    // Byte 4 is the erase voltage; its completion code comes back wrong.
    config.faults.wrongAnswer = DeviceFaults::WrongAnswer{4, 1, 0x06};
    create(config, AT89C2051);
    state.EraseBeforeWrite = true;
    load(flash(), {0x01, 0x02});

    EXPECT_EQ(ProgramCommand(*host).kind, CommandOutcome::Kind::DeviceError);

    EXPECT_EQ(shown(), (std::vector<std::string>{"Сообщение | Ошибка при очистке микросхемы"}));
    EXPECT_EQ(sent(), (std::vector<uint8_t>{0x0A, 0x01, 0x06, 0x0C}));
    EXPECT_EQ(device->flash()[0], 0xFF); // erased, but nothing programmed over it
}

TEST_F(Program, RefusedChipTypeIsReported) {
    DeviceConfig config;
    // The echo comes back as 0A, without the 0x80 that an accepted command has added (0A gives
    // 8A). The command stops there and does not send the chip type itself.
    config.faults.wrongEcho = DeviceFaults::WrongEcho{0x0A, 0x0A};
    create(config, AT89C2051);
    load(flash(), {0x01});

    ProgramCommand(*host);

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, OpsTexts::ProgramChipCaption);
    EXPECT_EQ(prompts.messages[0].text, OpsTexts::SetChipTypeError);
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(sent(), std::vector<uint8_t>{0x0A});
}

TEST_F(Program, SilentDeviceGetsTheNoAnswerMessage) {
    // The two passes meet the silence at different first steps, the signature read with automatic
    // on and the chip type with it off, but must end in the same message.
    for (bool automatic : {true, false}) {
        DeviceConfig config;
        config.faults.silentFrom = 1;
        create(config, AT89C2051);
        host->automatic = automatic;
        // Without this the second pass would still see the message of the first.
        prompts.messages.clear();

        EXPECT_EQ(ProgramCommand(*host).kind, CommandOutcome::Kind::NoAnswer);

        EXPECT_EQ(shown(), (std::vector<std::string>{std::string(LinkTexts::CaptionProgramChip) +
                                                     " | " + NoAnswerText}))
            << automatic;
        host.reset();
        link.reset();
    }
}

TEST_F(Program, UnreadableSignatureAsks) {
    DeviceConfig config;
    config.signature = {{0xFF, 0xFF, 0xFF}};
    create(config, AT89C2051);
    host->automatic = true;
    load(flash(), {0x01});

    // No answer is queued, and the command behaves as after a No: nothing follows the signature
    // read 09 01, so the loaded byte does not reach the chip.
    ProgramCommand(*host);

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, OpsTexts::MessageCaption);
    EXPECT_EQ(prompts.messages[0].text, OpsTexts::CannotReadId);
    EXPECT_EQ(prompts.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(prompts.messages[0].question, Question::GoOnUnidentified);
    EXPECT_EQ(sent(), (std::vector<uint8_t>{0x09, 0x01}));
}

// Erase
class Erase : public CommandFixture {};

struct EraseVoltageCase {
    const char* name;
    int socket; // chip in the socket
    std::array<uint8_t, 3> signature;
    int selected;      // chip chosen in the list
    uint8_t before;    // voltage in force before the erase
    uint8_t eraseByte; // voltage the erase is sent
    uint8_t after;     // voltage in force, and shown, afterwards
};

class EraseVoltage : public CommandFixture, public testing::WithParamInterface<EraseVoltageCase> {};

// One signature leads to two voltages. eraseByte goes out with the erase, while after stays in
// force for later programming, and they can differ: 1E 21 00 is erased with 05 and leaves 12. For
// an AT89C51 the third signature byte sets both, FF for 12 and 05 for 5.
TEST_P(EraseVoltage, ErasesAtTheVariantsVoltageThenKeepsTheChipsOwn) {
    const EraseVoltageCase& c = GetParam();
    DeviceConfig config;
    config.chip = c.socket;
    config.signature = c.signature;
    config.flash = pattern(64);
    create(config, c.selected);
    state.ProgVoltage = c.before;
    // One Yes is enough: it confirms the erase, and a readable signature raises no second
    // question.
    answer({MessageAnswer::Yes});

    EraseCommand(*host);

    // Taken from the device, since state.ProgVoltage by now holds the value for afterwards and not
    // the one the erase was sent.
    EXPECT_EQ(device->lastVoltage(), c.eraseByte);
    EXPECT_EQ(device->eraseCount(), 1);
    EXPECT_EQ(state.ProgVoltage, c.after);
    EXPECT_EQ(host->shownVoltage, c.after);
    EXPECT_EQ(host->selectedChip(), c.selected); // the selection is not touched
    EXPECT_EQ(state.CurrentChip, c.selected);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, OpsTexts::EraseConfirmCaption);
    EXPECT_EQ(prompts.messages[0].text, OpsTexts::EraseConfirm);
    EXPECT_EQ(prompts.messages[0].question, Question::EraseChip);
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(prompts.messages[0].buttons, MessageButtons::YesNo);
}

INSTANTIATE_TEST_SUITE_P(
    Signatures, EraseVoltage,
    testing::Values(
        EraseVoltageCase{"At89c51VariantFF", AT89C51, {0x1E, 0x51, 0xFF}, AT89C51, 5, 12, 12},
        EraseVoltageCase{"At89c51Variant05", AT89C51, {0x1E, 0x51, 0x05}, AT89C51, 12, 5, 5},
        EraseVoltageCase{"At89c2051StaysAt12", AT89C2051, {0x1E, 0x21, 0x00}, AT89C2051, 12, 5, 12},
        EraseVoltageCase{"At90s2313StaysAt12", AT90S2313, {0x1E, 0x91, 0x01}, AT90S2313, 12, 5, 12},
        // The list shows an AT89C51 while a 12 V-only chip sits in the socket: the chip read
        // sets the voltage, the selection stays.
        EraseVoltageCase{"SocketNotSelection", AT89C1051, {0x1E, 0x11, 0x00}, AT89C51, 5, 5, 12},
        EraseVoltageCase{
            "FortyPinFiveVoltUnderA2051", AT89C52, {0x1E, 0x52, 0x05}, AT89C2051, 12, 5, 5},
        // No row: what was in force stays.
        EraseVoltageCase{"At87KeepsTheVoltage", AT89C51, {0x1E, 0x87, 0x03}, AT89C51, 12, 5, 12}),
    CaseName<EraseVoltageCase>);

// The erase voltage must not linger: the erase goes out with 05, but the Flash run after it sends
// 0C. If the 5 stayed in state.ProgVoltage, the AT89C2051 would be programmed with the wrong
// voltage byte.
TEST_F(Erase, A2051ErasedThenProgrammedGetsTwelveVolts) {
    DeviceConfig config;
    config.chip = AT89C2051; // signature 1E 21 00
    config.flash = pattern(64);
    create(config, AT89C2051);
    load(flash(), {0x12});
    answer({MessageAnswer::Yes});

    EraseCommand(*host);
    ProgramCommand(*host);

    EXPECT_EQ(line().text(), "W 09, R2 89 01, W 01, R4 81 1E 21 00, " // signature
                             "W 0A, R1 8A, W 01, R1 81, "             // chip type
                             "W 06, R1 86, W 05, R1 85, R1 05, "      // erase at the 5 V byte
                             "W 0A, R1 8A, W 01, R1 81, "             // program: chip type
                             "W 07, R1 87, W 0C, R1 8C, "             // Flash run at 12 V
                             "R1 03, W 04, W 12, R1 0B, R1 03, W 05");
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(device->flash()[0], 0x12);
}

// The confirmation comes before any traffic, the signature read included, so a refusal leaves the
// line untouched.
TEST_F(Erase, NoAtTheConfirmationSendsNothing) {
    create(DeviceConfig{}, AT89C2051);

    EXPECT_EQ(EraseCommand(*host).kind, CommandOutcome::Kind::Declined);

    EXPECT_TRUE(line().calls().empty());
    EXPECT_EQ(prompts.messages.size(), 1u);
}

TEST_F(Erase, SilentDeviceAsksThenReportsTheErase) {
    DeviceConfig config;
    config.faults.silentFrom = 1;
    create(config, AT89C2051);
    state.ProgVoltage = 5;
    // The first Yes confirms the erase, the second goes on without a signature. Silence at the
    // signature read raises that question here, whereas ProgramCommand with automatic on ends with
    // the no-answer message.
    answer({MessageAnswer::Yes, MessageAnswer::Yes});

    EraseCommand(*host);

    ASSERT_EQ(prompts.messages.size(), 3u);
    EXPECT_EQ(prompts.messages[1].caption, OpsTexts::MessageCaption);
    EXPECT_EQ(prompts.messages[1].text, OpsTexts::CannotReadId);
    EXPECT_EQ(prompts.messages[1].icon, MessageIcon::Warning);
    EXPECT_EQ(prompts.messages[1].buttons, MessageButtons::YesNo);
    EXPECT_EQ(prompts.messages[2].caption, OpsTexts::MessageCaption);
    EXPECT_EQ(prompts.messages[2].text, OpsTexts::EraseError);
    EXPECT_EQ(prompts.messages[2].icon, MessageIcon::Warning);
    EXPECT_EQ(prompts.messages[2].buttons, MessageButtons::Ok);
    // With no signature read there is nothing to derive a voltage from, so the earlier 5 stays.
    EXPECT_EQ(state.ProgVoltage, 5);
}

TEST_F(Erase, NoAtTheSignatureQuestionStops) {
    DeviceConfig config;
    config.adapter = 0xFF;
    config.signature = {{0xFF, 0xFF, 0xFF}};
    create(config, AT89C2051);
    answer({MessageAnswer::Yes, MessageAnswer::No});

    EraseCommand(*host);

    // Saying No is not reported as a failure: the confirmation and the signature question are the
    // only boxes, and the erase command 06 is not sent.
    EXPECT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(sent(), (std::vector<uint8_t>{0x09, 0x01}));
}

TEST_F(Erase, ReadAfterEraseShowsTheBlankChip) {
    DeviceConfig config;
    config.chip = AT89C2051;
    config.flash = pattern(2048);
    create(config, AT89C2051);
    state.ReadAfterErase = true;
    state.FlashFileName = "old.hex";
    // The image starts out with the chip's old contents, so the 0xFF bytes expected below can only
    // come from the read after the erase.
    load(flash(), pattern(2048));
    answer({MessageAnswer::Yes});

    EraseCommand(*host);

    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(std::all_of(flash().bytes().begin(), flash().bytes().begin() + 2048,
                            [](uint8_t b) { return b == 0xFF; }));
    // The image now shows what the chip holds and no longer the file, so both the file name and
    // the caption are cleared.
    EXPECT_EQ(state.FlashFileName, "");
    EXPECT_EQ(host->caption, "");
}

// The read runs even though the erase failed, and fails by itself when it sets the chip type. That
// makes four boxes: confirmation, signature question, erase error and read error.
TEST_F(Erase, ReadAfterAFailedEraseReportsOnItsOwn) {
    DeviceConfig config;
    config.faults.silentFrom = 1;
    create(config, AT89C2051);
    state.ReadAfterErase = true;
    answer({MessageAnswer::Yes, MessageAnswer::Yes});

    EXPECT_EQ(EraseCommand(*host).kind, CommandOutcome::Kind::NoAnswer)
        << "the failed erase is what the command ends with, not the read after it";

    ASSERT_EQ(prompts.messages.size(), 4u);
    EXPECT_EQ(prompts.messages[2].text, OpsTexts::EraseError);
    EXPECT_EQ(prompts.messages[3].caption, LinkTexts::CaptionSetChipType);
    EXPECT_EQ(prompts.messages[3].text, NoAnswerText);
}

// Programming with verification, against chips that keep what they are given and chips with
// a worn cell.
struct VerifyCase {
    const char* name;
    int chip;
    MemoryKind memory;
    // First whether the cell is in the EEPROM, then its address, then a mask that is ANDed with
    // the byte written; without a mask the cell stays at 0xFF.
    std::optional<DeviceFaults::BadCell> badCell;
    std::vector<std::string> messages; // "caption | text"
    std::vector<std::string> statuses;
    std::vector<int> redAddresses;
};

class Verify : public CommandFixture, public testing::WithParamInterface<VerifyCase> {};

TEST_P(Verify, ReadsBackAndComparesTheProgrammedRange) {
    const VerifyCase& c = GetParam();
    DeviceConfig config;
    config.chip = c.chip;
    config.faults.badCell = c.badCell;
    create(config, c.chip);
    host->shown = c.memory;
    host->verify = true;
    MemoryImage& image = c.memory == mkEeprom ? eeprom() : flash();
    load(image, {0x12, 0x34, 0x56, 0x78, 0x9A});
    // A mark of 0 is a red cell. With all of them red at the start, the passing cases hold only if
    // the verification resets the marks over the whole image and not just over the five bytes.
    std::fill(image.marks().begin(), image.marks().end(), uint8_t{0}); // an older compare

    const CommandOutcome outcome = ProgramCommand(*host);

    EXPECT_EQ(shown(), c.messages);
    EXPECT_EQ(host->statuses, c.statuses);
    std::vector<int> red;
    for (int i = 0; i < ImageSize; ++i)
        if (image.marks()[static_cast<size_t>(i)] == 0)
            red.push_back(i);
    EXPECT_EQ(red, c.redAddresses);
    if (red.empty()) {
        EXPECT_TRUE(outcome.done());
        // The five loaded bytes: the comparison covers the trimmed length, not the size of the
        // chip.
        EXPECT_EQ(outcome.verified, 5);
    } else {
        EXPECT_EQ(outcome.kind, CommandOutcome::Kind::Mismatch);
        EXPECT_EQ(outcome.mismatches, static_cast<int>(red.size()));
        EXPECT_EQ(outcome.address, red.front());
    }
    EXPECT_EQ(image.bytes()[2], 0x56) << "the image keeps the user's bytes";
    EXPECT_EQ(host->readProgress.shown.size(), 1u) << "the read-back shows the read window";
    // The read-back is a whole read of the memory just programmed, ended with cmdEnd.
    const std::vector<uint8_t> sentBytes = sent();
    const uint8_t readCode = c.memory == mkEeprom ? 0x0D : 0x02;
    const auto start = std::find(sentBytes.begin(), sentBytes.end(), readCode);
    ASSERT_NE(start, sentBytes.end());
    EXPECT_EQ(sentBytes.back(), 0x05);
}

// The loaded bytes are 12 34 56 78 9A. The Flash cell at 3 that stays erased reads FF against 78.
// In the EEPROM, mask 0F at address 1 turns 34 into 04, a mismatch, while mask 13 at Flash address
// 0 leaves 12 as it is.
const VerifyCase VerifyCases[] = {
    {"FlashAgrees",
     AT89C2051,
     mkFlash,
     std::nullopt,
     {},
     {"Проверка пройдена: FLASH, байт: 5"},
     {}},
    {"EepromAgrees",
     AT90S2313,
     mkEeprom,
     std::nullopt,
     {},
     {"Проверка пройдена: EEPROM, байт: 5"},
     {}},
    {"FlashCellStaysErased",
     AT89C2051,
     mkFlash,
     DeviceFaults::BadCell{false, 3, std::nullopt},
     {"Проверка FLASH | Ошибка при проверке FLASH !\r\nНесовпадающих байт: 1\r\n"
      "Первый адрес: 0003h"},
     {},
     {3}},
    {"EepromCellAnds",
     AT90S2313,
     mkEeprom,
     DeviceFaults::BadCell{true, 1, uint8_t{0x0F}},
     {"Проверка EEPROM | Ошибка при проверке EEPROM !\r\nНесовпадающих байт: 1\r\n"
      "Первый адрес: 0001h"},
     {},
     {1}},
    // A cell that ANDs with a mask the byte already fits in cannot be seen, and is not.
    {"HarmlessMask",
     AT89C2051,
     mkFlash,
     DeviceFaults::BadCell{false, 0, uint8_t{0x13}},
     {},
     {"Проверка пройдена: FLASH, байт: 5"},
     {}},
    // The worn cell lies in the other memory: the Flash run does not touch it.
    {"OtherMemoryCell",
     AT90S2313,
     mkFlash,
     DeviceFaults::BadCell{true, 0, std::nullopt},
     {},
     {"Проверка пройдена: FLASH, байт: 5"},
     {}},
};
INSTANTIATE_TEST_SUITE_P(Program, Verify, testing::ValuesIn(VerifyCases), CaseName<VerifyCase>);

TEST_F(Program, WithoutVerificationTheLineIsAsBefore) {
    DeviceConfig config;
    config.chip = AT89C2051;
    // The worn cell loses byte 0, yet the device still acknowledges it with 0B. With verify off
    // the command cannot notice and ends without a message.
    config.faults.badCell = DeviceFaults::BadCell{false, 0, std::nullopt};
    create(config, AT89C2051);
    load(flash(), {0x12, 0x34});

    ProgramCommand(*host);

    EXPECT_EQ(line().text(), "W 0A, R1 8A, W 01, R1 81, "
                             "W 07, R1 87, W 0C, R1 8C, R1 03, W 04, W 12, R1 0B, "
                             "R1 03, W 04, W 34, R1 0B, R1 03, W 05");
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(host->statuses.empty());
    EXPECT_TRUE(host->readProgress.shown.empty());
}

// The second byte is refused, so there is no complete range to compare. Only the programming error
// is shown, and the read window does not open.
TEST_F(Program, FailedProgrammingIsNotVerified) {
    DeviceConfig config;
    config.chip = AT89C2051;
    config.faults.wrongAck = DeviceFaults::WrongAck{1, 0x00};
    create(config, AT89C2051);
    host->verify = true;
    load(flash(), {0x12, 0x34, 0x56});

    ProgramCommand(*host);

    EXPECT_EQ(shown(),
              std::vector<std::string>{
                  "Программирование FLASH | Ошибка при программировании FLASH !\r\nАдрес 1"});
    EXPECT_TRUE(host->readProgress.shown.empty());
}

TEST_F(Program, UnreadableReadBackIsReported) {
    DeviceConfig config;
    config.chip = AT89C2051;
    // Spoils block 0 of the read-back. That is a failed read and not a mismatch: the caption is
    // the verification's, the text is that of a read error, and no "passed" line appears.
    config.faults.badBlock = DeviceFaults::BadBlock{0, 0x00};
    create(config, AT89C2051);
    host->verify = true;
    load(flash(), {0x12});

    ProgramCommand(*host);

    EXPECT_EQ(shown(), std::vector<std::string>{"Проверка FLASH | Ошибка при чтении микросхемы!"});
    EXPECT_TRUE(host->statuses.empty());
}

// The buffers differ at 1, 3 and 5. A length of 5 covers addresses 0 to 4 and finds two, a length
// of 1 finds none, and 100 is cut to the six bytes there are and finds three.
TEST(CompareProgrammed, CountsWithinTheRangeOnly) {
    const std::vector<uint8_t> image = {1, 2, 3, 4, 5, 6};
    const std::vector<uint8_t> chip = {1, 9, 3, 9, 5, 9};
    EXPECT_EQ(CompareProgrammed(image, chip, 5).count, 2);
    EXPECT_EQ(CompareProgrammed(image, chip, 5).firstAddress, 1);
    EXPECT_EQ(CompareProgrammed(image, chip, 1).count, 0);
    EXPECT_EQ(CompareProgrammed(image, chip, 100).count, 3) << "bounded by the buffers";
    EXPECT_EQ(VerifyFailureText(mkFlash, {2, 0x1A2B}),
              "Ошибка при проверке FLASH !\r\nНесовпадающих байт: 2\r\nПервый адрес: 1A2Bh");
}

} // namespace
