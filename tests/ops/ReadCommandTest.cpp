// Read, compare and identify on the simulated programmer.

#include "CommandFixture.h"
#include "link/LinkTexts.h"
#include "ops/ChipCommands.h"
#include "ops/LockFuseCommands.h"
#include "ops/OpsTexts.h"

#include <algorithm>

namespace {

// Runs the read, compare and identify commands against a simulated device and checks what went
// over the line, what reached the memory images and what the user was told. A test describes the
// device in a DeviceConfig, passes it to create() with the chip selected in the list, and only
// then adjusts the host, image or fault settings and runs one or more commands. The two chips may
// differ on purpose, which shows whether the list or the identification decides. In the images a
// mark of 0 is a red byte and 1 a normal one. Data travels in blocks of 32 bytes, so expected
// command counts and failure addresses are derived from that size.
const std::string NoAnswerText = LinkTexts::NoAnswer;

class Read : public CommandFixture {};

TEST_F(Read, WholeEepromReadByteByByte) {
    DeviceConfig config;
    config.chip = AT90S1200;
    config.eeprom = pattern(64);
    create(config, AT90S1200);
    host->shown = mkEeprom;
    // The marks start at 0 so that finding 1 afterwards proves the read reset them rather than
    // that they were never touched.
    std::fill(eeprom().marks().begin(), eeprom().marks().begin() + 64, uint8_t{0});

    const CommandOutcome outcome = ReadCommand(*host);

    EXPECT_TRUE(outcome.done());
    EXPECT_EQ(outcome.bytes, 64);

    // An accepted command is echoed with its high bit set: 0x0A comes back as 0x8A, 0x0D as 0x8D.
    // The 64 bytes need two block requests (0x03), at addresses 0 and 32, and 0x05 closes the run.
    EXPECT_EQ(line().text(), "W 0A, R1 8A, W 02, R1 82, W 0D, R1 8D, W 03, " +
                                 blockText(config.eeprom, 0) + ", W 03, " +
                                 blockText(config.eeprom, 32) + ", W 05");
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(std::equal(config.eeprom.begin(), config.eeprom.end(), eeprom().bytes().begin()));
    EXPECT_TRUE(std::all_of(eeprom().marks().begin(), eeprom().marks().begin() + 64,
                            [](uint8_t m) { return m == 1; }));
    // Every read resets the Flash side as well: marks, file name and caption.
    EXPECT_EQ(state.FlashFileName, "");
    EXPECT_EQ(host->caption, "");
}

TEST_F(Read, AutomaticIdentificationComesFirst) {
    DeviceConfig config;
    config.chip = AT89C2051;
    config.flash = pattern(2048);
    // The list holds AT89C51 while the device is an AT89C2051. The read must therefore use the
    // size and family of the chip that was identified, not those of the one selected beforehand.
    create(config, AT89C51);
    host->automatic = true;
    state.FlashFileName = "/tmp/user.hex";
    host->caption = "/tmp/user.hex";
    flash().marks()[100] = 0;

    ReadCommand(*host);

    // 0x09 and 0x01 are the identification. Then 0x0A sets the chip type with 0x01 as its
    // argument, and 0x02 comes before the blocks. 2048 / 32 gives 64 requests of 0x03.
    std::vector<uint8_t> expected = {0x09, 0x01, 0x0A, 0x01, 0x02};
    for (int block = 0; block < 2048 / 32; ++block)
        expected.push_back(0x03);
    expected.push_back(0x05);
    EXPECT_EQ(sent(), expected);
    EXPECT_EQ(state.CurrentChip, AT89C2051);
    EXPECT_EQ(host->selectedChip(), AT89C2051);
    EXPECT_TRUE(std::equal(config.flash.begin(), config.flash.end(), flash().bytes().begin()));
    EXPECT_EQ(flash().marks()[100], 1);
    // The last mark of the 32768-byte image lies far beyond the chip's 2048 bytes, so the marks
    // are checked past the part that was read.
    EXPECT_EQ(flash().marks()[32767], 1);
    EXPECT_EQ(state.FlashFileName, "");
    EXPECT_EQ(host->caption, "");
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_FALSE(host->readProgress.visible);
}

// No answer is queued for the question, and the command then stops after the two identification
// bytes, without a second message.
TEST_F(Read, UnreadableSignatureAsksAndNoEndsQuietly) {
    DeviceConfig config;
    config.signature = {{0x1E, 0xFF, 0x05}};
    create(config, AT89C2051);
    host->automatic = true;

    ReadCommand(*host);

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, OpsTexts::ReadSignatureCaption);
    EXPECT_EQ(prompts.messages[0].text, OpsTexts::CannotReadId);
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(prompts.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(sent(), (std::vector<uint8_t>{0x09, 0x01}));
}

TEST_F(Read, UnreadableSignatureYesReadsWithTheListedChip) {
    DeviceConfig config;
    config.signature = {{0x1E, 0xFF, 0x05}};
    create(config, AT89C1051);
    host->automatic = true;
    answer({MessageAnswer::Yes});

    ReadCommand(*host);

    EXPECT_EQ(prompts.messages.size(), 1u);
    const std::vector<uint8_t> bytes = sent();
    // Guards the index below: bytes 0 and 1 are the identification, byte 2 is 0x0A and byte 3 its
    // family argument.
    ASSERT_GE(bytes.size(), 5u);
    EXPECT_EQ(bytes[3], 0x01); // the 20-pin family of the chip in the list
    // The block count follows the listed AT89C1051: 1024 / 32 = 32 requests.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0x03), 1024 / 32);
}

// The caption names the step that got no answer. With automatic identification that is the
// signature read, otherwise the setting of the chip type.
struct SilentCase {
    const char* name;
    bool automatic;
    const char* caption;
};

class ReadSilent : public CommandFixture, public testing::WithParamInterface<SilentCase> {};

TEST_P(ReadSilent, OnlyTheNoAnswerMessage) {
    DeviceConfig config;
    // The device is mute from the very first exchange, so the command fails before any data
    // arrives. That is why the red mark and the file name set below must survive.
    config.faults.silentFrom = 1;
    create(config, AT89C2051);
    host->automatic = GetParam().automatic;
    flash().marks()[3] = 0;
    state.FlashFileName = "keep.hex";

    ReadCommand(*host);

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, GetParam().caption);
    EXPECT_EQ(prompts.messages[0].text, NoAnswerText);
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(flash().marks()[3], 0);
    EXPECT_EQ(state.FlashFileName, "keep.hex");
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ReadSilent,
    testing::Values(SilentCase{"Identification", true, LinkTexts::CaptionReadSignature},
                    SilentCase{"ChipType", false, LinkTexts::CaptionSetChipType}),
    CaseName<SilentCase>);

// A transfer that breaks off: the blocks before the break stay, the rest keeps its old bytes,
// the device still gets cmdEnd, and the user is told where.
struct BrokenReadCase {
    const char* name;
    int chip;
    bool eepromTab;
    DeviceFaults faults;
    // Address of the first byte of the broken block, counted from 0: block 4 gives 4 * 32 = 128.
    // Everything below it must have been stored.
    int failAddress;
    const char* caption;
    const char* text;
};

class BrokenRead : public CommandFixture, public testing::WithParamInterface<BrokenReadCase> {};

TEST_P(BrokenRead, KeepsEarlierBlocksAndEndsTheRun) {
    const BrokenReadCase& c = GetParam();
    DeviceConfig config;
    config.chip = c.chip;
    config.flash = pattern(1024);
    config.eeprom = pattern(128, 50);
    config.faults = c.faults;
    create(config, c.chip);
    host->shown = c.eepromTab ? mkEeprom : mkFlash;
    MemoryImage& view = c.eepromTab ? eeprom() : flash();
    // 0xEE is a filler that shows which bytes the read never wrote. The chip's data goes in front
    // of it, up to failAddress.
    std::fill(view.bytes().begin(), view.bytes().end(), uint8_t{0xEE});
    state.FlashFileName = "keep.hex";
    flash().marks()[7] = 0;

    const CommandOutcome outcome = ReadCommand(*host);

    EXPECT_EQ(outcome.kind, CommandOutcome::Kind::DeviceError);
    EXPECT_EQ(outcome.address, c.failAddress);

    EXPECT_EQ(sent().back(), 0x05);
    const std::vector<uint8_t>& source = c.eepromTab ? config.eeprom : config.flash;
    EXPECT_TRUE(std::equal(source.begin(), source.begin() + c.failAddress, view.bytes().begin()));
    // A short block is dropped whole: when the block at 128 breaks off early, the bytes from 128
    // on still hold the filler. The check runs to 1024 on the EEPROM tab too, well past the chip's
    // 128 bytes.
    EXPECT_TRUE(std::all_of(view.bytes().begin() + c.failAddress, view.bytes().begin() + 1024,
                            [](uint8_t b) { return b == 0xEE; }));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, c.caption);
    EXPECT_EQ(prompts.messages[0].text, c.text);
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Warning);
    // A failed Flash read leaves the Flash side alone; a failed EEPROM read still resets it.
    EXPECT_EQ(state.FlashFileName, c.eepromTab ? "" : "keep.hex");
    EXPECT_EQ(flash().marks()[7], c.eepromTab ? 1 : 0);
    EXPECT_FALSE(host->readProgress.visible);
}

// The block number counts from 0. The header 0x03 used in the table is the bare command without
// the high bit that a proper echo carries, so the block is rejected even though the device did
// answer.
DeviceFaults badBlock(int block, uint8_t header) {
    DeviceFaults f;
    f.badBlock = DeviceFaults::BadBlock{block, header};
    return f;
}
// The block number counts from 0. A length of 0 is allowed and must end the read in the same way
// as a block that stops halfway.
DeviceFaults shortBlock(int block, std::size_t length) {
    DeviceFaults f;
    f.shortBlock = DeviceFaults::ShortBlock{block, length};
    return f;
}

// The EEPROM message carries the failing address in decimal, the Flash message does not. So the
// EEPROM texts must change together with the block number: block 1 gives 32, block 3 gives 96.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenRead,
    testing::Values(BrokenReadCase{"FlashBadHeader", AT89C1051, false, badBlock(1, 0x03), 32,
                                   "Чтение AT89C1051", "Ошибка при чтении микросхемы!"},
                    BrokenReadCase{"FlashShortFifthBlock", AT89C1051, false, shortBlock(4, 20), 128,
                                   "Чтение AT89C1051", "Ошибка при чтении микросхемы!"},
                    BrokenReadCase{"EepromSecondBlock", AT90S2313, true, badBlock(1, 0x03), 32,
                                   "Чтение EEPROM", "Ошибка при чтении EEPROM !\r\nАдрес 32"},
                    BrokenReadCase{"EepromShortFourthBlock", AT90S2313, true, shortBlock(3, 0), 96,
                                   "Чтение EEPROM", "Ошибка при чтении EEPROM !\r\nАдрес 96"}),
    CaseName<BrokenReadCase>);

TEST_F(Read, RefusedChipTypeIsAReadError) {
    DeviceConfig config;
    // The device answers 0x0A with 0x0A instead of 0x8A. The command must stop there, which the
    // absence of 0x02 from the sent bytes confirms.
    config.faults.wrongEcho = DeviceFaults::WrongEcho{0x0A, 0x0A};
    create(config, AT89C2051);

    ReadCommand(*host);

    EXPECT_EQ(shown(),
              (std::vector<std::string>{"Чтение AT89C2051 | Ошибка при чтении микросхемы!"}));
    const std::vector<uint8_t> bytes = sent();
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0x02), 0);
}

// A read puts the image anew (its edit history ends), a compare only marks it, and a read
// that sent nothing leaves it alone.
TEST_F(Read, TellsTheImageWhenItIsPutAnew) {
    const struct {
        const char* name;
        DeviceConfig config;
        CommandOutcome (*command)(CommandHost&);
        bool replaced;
    } cases[] = {
        {"read", {}, ReadCommand, true},
        {"compare", {}, CompareCommand, false},
        {"a chip type refused",
         [] {
             DeviceConfig config;
             config.faults.wrongEcho = DeviceFaults::WrongEcho{0x0A, 0x0A};
             return config;
         }(),
         ReadCommand, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        create(c.config, AT89C2051);
        // The list is new for each case and following begins after create(), so only changes made
        // by the command itself are counted.
        std::vector<ImageChange> told;
        host->image(mkFlash).follow([&](ImageChange change) { told.push_back(change); });
        c.command(*host);
        EXPECT_EQ(std::count(told.begin(), told.end(), ImageChange::Replaced), c.replaced ? 1 : 0);
    }
}

// The refusal comes before anything is sent. Unlike an EEPROM read that fails on the line, it must
// leave the Flash marks, file name and caption as they were.
TEST_F(Read, EepromOfAnAt89cChipIsNotReadAtAll) {
    DeviceConfig config;
    config.chip = AT89C51;
    create(config, AT89C51);
    host->shown = mkEeprom;
    eeprom().bytes()[0] = 0x42;
    flash().marks()[9] = 0;
    state.FlashFileName = "keep.hex";
    host->caption = "keep.hex";

    EXPECT_EQ(ReadCommand(*host).kind, CommandOutcome::Kind::NotApplicable);

    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(shown(),
              (std::vector<std::string>{
                  "Чтение EEPROM | У микросхемы AT89C51 нет памяти EEPROM: читать нечего."}));
    EXPECT_EQ(eeprom().bytes()[0], 0x42);
    EXPECT_EQ(flash().marks()[9], 0);
    EXPECT_EQ(state.FlashFileName, "keep.hex");
    EXPECT_EQ(host->caption, "keep.hex");
    EXPECT_FALSE(host->readProgress.visible);
}

// The selected AT90S2313 has an EEPROM, the identified AT89C2051 does not. The check for an EEPROM
// must therefore be made against the identified chip, and nothing follows the two identification
// bytes.
TEST_F(Read, IdentificationThatPicksAnAt89cOnTheEepromTabStopsBeforeTheRead) {
    DeviceConfig config;
    config.chip = AT89C2051;
    create(config, AT90S2313);
    host->shown = mkEeprom;
    host->automatic = true;
    eeprom().bytes()[0] = 0x42;

    CompareCommand(*host);

    EXPECT_EQ(sent(), (std::vector<uint8_t>{0x09, 0x01}));
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(eeprom().bytes()[0], 0x42);
    EXPECT_EQ(eeprom().marks()[0], 1);
}

// Compare: the user's data stays on screen, the bytes where the chip differs in red.
class Compare : public CommandFixture {
protected:
    // The chip holds the pattern and the buffer the same data except for 0x55 at address 5. The
    // tests rely on the pattern having another value there, as that is their single difference.
    void SetUp() override {
        DeviceConfig config;
        config.chip = AT89C2051;
        config.flash = pattern(2048);
        create(config, AT89C2051);
        user = config.flash;
        user[5] = 0x55;
        std::copy(user.begin(), user.end(), flash().bytes().begin());
    }
    // Scans the whole image instead of the chip's 2048 bytes, so a stray red mark beyond the end
    // of the chip is caught as well.
    std::vector<int> redBytes() {
        std::vector<int> red;
        for (int i = 0; i < 32768; ++i)
            if (flash().marks()[static_cast<size_t>(i)] == 0)
                red.push_back(i);
        return red;
    }
    // What the buffer must still hold after a compare, since comparing may not overwrite it with
    // the chip's data.
    std::vector<uint8_t> user;
};

TEST_F(Compare, OneDifferenceGivesOneRedByteWithTheUsersValue) {
    const CommandOutcome outcome = CompareCommand(*host);

    EXPECT_EQ(outcome.kind, CommandOutcome::Kind::Mismatch);
    EXPECT_EQ(outcome.mismatches, 1);
    EXPECT_EQ(outcome.address, 5);

    EXPECT_EQ(redBytes(), std::vector<int>{5});
    EXPECT_EQ(flash().bytes()[5], 0x55);
    EXPECT_TRUE(std::equal(user.begin(), user.end(), flash().bytes().begin()));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(Compare, ASecondCompareAfterReprogrammingClearsTheRed) {
    CompareCommand(*host);
    ASSERT_EQ(redBytes().size(), 1u);

    state.EraseBeforeWrite = true;
    ProgramCommand(*host);
    // Makes sure the chip really took the user's byte. Otherwise a clean second compare would
    // prove nothing about clearing the old mark.
    ASSERT_EQ(device->flash()[5], 0x55);
    EXPECT_TRUE(CompareCommand(*host).done());

    EXPECT_TRUE(redBytes().empty());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(Compare, NoAtTheQuestionLeavesBufferAndMarks) {
    // The answer to the signature command 0x01 starts with 0x00, so the identification fails and
    // the question appears.
    device->faults().wrongEcho = DeviceFaults::WrongEcho{0x01, 0x00};
    host->automatic = true;
    // One red mark is set beforehand, so a reset of the marks would show up in the comparison with
    // the saved copy.
    flash().marks()[40] = 0;
    const std::vector<uint8_t> buffer(flash().bytes().begin(), flash().bytes().end());
    const std::vector<uint8_t> marks(flash().marks().begin(), flash().marks().end());

    CompareCommand(*host);

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, OpsTexts::CannotReadId);
    EXPECT_TRUE(std::ranges::equal(flash().bytes(), buffer));
    EXPECT_TRUE(std::ranges::equal(flash().marks(), marks));
}

// No identification runs here, so the chip selected in the list decides the size. The difference
// sits at 127, the last of 128 bytes, to catch a compare that stops a byte or a block early.
TEST_F(Compare, EepromTabComparesTheEepromOnly) {
    device->eeprom() = pattern(128, 9);
    host->selectChip(AT90S2313);
    host->shown = mkEeprom;
    std::vector<uint8_t> mine = pattern(128, 9);
    mine[127] = 0x00;
    std::copy(mine.begin(), mine.end(), eeprom().bytes().begin());

    CompareCommand(*host);

    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(eeprom().marks()[static_cast<size_t>(i)], i == 127 ? 0 : 1) << i;
    EXPECT_TRUE(std::equal(mine.begin(), mine.end(), eeprom().bytes().begin()));
}

TEST_F(Read, EepromCompareAfterIdentificationFindsALargerEeprom) {
    DeviceConfig config;
    config.chip = AT90S2313;
    config.eeprom = pattern(128, 3);
    create(config, AT90S1200); // 64 bytes of EEPROM shown until the identification
    host->shown = mkEeprom;
    host->automatic = true;
    std::vector<uint8_t> mine = config.eeprom;
    // Address 100 lies beyond the 64 bytes of the selected AT90S1200. It turns red only if the
    // compare takes its size after the identification, and the user's bytes from 64 on must
    // survive that change of size.
    mine[100] = 0x00;
    std::copy(mine.begin(), mine.end(), eeprom().bytes().begin());

    CompareCommand(*host);

    ASSERT_EQ(eeprom().sizeLimit(), 128);
    EXPECT_TRUE(std::equal(mine.begin(), mine.end(), eeprom().bytes().begin()));
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(eeprom().marks()[static_cast<size_t>(i)], i == 100 ? 0 : 1) << i;
}

// Identify
class Identify : public CommandFixture {};

TEST_F(Identify, At90sSelectedReadsLockAndFuseBitsBeforeTheReport) {
    DeviceConfig config;
    config.chip = AT90S2313;
    config.lockFuse = 0xA0;
    create(config, AT90S1200);
    std::vector<uint8_t> atReport;
    // Copies the bytes sent so far at the moment of the report. Looking for 0x0E in this copy
    // proves the bits were read before the report and not merely at some point.
    host->onReport = [&] { atReport = sent(); };

    IdentifyCommand(*host);

    EXPECT_EQ(host->reports, std::vector<std::string>{"shown"});
    ASSERT_FALSE(atReport.empty());
    EXPECT_NE(std::find(atReport.begin(), atReport.end(), 0x0E), atReport.end());
    EXPECT_TRUE(host->bits.rcen);
    EXPECT_EQ(state.CurrentChip, AT90S2313);
    EXPECT_TRUE(prompts.messages.empty());
}

// The chip selected before the identification decides whether the bits are read. Although an
// AT90S2313 is found, the list held an AT89C51, so only the two identification bytes go out.
TEST_F(Identify, At89cSelectedGoesStraightToTheReport) {
    DeviceConfig config;
    config.chip = AT90S2313;
    create(config, AT89C51);

    IdentifyCommand(*host);

    EXPECT_EQ(sent(), (std::vector<uint8_t>{0x09, 0x01}));
    EXPECT_EQ(host->reports, std::vector<std::string>{"shown"});
    EXPECT_EQ(host->selectedChip(), AT90S2313);
    EXPECT_EQ(state.CurrentChip, AT90S2313);
}

TEST_F(Identify, Failures) {
    DeviceConfig config;
    config.faults.silentFrom = 1;
    create(config, AT89C51);
    IdentifyCommand(*host);
    // The silence has to end before the second run, or the wrong echo would never be sent.
    // Messages of both runs add up in the same list, hence the two entries expected in this order.
    device->faults().silentFrom.reset();
    device->faults().wrongEcho = DeviceFaults::WrongEcho{0x01, 0x00};
    IdentifyCommand(*host);

    EXPECT_EQ(shown(), (std::vector<std::string>{
                           std::string(LinkTexts::CaptionReadSignature) + " | " + NoAnswerText,
                           "Чтение сигнатурных байт | Ошибка при чтении сигнатурных байт!"}));
    EXPECT_TRUE(host->reports.empty());
}

} // namespace
