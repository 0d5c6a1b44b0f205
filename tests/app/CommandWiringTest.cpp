// The main window as the commands' host: each button and menu item reaches its command, and
// the boxes, lists and tabs reach the settings the commands read.

#include "SimWindowFixture.h"
#include "ops/LockFuseBits.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

namespace {

class Wiring : public SimWindowFixture {};

// What each control runs, seen on the line (or at the prompts when nothing goes out).
struct HandlerCase {
    const char* name;
    const char* control; // a tool button, menu action or push button
    bool eepromChip;     // AT90S2313 selected, else AT89C2051
    // Only a beginning, compared as a prefix. W is what the window sent and R what came back; in
    // this table a reply starts with the sent byte plus 80h, so 0A is answered by 8A.
    const char* line;    // the line record's start
};

class HandlerReachesItsCommand : public Wiring, public testing::WithParamInterface<HandlerCase> {};

TEST_P(HandlerReachesItsCommand, AsTheLineShows) {
    const HandlerCase& c = GetParam();
    DeviceConfig config;
    // The same chip goes into the simulated socket and into the window's list, so identification
    // cannot disagree with the selection.
    config.chip = c.eepromChip ? AT90S2313 : AT89C2051;
    create(config, config.chip);
    prompts.messageAnswers = {MessageAnswer::Yes}; // the erase question

    const QString name = QString::fromUtf8(c.control);
    // QAbstractButton covers both tool buttons and push buttons. A menu item is a QAction, not a
    // button, so the lookup gives null and the item is triggered instead.
    if (auto* button = form->findChild<QAbstractButton*>(name))
        button->click();
    else
        find<QAction>(c.control)->trigger();

    // The record is cut to the expected length, because the rest of the transfer is not this
    // test's concern. A record shorter than expected stays whole and fails the comparison; the
    // full one is printed then.
    EXPECT_EQ(line().text().substr(0, std::string(c.line).size()), c.line) << line().text();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Controls, HandlerReachesItsCommand,
    testing::Values(
        HandlerCase{"ReadButton", "tbReadChip", false, "W 0A, R1 8A, W 01, R1 81, W 02, R1 82"},
        HandlerCase{"ReadMenu", "N8", false, "W 0A, R1 8A, W 01, R1 81, W 02, R1 82"},
        HandlerCase{"ProgramButton", "tbChipWrite", false, "W 0A, R1 8A, W 01, R1 81, W 07"},
        HandlerCase{"ProgramMenu", "N7", false, "W 0A, R1 8A, W 01, R1 81, W 07"},
        HandlerCase{"CompareButton", "tbCompare", false, "W 0A, R1 8A, W 01, R1 81, W 02"},
        HandlerCase{"CompareMenu", "mnCompare", false, "W 0A, R1 8A, W 01, R1 81, W 02"},
        HandlerCase{"IdentifyButton", "tbCheck", false, "W 09, R2 89 01, W 01, R4 81 1E 21 00"},
        HandlerCase{"IdentifyMenu", "N16", false, "W 09, R2 89 01, W 01, R4 81 1E 21 00"},
        HandlerCase{"EraseMenu", "mnErase", false, "W 09, R2 89 01, W 01, R4 81 1E 21 00, W 0A"},
        HandlerCase{"ProgramBits", "btLockBits", false, "W 0A, R1 8A, W 01, R1 81"},
        HandlerCase{"ReadBits", "btReadFuseAndLock", true, "W 0E, R2 8E FF"}),
    CaseName<HandlerCase>);
// clang-format on

TEST_F(Wiring, ControlsReachTheSettingsTheCommandsRead) {
    create(DeviceConfig{}, AT89C51);
    EXPECT_EQ(form->shownMemory(), mkFlash);
    chooseTab(1);
    EXPECT_EQ(form->shownMemory(), mkEeprom);
    chooseTab(0);

    EXPECT_FALSE(form->autoIdentify());
    box("cbAuto")->setChecked(true);
    EXPECT_TRUE(form->autoIdentify());
    box("cbAuto")->setChecked(false);

    chooseChip(AT89C4051);
    EXPECT_EQ(form->selectedChip(), AT89C4051);
    EXPECT_EQ(state.CurrentChip, AT89C4051);
    EXPECT_EQ(form->image(mkFlash).sizeLimit(), 4096);

    // Both memories only when ticked and the chip has EEPROM (the box is off otherwise).
    box("cbEEPROM")->setChecked(true);
    // The box is ticked, yet AT89C4051 has no EEPROM. The tick outlives the change of chip, so
    // selecting AT90S2313 is enough to turn the answer to true.
    EXPECT_FALSE(form->programBoth());
    chooseChip(AT90S2313);
    EXPECT_TRUE(form->programBoth());
    EXPECT_EQ(form->image(mkEeprom).sizeLimit(), 128);
    EXPECT_EQ(&form->image(mkEeprom), &form->EepromView()->image()); // the view shows the image

    box("cbLock1")->setChecked(true);
    box("cbLock3")->setChecked(true);
    box("cbRCEN")->setChecked(true);
    // The order is lock 1, lock 2, lock 3, SPIEN, RCEN. Locks 1 and 3 make the mask 1 + 4 = 5;
    // with RCEN ticked and SPIEN not, bit 0 is the only clear bit of the fuse byte, FE.
    EXPECT_EQ(form->lockFuseBits(), (LockFuseBits{true, false, true, false, true}));
    EXPECT_EQ(state.LockMask, 5);
    EXPECT_EQ(state.FuseByte, 0xFE);
}

TEST_F(Wiring, SettingTheBitsShowsThemWithoutRunningTheBoxesHandlers) {
    create(DeviceConfig{}, AT90S2313);
    // 42h is a marker that these boxes cannot produce: locks 1 and 2 ticked would give a mask of
    // 3, so a handler that ran would overwrite it.
    state.LockMask = 0x42; // no box handler may recompute these
    state.FuseByte = 0x42;
    form->setLockFuseBits({true, true, false, true, false});
    EXPECT_TRUE(box("cbLock1")->isChecked());
    EXPECT_TRUE(box("cbLock2")->isChecked());
    EXPECT_FALSE(box("cbLock3")->isChecked());
    EXPECT_TRUE(box("cbSPIEN")->isChecked());
    EXPECT_FALSE(box("cbRCEN")->isChecked());
    EXPECT_EQ(state.LockMask, 0x42);
    EXPECT_EQ(state.FuseByte, 0x42);
}

TEST_F(Wiring, IdentificationSelectsInTheListsAndShowsTheReport) {
    create(DeviceConfig{}, AT89C51);
    // 1E 91 01 is the signature of AT90S2313, while the window starts on AT89C51, so the selection
    // has to move for the checks below to hold.
    form->chipIdentified({1, 0x1E, 0x91, 0x01}, true);
    EXPECT_EQ(chipList()->currentIndex(), AT90S2313);
    EXPECT_EQ(state.CurrentChip, AT90S2313);
    EXPECT_EQ(eepromView().MaxAdres(), 128);
    EXPECT_EQ(services.log, std::vector<std::string>{"modal IdForm"});
}

TEST_F(Wiring, CaptionNamesTheFile) {
    create();
    const std::string plain = title();
    form->setCaptionFile("/w/a.hex");
    EXPECT_EQ(title(), "Программатор AT89C51/52/55 - /w/a.hex");
    // An empty name takes the file part off again, separator included.
    form->setCaptionFile({});
    EXPECT_EQ(title(), "Программатор AT89C51/52/55");
    EXPECT_EQ(title(), plain);
}

TEST_F(Wiring, FlashOpenFromTheButtonShowsTheFileInTheCaption) {
    create();
    const std::string path = openFlashHex("prog.hex", SmallHex);
    EXPECT_EQ(title(), "Программатор AT89C51/52/55 - " + path);
    EXPECT_EQ(flashBytes()[0], 0x02);
}

TEST_F(Wiring, FailedOpenLeavesTheScreenAsItWas) {
    create();
    form->show();
    // Neighbouring bytes differ (03, 0A, 11, ...), so a lost or shifted byte would change the
    // picture taken below.
    for (std::size_t i = 0; i < flashBytes().size(); ++i)
        flashBytes()[i] = static_cast<uint8_t>(i * 7 + 3);
    // The bytes were written straight into the image, so the view is asked to repaint before the
    // first picture is taken.
    flashView().update();
    QApplication::processEvents();
    const QImage before = flashView().grab().toImage();
    const std::string titleBefore = title();

    // The first record is good and would put 02 00 30 at address 0. The second adds up to 06 and
    // needs the checksum FA, not FB, so the error comes after data has already been read.
    answerOpen(dir.write("bad.hex", ":03000000020030CB\r\n:020000040000FB\r\n"), 2);
    open();
    QApplication::processEvents();

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].detail, "строка 2: неверная контрольная сумма");
    EXPECT_EQ(flashView().grab().toImage(), before);
    EXPECT_EQ(title(), titleBefore);
}

// Files dragged onto the window from a file manager.
struct DropCase {
    const char* name;
    int tab;
    const char* file;
    // Written as a C string, so a binary case cannot hold a zero byte.
    const char* text;
    bool taken;
    std::vector<uint8_t> head; // of the shown image afterwards
};

class Drops : public Wiring, public testing::WithParamInterface<DropCase> {
protected:
    // Sends the drag's entry and, when the window takes it, the drop; true when both were
    // accepted.
    bool drag(const std::vector<std::string>& paths) {
        // The events keep a pointer to this object, so it has to outlive both of them.
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& path : paths)
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
        data.setUrls(urls);
        const QPoint at = form->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Starts as not accepted, so that a true isAccepted() after sendEvent can only come from
        // the handling of the event. The drop below is prepared the same way.
        enter.ignore();
        QApplication::sendEvent(form.get(), &enter);
        // As in a real drag, a refused entry is never followed by a drop.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        drop.ignore();
        QApplication::sendEvent(form.get(), &drop);
        return drop.isAccepted();
    }
};

TEST_P(Drops, OpenAsTheOpenCommandWould) {
    const DropCase& c = GetParam();
    create(DeviceConfig{}, AT90S2313);
    chooseTab(c.tab);
    const std::span<uint8_t> bytes = c.tab == 1 ? eepromBytes() : flashBytes();
    // A5 marks bytes that no one touched. FF would not do, because opening a file leaves FF past
    // its end, as the BinOnFlash case shows in its third byte.
    std::fill(bytes.begin(), bytes.end(), uint8_t{0xA5});
    const std::string path = dir.write(c.file, c.text);

    EXPECT_EQ(drag({path}), c.taken);

    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 3), c.head);
    EXPECT_TRUE(prompts.openRequests.empty()); // no dialog
    EXPECT_TRUE(prompts.messages.empty());
    // Only a file opened into the FLASH reaches the caption and the recent files. One taken on the
    // EEPROM tab must leave both alone, so the two checks below compare truth values and cover
    // either outcome.
    const bool flashFile = c.taken && c.tab == 0;
    EXPECT_EQ(title() == "Программатор AT89C51/52/55 - " + path, flashFile);
    EXPECT_EQ(state.RecentFiles == std::vector<std::string>{path}, flashFile);
}

// The S-record cases carry the same three bytes as the hex ones: 06 counts two address bytes,
// three data bytes and the checksum, and 06 + 02 + 30 = 38h, whose complement is C7.
INSTANTIATE_TEST_SUITE_P(
    Files, Drops,
    testing::Values(
        DropCase{"HexOnFlash", 0, "drop.hex", SmallHex, true, {0x02, 0x00, 0x30}},
        DropCase{"UpperCaseName", 0, "DROP.HEX", SmallHex, true, {0x02, 0x00, 0x30}},
        DropCase{"BinOnFlash", 0, "drop.bin", "\x01\x02", true, {0x01, 0x02, 0xFF}},
        DropCase{"EepOnEeprom", 1, "drop.eep", "0000:12\r\n0001:34\r\n", true, {0x12, 0x34, 0xFF}},
        DropCase{"HexOnEeprom", 1, "drop.hex", SmallHex, true, {0x02, 0x00, 0x30}},
        DropCase{"IhxOnFlash", 0, "drop.ihx", SmallHex, true, {0x02, 0x00, 0x30}},
        DropCase{"S19OnFlash", 0, "drop.s19", "S1060000020030C7\r\n", true, {0x02, 0x00, 0x30}},
        DropCase{"SrecOnEeprom", 1, "drop.SREC", "S1060000020030C7\r\n", true, {0x02, 0x00, 0x30}},
        DropCase{"EepOnFlashIsNotTaken", 0, "drop.eep", "0000:12\r\n", false, {0xA5, 0xA5, 0xA5}},
        DropCase{"OtherExtensionIsNotTaken", 0, "notes.txt", SmallHex, false, {0xA5, 0xA5, 0xA5}}),
    CaseName<DropCase>);

TEST_F(Drops, SeveralFilesAtOnceAreNotTaken) {
    create();
    EXPECT_FALSE(drag({dir.write("a.hex", SmallHex), dir.write("b.hex", SmallHex)}));
    // SmallHex begins with 02, so FF here means that neither file was loaded.
    EXPECT_EQ(flashBytes()[0], 0xFF);
}

TEST_F(Drops, BadFileIsReportedAsOpenReportsIt) {
    create();
    // A record type the reader does not take.
    EXPECT_TRUE(drag({dir.write("bad.hex", ":03000000020030CB\r\n:02000006AABB93\r\n")}));
    // The drop itself was accepted, since the extension fits; the fault shows only on reading. The
    // second record's checksum is right (02 + 06 + AA + BB ends in 6D, and 6D + 93 = 100h), which
    // leaves type 06 as the sole reason.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].detail, "строка 2: неизвестный тип записи");
    // The good first record would have put 02 here, so a failed file leaves none of its data
    // behind.
    EXPECT_EQ(flashBytes()[0], 0xFF);
}

// After an erase the voltage list shows the voltage in force, and the chip list is untouched.
TEST_F(Wiring, EraseShowsTheChipsVoltage) {
    DeviceConfig socket;
    socket.chip = AT89C2051; // 12 V only, variant byte 00
    // The list deliberately names another chip than the socket holds, so that the last two checks
    // can tell whether erasing moved the selection.
    create(socket, AT89C51);
    QComboBox* upp = find<QComboBox>("cbUPP");
    upp->setCurrentIndex(0);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it to run the handler.
    emit upp->activated(0);
    ASSERT_EQ(state.ProgVoltage, 5);
    prompts.messageAnswers = {MessageAnswer::Yes};

    find<QAction>("mnErase")->trigger();

    EXPECT_EQ(device->lastVoltage(), 5); // the erase at its variant byte's voltage
    EXPECT_EQ(state.ProgVoltage, 12);
    EXPECT_EQ(upp->currentText(), QStringLiteral("12"));
    EXPECT_EQ(chipList()->currentIndex(), AT89C51);
    EXPECT_EQ(state.CurrentChip, AT89C51);
}

TEST_F(Wiring, ReadingShowsTheProgressWindowOfItsKind) {
    create(DeviceConfig{}, AT89C2051);
    // Both sides are compared as TransferProgress pointers: the address of the base part may
    // differ from that of the whole window.
    EXPECT_EQ(&form->progress(Transfer::Read), static_cast<TransferProgress*>(&form->readForm()));
    EXPECT_EQ(&form->progress(Transfer::Program),
              static_cast<TransferProgress*>(&form->writeForm()));
}

} // namespace

namespace {

TEST_F(Wiring, CompareBoxVerifiesProgrammingAndIsKept) {
    DeviceConfig config;
    config.chip = AT89C2051;
    // The cell at address 1 is the bad one, so of the programmed bytes 12 34 56 the 34 fails
    // verification.
    config.faults.badCell = DeviceFaults::BadCell{false, 1, std::nullopt};
    create(config, AT89C2051);
    QCheckBox* compare = box("CompareBox");
    // The window is not shown here, so isVisible() would be false; isVisibleTo tells whether the
    // box would appear along with the window.
    EXPECT_TRUE(compare->isVisibleTo(form.get()));
    EXPECT_TRUE(compare->isChecked());
    // A widget's geometry is relative to its parent, so this keeps the box from being cut off at
    // the group's lower edge.
    EXPECT_LE(compare->geometry().bottom(), find<QWidget>("GroupBox1")->height());
    openFlashHex("fw.hex", ":0300000012345661\r\n:00000001FF\r\n");
    // Drops whatever opening the file may have reported, so the count below belongs to programming
    // alone.
    prompts.messages.clear();

    find<QToolButton>("tbChipWrite")->click();

    ASSERT_EQ(prompts.messages.size(), 1u) << line().text();
    EXPECT_EQ(prompts.messages[0].caption, "Проверка FLASH");
    // The byte that failed has no mark, while its neighbour at address 0, which was programmed
    // correctly, has one.
    EXPECT_EQ(form->image(mkFlash).marks()[1], 0);
    EXPECT_NE(form->image(mkFlash).marks()[0], 0);

    compare->setChecked(false);
    EXPECT_FALSE(state.VerifyAfterWrite);
}

// Programming from the EEPROM tab with an AT89C in the socket (the menu item stays on there)
// runs the chip's empty EEPROM run; with "Запись с проверкой" ticked nothing is read back and
// no verification failure is shown for a memory the chip does not have.
TEST_F(Wiring, EepromTabOfAChipWithoutEepromShowsNoVerificationFailure) {
    DeviceConfig config;
    config.chip = AT89C2051;
    create(config, AT89C2051);
    ASSERT_TRUE(box("CompareBox")->isChecked());
    chooseTab(1);
    const std::string statusBefore = find<QLabel>("StatusPanel")->text().toStdString();

    find<QAction>("N7")->trigger();

    // GoogleTest evaluates what follows << only when the check fails, and then there is a message
    // 0 to print.
    EXPECT_TRUE(prompts.messages.empty())
        << prompts.messages[0].caption << " | " << prompts.messages[0].text;
    // The whole record is compared, not its start: it has neither the 07 that follows the opening
    // exchange when FLASH is programmed nor the 02 that follows it when FLASH is read.
    EXPECT_EQ(line().text(), "W 0A, R1 8A, W 01, R1 81, W 0C, R1 8C, R1 03, W 05");
    EXPECT_EQ(find<QLabel>("StatusPanel")->text().toStdString(), statusBefore);
}

} // namespace
