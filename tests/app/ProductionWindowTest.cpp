// The window's production aids on the simulated programmer: the CRC in the status bar, the
// blank check, serial numbers and the programming log.

#include "../cli/CliFixture.h"
#include "SimWindowFixture.h"
#include "app/AppTexts.h"
#include "app/TfmOption.h"
#include "ops/BlankCheckCommand.h"
#include "ops/OpsTexts.h"
#include "ops/ProductionLog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <sstream>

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
        ASSERT_TRUE(view.editing());
        QTest::keyClicks(view.editBox(), QString::fromLatin1(text));
        QTest::keyClick(view.editBox(), Qt::Key_Return);
    }
    // The options window as the user fills it: the serial number on at `place`'s fields, and
    // the log file (empty for none).
    struct SerialChoice {
        int memory = 0; // 0 Flash, 1 EEPROM
        const char* address = "0x20";
        int length = 2;
        int format = 1; // le, be, bcd, ascii
        const char* next = "4660";
        const char* step = "3";
        std::string log;
    };
    void chooseSerial(const SerialChoice& choice) {
        services.onModal = [&] {
            auto* options = form->findChild<TfmOption*>("fmOption");
            ASSERT_NE(options, nullptr);
            options->show();
            options->findChild<QCheckBox*>("cbSerial")->setChecked(true);
            options->findChild<QComboBox*>("cbSerialMemory")->setCurrentIndex(choice.memory);
            options->findChild<QLineEdit*>("edSerialAddress")->setText(choice.address);
            options->findChild<QSpinBox*>("seSerialLength")->setValue(choice.length);
            options->findChild<QComboBox*>("cbSerialFormat")->setCurrentIndex(choice.format);
            options->findChild<QLineEdit*>("edSerialNext")->setText(choice.next);
            options->findChild<QLineEdit*>("edSerialStep")->setText(choice.step);
            options->findChild<QLineEdit*>("edLogFile")
                ->setText(QString::fromStdString(choice.log));
            options->findChild<QPushButton*>("btOk")->click();
        };
        find<QAction>("mnOption")->trigger();
        services.onModal = nullptr;
        ASSERT_TRUE(form->production().SerialOn);
    }
    void program() { find<QToolButton>("tbChipWrite")->click(); }

    // The log's lines, each split at its commas (no field here holds one).
    std::vector<std::vector<std::string>> logRows(const std::string& path) {
        std::vector<std::vector<std::string>> rows;
        std::istringstream lines(TempDir::read(path));
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> fields;
            std::istringstream parts(line);
            for (std::string field; std::getline(parts, field, ',');)
                fields.push_back(field);
            rows.push_back(fields);
        }
        return rows;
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
    EXPECT_EQ(flashBytes()[0x22], 0xA5);
    EXPECT_EQ(crc(), SmallEdited);

    // The chip's size counts, not the file's: AT89C4051 has 4 KB.
    flashBytes()[0x22] = 0xFF;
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
    EXPECT_EQ(flashBytes()[0], 0x02);
    EXPECT_EQ(crc(), Small2048);
    EXPECT_NE(title().find("small.hex"), std::string::npos); // still the file
}

TEST_F(ProductionWindow, BlankCheckAfterAWriteNamesTheFirstAddressAndTheCount) {
    create(DeviceConfig{}, AT89C2051);
    openFlashHex("at100.hex", HexAt100);
    find<QToolButton>("tbChipWrite")->click();
    ASSERT_EQ(device->flash()[0x100], 0x12);
    prompts.messages.clear();
    std::fill_n(flashBytes().begin(), 2048, uint8_t{0xFF}); // the user moved on

    find<QAction>("mnBlankCheck")->trigger();

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, OpsTexts::BlankCheckCaption);
    EXPECT_EQ(prompts.messages[0].text, OpsTexts::NotBlankText(mkFlash, 3, 0x100));
    EXPECT_NE(prompts.messages[0].text.find("0100h"), std::string::npos);
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(flashBytes()[0x100], 0xFF);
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

enum Column { Time, Port, Chip, Signature, Operation, File, Crc, Serial, Result, Exit, Seconds };

TEST_F(ProductionWindow, SerialNumbersOverTwoRunsAndALogRowEach) {
    create(DeviceConfig{}, AT89C2051);
    state.EraseBeforeWrite = true; // the second run programs over the first
    const std::string log = dir.file("журнал.csv");
    chooseSerial({.log = log});
    const std::string file = openFlashHex("fw.hex", SmallHex);
    services.log.clear();

    program();
    EXPECT_TRUE(prompts.messages.empty()) << texts()[0];
    // 4660 = 1234h, most significant byte first, at 0020h: in the chip and in the view.
    EXPECT_EQ(device->flash()[0x20], 0x12);
    EXPECT_EQ(device->flash()[0x21], 0x34);
    EXPECT_EQ(flashBytes()[0x21], 0x34);
    EXPECT_EQ(device->flash()[0], 0x02); // the file's bytes beside it
    EXPECT_EQ(form->production().SerialNext, 4663u);
    EXPECT_EQ(services.log, std::vector<std::string>{"save"}); // the counter kept at once
    const std::string firstCrc = crc().substr(7);

    program();
    EXPECT_TRUE(prompts.messages.empty()) << texts()[0];
    EXPECT_EQ(device->flash()[0x20], 0x12);
    EXPECT_EQ(device->flash()[0x21], 0x37);
    EXPECT_EQ(form->production().SerialNext, 4666u);

    const auto rows = logRows(log);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].size(), 11u);
    EXPECT_EQ(rows[0][0], "time");
    for (size_t n = 1; n < 3; ++n) {
        ASSERT_EQ(rows[n].size(), 11u) << n;
        EXPECT_EQ(rows[n][Time].size(), 20u) << rows[n][Time]; // 2024-05-01T09:03:07Z
        EXPECT_EQ(rows[n][Port], "COM1");
        EXPECT_EQ(rows[n][Chip], "AT89C2051");
        EXPECT_EQ(rows[n][Signature], "1E 21 00");
        EXPECT_EQ(rows[n][Operation], "write");
        EXPECT_EQ(rows[n][File], file);
        EXPECT_EQ(rows[n][Result], "done");
        EXPECT_EQ(rows[n][Exit], "0");
    }
    EXPECT_EQ(rows[1][Serial], "4660");
    EXPECT_EQ(rows[2][Serial], "4663");
    // The CRC of what was programmed, serial number included: the status bar's.
    EXPECT_EQ(rows[1][Crc], firstCrc);
    EXPECT_EQ(rows[2][Crc], crc().substr(7));
    EXPECT_NE(rows[1][Crc], rows[2][Crc]);
}

TEST_F(ProductionWindow, TheSerialNumberPutIntoTheImageIsOneStepToUndo) {
    create(DeviceConfig{}, AT89C2051);
    chooseSerial({});
    openFlashHex("fw.hex", SmallHex);
    const std::string loaded = crc();
    EXPECT_FALSE(find<QAction>("mnUndo")->isEnabled());

    program();
    ASSERT_TRUE(prompts.messages.empty()) << texts()[0];
    EXPECT_EQ(flashBytes()[0x20], 0x12);
    EXPECT_EQ(flashBytes()[0x21], 0x34);
    EXPECT_NE(crc(), loaded);

    find<QAction>("mnUndo")->trigger();
    EXPECT_EQ(flashBytes()[0x20], 0xFF);
    EXPECT_EQ(flashBytes()[0x21], 0xFF);
    EXPECT_EQ(crc(), loaded);
    EXPECT_FALSE(find<QAction>("mnUndo")->isEnabled());
}

// As on the command line: a number handed to a chip is used up, and a chip that fails is
// logged "unused N"; the next chip gets the next number, never that one.
TEST_F(ProductionWindow, AChipThatFailsUsesUpItsNumber) {
    DeviceConfig config;
    config.faults.badCell = DeviceFaults::BadCell{false, 0x21, std::nullopt};
    create(config, AT89C2051);
    state.EraseBeforeWrite = true;
    const std::string log = dir.file("log.csv");
    chooseSerial({.log = log});
    services.log.clear();

    program();

    EXPECT_FALSE(prompts.messages.empty()); // the verification failure
    EXPECT_EQ(form->production().SerialNext, 4663u);
    EXPECT_EQ(services.log, std::vector<std::string>{"save"}) << "kept before the chip was run";
    device->faults().badCell.reset();
    prompts.messages.clear();
    program();
    EXPECT_TRUE(prompts.messages.empty()) << texts()[0];

    const auto rows = logRows(log);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][Serial], "unused 4660");
    EXPECT_EQ(rows[1][Result], "mismatch");
    EXPECT_EQ(rows[1][Exit], "3");
    EXPECT_EQ(rows[2][Serial], "4663");
    EXPECT_EQ(rows[2][Result], "done");
    EXPECT_EQ(device->flash()[0x21], 0x37);
}

// The same chip, image and number programmed by the window and by tarnix-cli give the same
// row, column for column, but for the port, the time and the seconds it took.
TEST_F(ProductionWindow, WindowAndCommandLineRowsAgree) {
    DeviceConfig config;
    config.flash = pattern(300, 7); // something to erase
    create(config, AT89C2051);
    state.EraseBeforeWrite = true;
    const std::string windowLog = dir.file("window.csv");
    chooseSerial({.address = "0x7F0", .format = 0, .next = "500", .step = "1", .log = windowLog});
    const std::string file = openFlashHex("fw.hex", SmallHex);
    program();
    ASSERT_TRUE(prompts.messages.empty()) << texts()[0];

    DeviceModel cliDevice(config);
    SimPortOpener cliOpener;
    cliOpener.attach("COM2", cliDevice);
    RecordingOutput output;
    const CliParse parsed =
        ParseCliArgs({"-P", "COM2", "--serial", "flash:0x7F0:2:le", "write", "flash", file});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const std::string cliLog = dir.file("cli.csv");
    ProductionLog rows(cliLog);
    ASSERT_FALSE(rows.open());
    JobSetup job(*parsed.options, "COM2", cliOpener, output);
    job.serial = 500;
    job.log = &rows;
    ASSERT_EQ(RunJob(job).report.code, ExitCode::Success) << output.allMessages();

    const auto window = logRows(windowLog);
    const auto cli = logRows(cliLog);
    ASSERT_EQ(window.size(), 2u);
    ASSERT_EQ(cli.size(), 2u);
    EXPECT_EQ(window[0], cli[0]);
    for (const Column column : {Chip, Signature, Operation, File, Crc, Serial, Result, Exit})
        EXPECT_EQ(window[1][column], cli[1][column]) << column;
    EXPECT_EQ(window[1][Port], "COM1");
    EXPECT_EQ(cli[1][Port], "COM2");
    EXPECT_EQ(window[1][Serial], "500");
    EXPECT_EQ(cliDevice.flash(), device->flash());
}

// A number that cannot be written stops the run before anything is sent.
class SerialRefused : public ProductionWindow {
protected:
    void expectRefused(const SerialChoice& choice) {
        create(DeviceConfig{}, AT90S2313); // 2 KB of Flash, 128 bytes of EEPROM
        chooseSerial(choice);
        prompts.messages.clear();

        program();

        EXPECT_TRUE(line().text().empty()) << line().text();
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].caption, AppTexts::SerialGroup.russian());
        EXPECT_EQ(form->production().SerialNext, 4660u);
        EXPECT_EQ(flashBytes()[0x7FF], 0xFF);
    }
};

TEST_F(SerialRefused, OutsideTheChipsMemory) {
    expectRefused({.address = "0x7FF", .log = {}}); // one byte of the two past the end
}

TEST_F(SerialRefused, InAMemoryThisRunDoesNotProgram) {
    expectRefused({.memory = 1, .address = "0x10", .log = {}}); // the EEPROM, from the Flash tab
}

TEST_F(ProductionWindow, ProgrammingWithoutTheAidsWritesNoRowAndNoNumber) {
    create(DeviceConfig{}, AT89C2051);
    openFlashHex("fw.hex", SmallHex);
    program();
    EXPECT_TRUE(prompts.messages.empty()) << texts()[0];
    EXPECT_EQ(device->flash()[0x20], 0xFF);
    EXPECT_EQ(form->production(), ProductionSettings{});
}

} // namespace
