// Read, compare and identify through the main window and the simulated programmer.

#include "ChipFixture.h"
#include "LinkTexts.h"
#include "OpsTexts.h"

#include <QAction>
#include <QLabel>

#include <algorithm>

namespace {

const std::string NoAnswerText = LinkTexts::NoAnswer;

class ReadCommand : public ChipFixture {};

TEST_F(ReadCommand, WholeEepromReadByteByByte) {
    DeviceConfig config;
    config.chip = AT90S1200;
    config.eeprom = pattern(64);
    create(config, AT90S1200);
    chooseTab(1);
    std::fill(eepromView().Marks.begin(), eepromView().Marks.begin() + 64, uint8_t{0});

    chip().tbReadChipClick(*form);

    EXPECT_EQ(line().text(), "W 0A, R1 8A, W 02, R1 82, W 0D, R1 8D, W 03, " +
                                 blockText(config.eeprom, 0) + ", W 03, " +
                                 blockText(config.eeprom, 32) + ", W 05");
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(
        std::equal(config.eeprom.begin(), config.eeprom.end(), eepromView().Buffer.begin()));
    EXPECT_TRUE(std::all_of(eepromView().Marks.begin(), eepromView().Marks.begin() + 64,
                            [](uint8_t m) { return m == 1; }));
    // Every read resets the Flash side as well: marks, file name and caption.
    EXPECT_EQ(state.FlashFileName, "");
    EXPECT_EQ(form->windowTitle().toStdString(), OpsTexts::MainCaption);
}

TEST_F(ReadCommand, AutomaticIdentificationComesFirst) {
    DeviceConfig config;
    config.chip = AT89C2051;
    config.flash = pattern(2048);
    create(config, AT89C51);
    box("cbAuto")->setChecked(true);
    state.FlashFileName = "/tmp/user.hex";
    form->setWindowTitle("Программатор AT89C51/52/55 - user.hex");
    flashView().Marks[100] = 0;

    chip().tbReadChipClick(*form);

    std::vector<uint8_t> expected = {0x09, 0x01, 0x0A, 0x01, 0x02};
    for (int block = 0; block < 2048 / 32; ++block)
        expected.push_back(0x03);
    expected.push_back(0x05);
    EXPECT_EQ(sent(), expected);
    EXPECT_EQ(state.CurrentChip, AT89C2051);
    EXPECT_EQ(chipList()->currentIndex(), AT89C2051);
    EXPECT_TRUE(std::equal(config.flash.begin(), config.flash.end(), flashView().Buffer.begin()));
    EXPECT_EQ(flashView().Marks[100], 1);
    EXPECT_EQ(flashView().Marks[32767], 1);
    EXPECT_EQ(state.FlashFileName, "");
    EXPECT_EQ(form->windowTitle().toStdString(), OpsTexts::MainCaption);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_FALSE(chip().readForm().isVisible());
}

TEST_F(ReadCommand, UnreadableSignatureAsksAndNoEndsQuietly) {
    DeviceConfig config;
    config.signature = {{0x1E, 0xFF, 0x05}};
    create(config, AT89C2051);
    box("cbAuto")->setChecked(true);

    chip().tbReadChipClick(*form);

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, OpsTexts::ReadSignatureCaption);
    EXPECT_EQ(prompts.messages[0].text, OpsTexts::CannotReadId);
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(prompts.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(sent(), (std::vector<uint8_t>{0x09, 0x01}));
}

TEST_F(ReadCommand, UnreadableSignatureYesReadsWithTheListedChip) {
    DeviceConfig config;
    config.signature = {{0x1E, 0xFF, 0x05}};
    create(config, AT89C1051);
    box("cbAuto")->setChecked(true);
    answer({MessageAnswer::Yes});

    chip().tbReadChipClick(*form);

    EXPECT_EQ(prompts.messages.size(), 1u);
    const std::vector<uint8_t> bytes = sent();
    ASSERT_GE(bytes.size(), 5u);
    EXPECT_EQ(bytes[3], 0x01); // the 20-pin family of the chip in the list
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0x03), 1024 / 32);
}

struct SilentCase {
    const char* name;
    bool automatic;
    const char* caption;
};

class ReadSilent : public ChipFixture, public testing::WithParamInterface<SilentCase> {};

TEST_P(ReadSilent, OnlyTheNoAnswerMessage) {
    DeviceConfig config;
    config.faults.silentFrom = 1;
    create(config, AT89C2051);
    box("cbAuto")->setChecked(GetParam().automatic);
    flashView().Marks[3] = 0;
    state.FlashFileName = "keep.hex";

    chip().tbReadChipClick(*form);

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, GetParam().caption);
    EXPECT_EQ(prompts.messages[0].text, NoAnswerText);
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(flashView().Marks[3], 0);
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
    int failAddress;
    const char* caption;
    const char* text;
};

class BrokenRead : public ChipFixture, public testing::WithParamInterface<BrokenReadCase> {};

TEST_P(BrokenRead, KeepsEarlierBlocksAndEndsTheRun) {
    const BrokenReadCase& c = GetParam();
    DeviceConfig config;
    config.chip = c.chip;
    config.flash = pattern(1024);
    config.eeprom = pattern(128, 50);
    config.faults = c.faults;
    create(config, c.chip);
    chooseTab(c.eepromTab ? 1 : 0);
    THexDump& view = c.eepromTab ? eepromView() : flashView();
    std::fill(view.Buffer.begin(), view.Buffer.end(), uint8_t{0xEE});
    state.FlashFileName = "keep.hex";
    flashView().Marks[7] = 0;

    chip().tbReadChipClick(*form);

    EXPECT_EQ(state.FailAddress, c.failAddress);
    EXPECT_EQ(sent().back(), 0x05);
    const std::vector<uint8_t>& source = c.eepromTab ? config.eeprom : config.flash;
    EXPECT_TRUE(std::equal(source.begin(), source.begin() + c.failAddress, view.Buffer.begin()));
    EXPECT_TRUE(std::all_of(view.Buffer.begin() + c.failAddress, view.Buffer.begin() + 1024,
                            [](uint8_t b) { return b == 0xEE; }));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, c.caption);
    EXPECT_EQ(prompts.messages[0].text, c.text);
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Warning);
    // A failed Flash read leaves the Flash side alone; a failed EEPROM read still resets it.
    EXPECT_EQ(state.FlashFileName, c.eepromTab ? "" : "keep.hex");
    EXPECT_EQ(flashView().Marks[7], c.eepromTab ? 1 : 0);
    EXPECT_FALSE(chip().readForm().isVisible());
}

DeviceFaults badBlock(int block, uint8_t header) {
    DeviceFaults f;
    f.badBlock = DeviceFaults::BadBlock{block, header};
    return f;
}
DeviceFaults shortBlock(int block, std::size_t length) {
    DeviceFaults f;
    f.shortBlock = DeviceFaults::ShortBlock{block, length};
    return f;
}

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

TEST_F(ReadCommand, RefusedChipTypeIsAReadError) {
    DeviceConfig config;
    config.faults.wrongEcho = DeviceFaults::WrongEcho{0x0A, 0x0A};
    create(config, AT89C2051);

    chip().tbReadChipClick(*form);

    EXPECT_EQ(shown(),
              (std::vector<std::string>{"Чтение AT89C2051 | Ошибка при чтении микросхемы!"}));
    const std::vector<uint8_t> bytes = sent();
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0x02), 0);
}

TEST_F(ReadCommand, EepromOfAnAt89cChipIsNotReadAtAll) {
    DeviceConfig config;
    config.chip = AT89C51;
    create(config, AT89C51);
    chooseTab(1);
    eepromView().Buffer[0] = 0x42;
    flashView().Marks[9] = 0;
    state.FlashFileName = "keep.hex";
    const QString title = form->windowTitle();

    // The tool buttons are off on this tab; the menu item still runs the read.
    form->findChild<QAction*>("N8")->trigger();

    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(shown(),
              (std::vector<std::string>{
                  "Чтение EEPROM | У микросхемы AT89C51 нет памяти EEPROM: читать нечего."}));
    EXPECT_EQ(eepromView().Buffer[0], 0x42);
    EXPECT_EQ(flashView().Marks[9], 0);
    EXPECT_EQ(state.FlashFileName, "keep.hex");
    EXPECT_EQ(form->windowTitle(), title);
    EXPECT_FALSE(chip().readForm().isVisible());
}

TEST_F(ReadCommand, IdentificationThatPicksAnAt89cOnTheEepromTabStopsBeforeTheRead) {
    DeviceConfig config;
    config.chip = AT89C2051;
    create(config, AT90S2313);
    chooseTab(1);
    box("cbAuto")->setChecked(true);
    eepromView().Buffer[0] = 0x42;

    chip().tbCompareClick(*form);

    EXPECT_EQ(sent(), (std::vector<uint8_t>{0x09, 0x01}));
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(eepromView().Buffer[0], 0x42);
    EXPECT_EQ(eepromView().Marks[0], 1);
}

// Compare: the user's data stays on screen, the bytes where the chip differs in red.
class CompareCommand : public ChipFixture {
protected:
    void SetUp() override {
        DeviceConfig config;
        config.chip = AT89C2051;
        config.flash = pattern(2048);
        create(config, AT89C2051);
        user = config.flash;
        user[5] = 0x55;
        std::copy(user.begin(), user.end(), flashView().Buffer.begin());
    }
    std::vector<int> redBytes() {
        std::vector<int> red;
        for (int i = 0; i < 32768; ++i)
            if (flashView().Marks[static_cast<size_t>(i)] == 0)
                red.push_back(i);
        return red;
    }
    std::vector<uint8_t> user;
};

TEST_F(CompareCommand, OneDifferenceGivesOneRedByteWithTheUsersValue) {
    chip().tbCompareClick(*form);

    EXPECT_EQ(redBytes(), std::vector<int>{5});
    EXPECT_EQ(flashView().Buffer[5], 0x55);
    EXPECT_TRUE(std::equal(user.begin(), user.end(), flashView().Buffer.begin()));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(CompareCommand, ASecondCompareAfterReprogrammingClearsTheRed) {
    chip().tbCompareClick(*form);
    ASSERT_EQ(redBytes().size(), 1u);

    state.EraseBeforeWrite = true;
    chip().tbChipWriteClick(*form);
    ASSERT_EQ(device->flash()[5], 0x55);
    chip().tbCompareClick(*form);

    EXPECT_TRUE(redBytes().empty());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(CompareCommand, NoAtTheQuestionLeavesBufferAndMarks) {
    device->faults().wrongEcho = DeviceFaults::WrongEcho{0x01, 0x00};
    box("cbAuto")->setChecked(true);
    flashView().Marks[40] = 0;
    const auto buffer = flashView().Buffer;
    const auto marks = flashView().Marks;

    chip().tbCompareClick(*form);

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, OpsTexts::CannotReadId);
    EXPECT_EQ(flashView().Buffer, buffer);
    EXPECT_EQ(flashView().Marks, marks);
}

TEST_F(CompareCommand, EepromTabComparesTheEepromOnly) {
    device->eeprom() = pattern(128, 9);
    chooseChip(AT90S2313);
    chooseTab(1);
    std::vector<uint8_t> mine = pattern(128, 9);
    mine[127] = 0x00;
    std::copy(mine.begin(), mine.end(), eepromView().Buffer.begin());

    chip().tbCompareClick(*form);

    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(eepromView().Marks[static_cast<size_t>(i)], i == 127 ? 0 : 1) << i;
    EXPECT_TRUE(std::equal(mine.begin(), mine.end(), eepromView().Buffer.begin()));
}

TEST_F(ReadCommand, EepromCompareAfterIdentificationFindsALargerEeprom) {
    DeviceConfig config;
    config.chip = AT90S2313;
    config.eeprom = pattern(128, 3);
    create(config, AT90S1200); // 64 bytes of EEPROM shown until the identification
    chooseTab(1);
    box("cbAuto")->setChecked(true);
    std::vector<uint8_t> mine = config.eeprom;
    mine[100] = 0x00;
    std::copy(mine.begin(), mine.end(), eepromView().Buffer.begin());

    chip().tbCompareClick(*form);

    ASSERT_EQ(eepromView().MaxAdres(), 128);
    EXPECT_TRUE(std::equal(mine.begin(), mine.end(), eepromView().Buffer.begin()));
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(eepromView().Marks[static_cast<size_t>(i)], i == 100 ? 0 : 1) << i;
}

// Identify
class IdentifyCommand : public ChipFixture {};

TEST_F(IdentifyCommand, At90sSelectedReadsLockAndFuseBitsBeforeTheReport) {
    DeviceConfig config;
    config.chip = AT90S2313;
    config.lockFuse = 0xA0;
    create(config, AT90S1200);
    std::vector<uint8_t> atReport;
    services.onModal = [&] { atReport = sent(); };

    chip().N16Click(*form);

    EXPECT_EQ(services.log, std::vector<std::string>{"modal IdForm"});
    ASSERT_FALSE(atReport.empty());
    EXPECT_NE(std::find(atReport.begin(), atReport.end(), 0x0E), atReport.end());
    EXPECT_TRUE(box("cbRCEN")->isChecked());
    EXPECT_EQ(state.CurrentChip, AT90S2313);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(IdentifyCommand, At89cSelectedGoesStraightToTheReport) {
    DeviceConfig config;
    config.chip = AT90S2313;
    create(config, AT89C51);

    chip().N16Click(*form);

    EXPECT_EQ(sent(), (std::vector<uint8_t>{0x09, 0x01}));
    EXPECT_EQ(services.log, std::vector<std::string>{"modal IdForm"});
    EXPECT_EQ(chipList()->currentIndex(), AT90S2313);
    EXPECT_EQ(state.CurrentChip, AT90S2313);
}

TEST_F(IdentifyCommand, Failures) {
    DeviceConfig config;
    config.faults.silentFrom = 1;
    create(config, AT89C51);
    chip().N16Click(*form);
    device->faults().silentFrom.reset();
    device->faults().wrongEcho = DeviceFaults::WrongEcho{0x01, 0x00};
    chip().N16Click(*form);

    EXPECT_EQ(shown(), (std::vector<std::string>{
                           std::string(LinkTexts::CaptionReadSignature) + " | " + NoAnswerText,
                           "Чтение сигнатурных байт | Ошибка при чтении сигнатурных байт!"}));
    EXPECT_TRUE(services.log.empty());
}

} // namespace
