// The window's production aids on the simulated programmer: the CRC in the status bar, the
// blank check, serial numbers and the programming log.

#include "BlankCheckCommand.h"
#include "OpsTexts.h"
#include "SimWindowFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Expected CRCs computed with Python: '%08X' % zlib.crc32(bytes(image[:size])).
constexpr const char* Erased2048 = "CRC32: 3F55D17F";
constexpr const char* Small2048 = "CRC32: 5CF3D1E2";   // 02 00 30, then FF up to 2 KB
constexpr const char* Small4096 = "CRC32: 229EA692";   // the same over 4 KB
constexpr const char* SmallEdited = "CRC32: CEC1F790"; // and A5 at 0022h
constexpr const char* Erased128 = "CRC32: 652D544C";

// ":0301000012345660": the bytes 12 34 56 at 0100h.
constexpr const char* HexAt100 = ":0301000012345660\r\n:00000001FF\r\n";

class ProductionWindow : public SimWindowFixture {
protected:
    std::string crc() { return find<QLabel>("CrcPanel")->text().toStdString(); }

    // Shows the window and gives the Flash view the focus, as a user's click does.
    void showWindow() {
        form->show();
        form->activateWindow();
        QApplication::processEvents();
    }
    // Types `text` into the byte at `address` of the shown Flash view and presses Enter.
    void typeByte(int address, const char* text) {
        THexDump& view = flashView();
        const HexLayout& layout = view.layout();
        const CellSpan cell = layout.lineCells().hex[static_cast<size_t>(address % 16)];
        const int row = address / 16 - layout.topLine;
        QTest::mouseClick(
            &view, Qt::LeftButton, {},
            QPoint((cell.left + cell.right) / 2, layout.rowTop(row) + layout.charHeight / 2));
        QTest::keyClick(&view, Qt::Key_Return);
        ASSERT_TRUE(view.editBox()->isVisible());
        QTest::keyClicks(view.editBox(), QString::fromLatin1(text));
        QTest::keyClick(view.editBox(), Qt::Key_Return);
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const MessageRequest& m : prompts.messages)
            out.push_back(m.caption + " | " + m.text);
        return out;
    }
};

TEST_F(ProductionWindow, CrcFollowsLoadEditChipAndTab) {
    create(DeviceConfig{}, AT89C2051);
    EXPECT_EQ(crc(), Erased2048);

    openFlashHex("small.hex", SmallHex);
    EXPECT_EQ(crc(), Small2048);

    showWindow();
    typeByte(0x22, "a5");
    EXPECT_EQ(flashView().Buffer[0x22], 0xA5);
    EXPECT_EQ(crc(), SmallEdited);

    // The chip's size counts, not the file's: AT89C4051 has 4 KB.
    flashView().Buffer[0x22] = 0xFF;
    chooseChip(AT89C4051);
    EXPECT_EQ(crc(), Small4096);

    // The EEPROM tab shows its own memory; a chip without one has no CRC to show.
    chooseTab(1);
    EXPECT_EQ(crc(), "CRC32: —");
    chooseChip(AT90S2313);
    EXPECT_EQ(crc(), Erased128);
    chooseTab(0);
    EXPECT_EQ(crc(), Small2048);
}

TEST_F(ProductionWindow, CrcAfterAReadIsTheChips) {
    DeviceConfig config;
    config.flash = {0x02, 0x00, 0x30};
    create(config, AT89C2051);
    ASSERT_EQ(crc(), Erased2048);

    find<QToolButton>("tbReadChip")->click();

    ASSERT_TRUE(prompts.messages.empty()) << texts()[0];
    EXPECT_EQ(crc(), Small2048);
}

TEST_F(ProductionWindow, BlankCheckAfterAnEraseTellsBlank) {
    DeviceConfig config;
    config.flash = {0x12, 0x34};
    create(config, AT89C2051);
    prompts.messageAnswers = {MessageAnswer::Yes}; // the erase question
    find<QAction>("mnErase")->trigger();
    prompts.messages.clear();
    openFlashHex("small.hex", SmallHex); // the user's image, which the check leaves alone
    line().clear();

    find<QToolButton>("tbBlankCheck")->click();

    EXPECT_EQ(texts(), std::vector<std::string>{std::string(OpsTexts::BlankCheckCaption) + " | " +
                                                OpsTexts::BlankText(mkFlash, 2048)});
    EXPECT_EQ(line().text().substr(0, 20), "W 0A, R1 8A, W 01, R");
    EXPECT_EQ(flashView().Buffer[0], 0x02);
    EXPECT_EQ(crc(), Small2048);
    EXPECT_NE(title().find("small.hex"), std::string::npos); // still the file
}

TEST_F(ProductionWindow, BlankCheckAfterAWriteNamesTheFirstAddressAndTheCount) {
    create(DeviceConfig{}, AT89C2051);
    openFlashHex("at100.hex", HexAt100);
    find<QToolButton>("tbChipWrite")->click();
    ASSERT_EQ(device->flash()[0x100], 0x12);
    prompts.messages.clear();
    std::fill_n(flashView().Buffer.begin(), 2048, uint8_t{0xFF}); // the user moved on

    find<QAction>("mnBlankCheck")->trigger();

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, OpsTexts::BlankCheckCaption);
    EXPECT_EQ(prompts.messages[0].text, OpsTexts::NotBlankText(mkFlash, 3, 0x100));
    EXPECT_NE(prompts.messages[0].text.find("0100h"), std::string::npos);
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(flashView().Buffer[0x100], 0xFF);
}

TEST_F(ProductionWindow, BlankCheckButtonIsOffWhereTheReadIs) {
    create(DeviceConfig{}, AT89C2051);
    EXPECT_TRUE(find<QToolButton>("tbBlankCheck")->isEnabled());
    chooseTab(1); // no EEPROM on an AT89C2051
    EXPECT_FALSE(find<QToolButton>("tbBlankCheck")->isEnabled());
    EXPECT_EQ(find<QToolButton>("tbBlankCheck")->isEnabled(),
              find<QToolButton>("tbReadChip")->isEnabled());
    chooseTab(0);
    EXPECT_TRUE(find<QToolButton>("tbBlankCheck")->isEnabled());
}

} // namespace
