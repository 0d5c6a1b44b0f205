// The blank check on the simulated programmer: what it tells, what it returns, and that the
// user's image stays as it was.

#include "ops/BlankCheckCommand.h"
#include "CommandFixture.h"
#include "link/LinkTexts.h"
#include "ops/OpsTexts.h"

#include <algorithm>

namespace {

using Kind = CommandOutcome::Kind;

// Gives both images known contents before the check and compares them afterwards. The two helpers
// must use the same pattern seed.
class BlankCheck : public CommandFixture {
protected:
    // The user's image: something that is neither blank nor the chip's bytes.
    void fillImages() {
        // Seed 7 makes the bytes start 08, 0F, 16, so an image overwritten with a blank chip's
        // 0xFF would be noticed.
        const std::vector<uint8_t> mine = pattern(ImageSize, 7);
        std::copy(mine.begin(), mine.end(), flash().bytes().begin());
        std::copy(mine.begin(), mine.end(), eeprom().bytes().begin());
        // All marks start at 0, so a check that marked even one byte would be caught by
        // expectImagesKept().
        std::fill(flash().marks().begin(), flash().marks().end(), uint8_t{0});
    }
    void expectImagesKept() {
        const std::vector<uint8_t> mine = pattern(ImageSize, 7);
        EXPECT_TRUE(std::equal(mine.begin(), mine.end(), flash().bytes().begin()));
        EXPECT_TRUE(std::equal(mine.begin(), mine.end(), eeprom().bytes().begin()));
        EXPECT_TRUE(std::all_of(flash().marks().begin(), flash().marks().end(),
                                [](uint8_t m) { return m == 0; }));
    }
};

// Success is also told to the user: one information box that names the memory and its 2048 bytes.
TEST_F(BlankCheck, ErasedFlashIsBlankAndTheImageStays) {
    create(DeviceConfig{}, AT89C2051);
    fillImages();
    state.FlashFileName = "/tmp/user.hex";

    const CommandOutcome outcome = BlankCheckCommand(*host);

    EXPECT_EQ(outcome.kind, Kind::Done);
    EXPECT_EQ(outcome.bytes, 2048);
    EXPECT_EQ(shown(), std::vector<std::string>{std::string(OpsTexts::BlankCheckCaption) + " | " +
                                                OpsTexts::BlankText(mkFlash, 2048)});
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Information);
    expectImagesKept();
    EXPECT_EQ(state.FlashFileName, "/tmp/user.hex"); // a check reads nothing into the image
}

// Three EEPROM bytes differ from 0xFF, at 11h, 12h and 7Fh. FE counts as written although a single
// bit is cleared. The result carries the total and the lowest address, and the message shows that
// address as four hex digits.
TEST_F(BlankCheck, WrittenBytesAreCountedFromTheFirst) {
    DeviceConfig config;
    config.chip = AT90S2313;
    config.eeprom = std::vector<uint8_t>(128, 0xFF);
    config.eeprom[0x11] = 0x00;
    config.eeprom[0x12] = 0xFE;
    config.eeprom[0x7F] = 0x55;
    create(config, AT90S2313);
    // The memory on show decides which one is checked, here the EEPROM instead of the Flash.
    host->shown = mkEeprom;
    fillImages();

    const CommandOutcome outcome = BlankCheckCommand(*host);

    EXPECT_EQ(outcome.kind, Kind::Mismatch);
    EXPECT_EQ(outcome.mismatches, 3);
    EXPECT_EQ(outcome.address, 0x11);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, OpsTexts::NotBlankText(mkEeprom, 3, 0x11));
    EXPECT_NE(prompts.messages[0].text.find("0011h"), std::string::npos);
    expectImagesKept();
}

// The check must cover the identified chip's 1024 bytes, not the 4096 of the chip chosen in the
// list, so identification has to come before the size is taken.
TEST_F(BlankCheck, AutomaticIdentificationComesFirstAndSetsTheSize) {
    DeviceConfig config;
    config.chip = AT89C1051; // 1 KB, the list says 4 KB
    create(config, AT89C51);
    host->automatic = true;

    const CommandOutcome outcome = BlankCheckCommand(*host);

    EXPECT_EQ(sent().at(0), 0x09); // the signature before anything else
    EXPECT_EQ(state.CurrentChip, AT89C1051);
    EXPECT_EQ(outcome.kind, Kind::Done);
    EXPECT_EQ(outcome.bytes, 1024);
}

// A memory of size 0 is refused before any byte goes out, so the user gets an explanation rather
// than a blank result for something that does not exist.
TEST_F(BlankCheck, AChipWithoutEepromSendsNothing) {
    create(DeviceConfig{}, AT89C2051);
    host->shown = mkEeprom;

    const CommandOutcome outcome = BlankCheckCommand(*host);

    EXPECT_EQ(outcome.kind, Kind::NotApplicable);
    EXPECT_TRUE(sent().empty());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "У микросхемы AT89C2051 нет памяти EEPROM: читать нечего.");
}

// Silence from the first byte gives the link's own message, and the images must survive this
// failure as well.
TEST_F(BlankCheck, ASilentDeviceIsNoAnswer) {
    DeviceConfig config;
    config.faults.silentFrom = 1;
    create(config, AT89C2051);
    fillImages();

    EXPECT_EQ(BlankCheckCommand(*host).kind, Kind::NoAnswer);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, LinkTexts::NoAnswer);
    expectImagesKept();
}

// Two 32-byte blocks arrive before the silence, so the failing address is 64. A partial read must
// not pass for a blank chip, and since the device had answered before, the outcome is DeviceError
// rather than NoAnswer.
TEST_F(BlankCheck, ADeviceThatStopsInTheReadIsADeviceErrorNeverBlank) {
    DeviceConfig config;
    config.faults.silentFrom = 6; // from the third block request on
    create(config, AT89C2051);

    const CommandOutcome outcome = BlankCheckCommand(*host);

    EXPECT_EQ(outcome.kind, Kind::DeviceError);
    EXPECT_EQ(outcome.address, 64); // the third block got no answer
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, OpsTexts::ReadChipError);
}

} // namespace
