// The «Правка» menu of the real window on the simulated programmer: its place and keys, and
// each command on the memory shown, with the undo history and the status bar.

#include "SimWindowFixture.h"
#include "app/AppTexts.h"
#include "view/FillDialog.h"
#include "view/FindDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <map>
#include <set>

namespace {

using Bytes = std::vector<uint8_t>;

// Decodes the UTF-8 of AppTexts so that a Russian template can take arg() and then be compared
// with a label's QString.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Keys go to the window itself, so one press covers the shortcut, the enabled state of its action
// and the command behind it.
class EditMenu : public SimWindowFixture {
protected:
    // The window shown and active with an AT89C2051 (2 KB) chosen, as a user has it.
    void start(DeviceConfig config = {}) {
        create(std::move(config), AT89C2051);
        // Order matters: windowHandle(), which press() needs, is null until the native window has
        // been created, and window shortcuts are matched only in the active window.
        form->show();
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
        flashView().setFocus();
    }
    // A key as the user presses it: to the window, through its shortcuts.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QApplication::setActiveWindow(form.get());
        QTest::keyClick(form->windowHandle(), static_cast<Qt::Key>(key), modifiers);
    }
    QAction* item(const char* name) { return find<QAction>(name); }
    QString status() { return find<QLabel>("StatusPanel")->text(); }
    // A hidden label gives the same empty string as an empty one, so comparing with QString()
    // checks that nothing is shown.
    QString panel() {
        auto* label = find<QLabel>("EditPanel");
        return label->isVisible() ? label->text() : QString();
    }
    QString crc() { return find<QLabel>("CrcPanel")->text(); }
    // Gives upper-case hex pairs with one space between them. The range is not clamped: first +
    // count must not exceed the size of flashBytes().
    std::string flashText(int first, int count) {
        std::string out;
        for (int i = first; i < first + count; ++i) {
            char pair[4];
            std::snprintf(pair, sizeof pair, "%02X", flashBytes()[static_cast<size_t>(i)]);
            out += (out.empty() ? "" : " ") + std::string(pair);
        }
        return out;
    }
    void setClipboard(const QString& value) { QGuiApplication::clipboard()->setText(value); }

    // The fill window answered as the user fills it in.
    void answerFill(const char* value, const char* first = nullptr, const char* last = nullptr) {
        // Set this before the key or trigger that opens the window, because the hook answers from
        // inside the modal call. It captures the char pointers, not the characters, so the
        // arguments must outlive that call, as string literals do. A null first or last leaves
        // that edit as the dialog filled it.
        services.onModal = [=, this] {
            auto* dialog = form->findChild<FillDialog*>("FillForm");
            ASSERT_NE(dialog, nullptr);
            if (first)
                dialog->firstEdit()->setText(QString::fromLatin1(first));
            if (last)
                dialog->lastEdit()->setText(QString::fromLatin1(last));
            dialog->valueEdit()->setText(QString::fromLatin1(value));
            dialog->accept();
        };
    }
    // The find window: what is typed, then the button pressed.
    void answerFind(const char* what, const char* with, const char* button, bool asText = false) {
        services.onModal = [=, this] {
            auto* dialog = form->findChild<FindDialog*>("FindForm");
            ASSERT_NE(dialog, nullptr);
            dialog->findEdit()->setText(QString::fromLatin1(what));
            dialog->replaceEdit()->setText(QString::fromLatin1(with));
            // Set both ways, so that a search for characters does not leave the box ticked for a
            // later search by hex pairs.
            dialog->textBox()->setChecked(asText);
            dialog->findChild<QPushButton*>(button)->click();
        };
    }
};

} // namespace

TEST_F(EditMenu, ComesAfterFileAndLeavesTheOtherMenusAndKeysAsTheyWere) {
    start();
    std::vector<QString> titles;
    for (QAction* menu : form->menuBar()->actions())
        titles.push_back(menu->text());
    EXPECT_EQ(titles,
              (std::vector<QString>{"&Файл", "П&равка", "&Микросхема", "&Настройки", "&Помощь"}));

    // The lists are compared whole and in order. The first sequence is the one Qt shows beside the
    // item, so mnCopy shows Ctrl+Shift+C, while plain Ctrl+C stays with mnCompare.
    const std::map<std::string, QList<QKeySequence>> keys = {
        {"tCtrlO1", {QKeySequence("Ctrl+O")}},
        {"mnSave", {QKeySequence("Ctrl+S")}},
        {"mnExit", {QKeySequence("Alt+F4")}},
        {"N7", {QKeySequence("Ctrl+W")}},
        {"N8", {QKeySequence("Ctrl+R")}},
        {"mnErase", {QKeySequence("Ctrl+E")}},
        {"mnCompare", {QKeySequence("Ctrl+C")}},
        {"N16", {QKeySequence("Ctrl+I")}},
        {"N17", {QKeySequence("F1")}},
        {"mnUndo", {QKeySequence("Ctrl+Z")}},
        {"mnRedo", {QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}},
        {"mnCopy", {QKeySequence("Ctrl+Shift+C"), QKeySequence("Ctrl+Ins")}},
        {"mnPaste", {QKeySequence("Ctrl+V"), QKeySequence("Shift+Ins")}},
        {"mnFill", {QKeySequence("Ctrl+Shift+F")}},
        {"mnSelectAll", {QKeySequence("Ctrl+A")}},
        {"mnFind", {QKeySequence("Ctrl+F")}},
        {"mnFindNext", {QKeySequence("F3")}},
        {"mnFindPrevious", {QKeySequence("Shift+F3")}},
        {"mnGoTo", {QKeySequence("Ctrl+G")}},
        {"mnNextDifference", {QKeySequence("F6")}},
        {"mnPreviousDifference", {QKeySequence("Shift+F6")}},
    };
    for (const auto& [name, sequences] : keys)
        EXPECT_EQ(item(name.c_str())->shortcuts(), sequences) << name;

    // No key does two things, and the conveyor's Ctrl+Shift+W is left to it.
    std::set<QString> seen;
    // findChildren() goes down the whole object tree, so actions owned by the views count too. Two
    // enabled actions with one key are ambiguous to Qt, which then triggers neither; insert()
    // reports a sequence already seen by a false second.
    for (QAction* action : form->findChildren<QAction*>()) {
        for (const QKeySequence& sequence : action->shortcuts()) {
            EXPECT_TRUE(seen.insert(sequence.toString()).second)
                << sequence.toString().toStdString();
            if (action->parent() == find<QMenu>("mnEdit")) {
                EXPECT_NE(sequence, QKeySequence("Ctrl+Shift+W"));
            }
        }
    }
}

TEST_F(EditMenu, SelectCopyMovePasteFillUndoTwiceRedoOnce) {
    start();
    openFlashHex("small.hex", SmallHex); // 02 00 30 at 0000h
    const QString loadedCrc = crc();
    THexDump& view = flashView();
    // Two steps right from 0 with Shift held give {0, 2}. Both ends of a ByteRange are included,
    // so that is three bytes, the count shown after the copy.
    view.moveCursorTo(0);
    press(Qt::Key_Right, Qt::ShiftModifier);
    press(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(view.selection(), (ByteRange{0, 2}));

    press(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "02 00 30");
    EXPECT_EQ(status(), text(AppTexts::Copied.russian()).arg(3));

    // The paste covers 100h–102h and leaves the cursor on the byte after it, 103h. The fourth byte
    // read back, still FF, shows that nothing was written beyond the three.
    view.moveCursorTo(0x100);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(flashText(0x100, 4), "02 00 30 FF");
    EXPECT_EQ(view.CursorAddr(), 0x103);
    EXPECT_EQ(status(), text(AppTexts::Pasted.russian()).arg("0100").arg(3));
    const QString pastedCrc = crc();
    EXPECT_NE(pastedCrc, loadedCrc);

    // Five bytes take the two-byte pattern as A5 5A A5 5A A5, the last repetition cut short.
    // Reading seven bytes from 1FFh takes in a neighbour on each side, 1FFh and 205h, which must
    // stay FF.
    view.select({0x200, 0x204});
    answerFill("A5 5A");
    press(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(flashText(0x1FF, 7), "FF A5 5A A5 5A A5 FF");
    EXPECT_EQ(view.selection(), (ByteRange{0x200, 0x204}));

    // Undo runs backwards: the fill goes first, then the paste. Comparing the checksum text with
    // the one kept at each stage also catches a byte changed elsewhere. Loading the file is not a
    // step, so two undos empty the history.
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(flashText(0x200, 5), "FF FF FF FF FF");
    EXPECT_EQ(crc(), pastedCrc);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(flashText(0x100, 3), "FF FF FF");
    EXPECT_EQ(crc(), loadedCrc);
    EXPECT_FALSE(item("mnUndo")->isEnabled());
    EXPECT_TRUE(item("mnRedo")->isEnabled());

    // One redo brings back the older command, the paste, and selects its bytes. The fill is still
    // waiting, so mnRedo stays enabled until the second redo, made with the other shortcut.
    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(flashText(0x100, 3), "02 00 30");
    EXPECT_EQ(flashText(0x200, 5), "FF FF FF FF FF");
    EXPECT_EQ(view.selection(), (ByteRange{0x100, 0x102})); // what came back
    EXPECT_EQ(crc(), pastedCrc);
    EXPECT_TRUE(item("mnRedo")->isEnabled());
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(item("mnRedo")->isEnabled());
    EXPECT_EQ(flashText(0x200, 2), "A5 5A");
}

TEST_F(EditMenu, APasteThatDoesNotFitOrIsNotHexPairsChangesNothingAndSaysWhy) {
    std::string huge;
    for (int i = 0; i < 100000; ++i)
        huge += "5A ";
    const QString tooLong = text(AppTexts::PasteTooLong.russian());
    // The message quotes the first piece between blanks that is not a pair of hex digits: "0" from
    // "02 0 30". The quote is cut at 20 characters, so 60 x's become 20 and an ellipsis. Blanks
    // alone count as empty, not as bad hex. A paste that is too long is reported with its byte
    // count, the cursor and the last address, as in 3, 07FE, 07FF.
    const struct {
        const char* name;
        QString clipboard;
        int cursor;
        QString says;
    } cases[] = {
        {"one byte past the end", "01 02 03", 0x7FE, tooLong.arg("3", "07FE", "07FF")},
        {"far more than the memory", QString::fromStdString(huge), 0,
         tooLong.arg("100000", "0000", "07FF")},
        {"words", "hello world", 0, text(AppTexts::PasteNotHex.russian()).arg("hello")},
        {"an odd digit", "02 0 30", 0, text(AppTexts::PasteNotHex.russian()).arg("0")},
        {"a long word cut short", QString(60, 'x'), 0,
         text(AppTexts::PasteNotHex.russian()).arg(QString(20, 'x') + "…")},
        {"Cyrillic", "02 ЯЯ", 0, text(AppTexts::PasteNotHex.russian()).arg("ЯЯ")},
        {"nothing", " \n ", 0, text(AppTexts::PasteEmpty.russian())},
    };
    start();
    openFlashHex("small.hex", SmallHex);
    const Bytes before(flashBytes().begin(), flashBytes().end());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A message left from the case before would break the count of one and stand at index 0.
        prompts.messages.clear();
        setClipboard(c.clipboard);
        flashView().moveCursorTo(c.cursor);
        press(Qt::Key_Insert, Qt::ShiftModifier);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].caption, AppTexts::PasteCaption.russian());
        EXPECT_EQ(QString::fromStdString(prompts.messages[0].text), c.says);
        EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Warning);
        // The first case has room for two of its three bytes, yet 7FEh and 7FFh stay unchanged: a
        // paste is refused whole, not cut to fit.
        EXPECT_EQ(Bytes(flashBytes().begin(), flashBytes().end()), before);
        EXPECT_FALSE(item("mnUndo")->isEnabled());
    }

    // Exactly up to the last byte fits.
    setClipboard("01\r\n02");
    // A line break separates pairs as a space does. Two bytes from 7FEh end exactly at 7FFh; no
    // byte follows, so the cursor stops on the last one.
    flashView().moveCursorTo(0x7FE);
    prompts.messages.clear();
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(flashText(0x7FE, 2), "01 02");
    EXPECT_EQ(flashView().CursorAddr(), 0x7FF);
}

TEST_F(EditMenu, StatusBarShowsTheSelectionsChecksumsAsTheCommandLineComputesThem) {
    start();
    EXPECT_EQ(panel(), QString());
    // "123456789": the CRC-32 check value CBF43926, byte sum 01DD.
    const std::string digits = "123456789";
    // This writes straight into the image, past the edit commands, so showChanged() has to follow
    // for the window to take up the new bytes.
    std::copy(digits.begin(), digits.end(), flashBytes().begin());
    form->image(mkFlash).showChanged();
    flashView().select({0, 8});
    EXPECT_EQ(panel(), "0000–0008, длина 9, CRC32 CBF43926, сумма 01DD");

    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(flashView().selection(), (ByteRange{0, 0x7FF}));
    EXPECT_TRUE(panel().startsWith("0000–07FF, длина 2048, CRC32 "));

    // Bytes changed under the selection change its checksums.
    flashView().select({0, 8});
    // The paste starts at the first selected byte and writes one byte: 31 becomes 30, so the sum
    // falls by one, from 01DD to 01DC. The range is then selected anew to measure the same nine
    // bytes.
    setClipboard("30");
    press(Qt::Key_V, Qt::ControlModifier);
    flashView().select({0, 8});
    EXPECT_EQ(panel(), "0000–0008, длина 9, CRC32 DC8F2D65, сумма 01DC");

    flashView().clearSelection();
    EXPECT_EQ(panel(), QString());
}

TEST_F(EditMenu, TheHistoryStartsAgainAfterALoadAReadOrAnotherChipButNotACompare) {
    DeviceConfig config;
    config.flash = {0x02, 0x00, 0x30};
    start(config);
    int edits = 0;
    // Pastes "11 01", then "11 02" and so on at 40h. The counter is decimal, but its two digits
    // also read as a hex pair, and counting up keeps a paste from repeating the bytes already
    // there.
    auto edit = [&] { // a paste of bytes the image does not hold yet
        setClipboard(QStringLiteral("11 %1").arg(++edits, 2, 10, QLatin1Char('0')));
        flashView().moveCursorTo(0x40);
        press(Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(item("mnUndo")->isEnabled());
    };

    edit();
    find<QToolButton>("tbCompare")->click();
    prompts.messages.clear();
    EXPECT_TRUE(item("mnUndo")->isEnabled()) << "a compare only marks";

    // The read replaces the buffer with the chip's contents, so 40h is FF again and the steps
    // recorded for the old contents no longer fit.
    find<QToolButton>("tbReadChip")->click();
    EXPECT_FALSE(item("mnUndo")->isEnabled()) << "a read";
    EXPECT_EQ(flashText(0x40, 2), "FF FF");

    edit();
    openFlashHex("small.hex", SmallHex);
    EXPECT_FALSE(item("mnUndo")->isEnabled()) << "a file";

    edit();
    chooseChip(AT89C4051);
    EXPECT_FALSE(item("mnUndo")->isEnabled()) << "another chip";
    edit();
    chooseChip(AT89C4051);
    EXPECT_TRUE(item("mnUndo")->isEnabled()) << "the same chip again";

    // Each memory has its own history.
    chooseChip(AT90S2313);
    chooseTab(1);
    EXPECT_FALSE(item("mnUndo")->isEnabled());
    // The last EEPROM address is 7Fh. "AB" fits there; "AB CD" would also need 80h and is refused
    // without adding a step, so a single undo takes back the first paste and gives FF.
    setClipboard("AB");
    eepromView().moveCursorTo(0x7F);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(eepromBytes()[0x7F], 0xAB);
    setClipboard("AB CD"); // past the EEPROM's 128 bytes
    eepromView().moveCursorTo(0x7F);
    prompts.messages.clear();
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(prompts.messages.size(), 1u);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(eepromBytes()[0x7F], 0xFF);
}

TEST_F(EditMenu, NothingToEditOnATabWithoutMemory) {
    start(); // AT89C2051: no EEPROM
    chooseTab(1);
    // The list includes commands that need neither a selection nor a history, such as mnPaste and
    // mnGoTo, so it is the absence of a memory that disables them.
    for (const char* name : {"mnUndo", "mnCopy", "mnPaste", "mnFill", "mnSelectAll", "mnFind",
                             "mnFindNext", "mnNextDifference", "mnGoTo"})
        EXPECT_FALSE(item(name)->isEnabled()) << name;
    EXPECT_EQ(panel(), QString());
    chooseTab(0);
    EXPECT_TRUE(item("mnPaste")->isEnabled());
    EXPECT_FALSE(item("mnCopy")->isEnabled()); // nothing selected
}

TEST_F(EditMenu, FindSelectsTheNextOneAndF3GoesOnRoundTheEnd) {
    start();
    // The last pattern ends on the last byte, 7FFh, so a search that stops short of the end would
    // miss it. With the cursor at 20h, the first hit is the middle one.
    for (int at : {0x10, 0x300, 0x7FD}) {
        flashBytes()[static_cast<size_t>(at)] = 0x10;
        flashBytes()[static_cast<size_t>(at + 1)] = 0x11;
        flashBytes()[static_cast<size_t>(at + 2)] = 0x12;
    }
    form->image(mkFlash).showChanged();
    THexDump& view = flashView();
    view.moveCursorTo(0x20);

    // F3 before anything was looked for opens the window.
    answerFind("10 11 12", "", "FindButton");
    press(Qt::Key_F3);
    EXPECT_EQ(services.log.back(), "modal FindForm");
    EXPECT_EQ(view.selection(), (ByteRange{0x300, 0x302}));
    EXPECT_EQ(view.CursorAddr(), 0x300);

    // The cursor stands on the first byte of the match, yet the next search goes on to 7FDh
    // instead of finding 300h again.
    press(Qt::Key_F3);
    EXPECT_EQ(view.selection(), (ByteRange{0x7FD, 0x7FF}));
    EXPECT_EQ(status(), "");
    // Nothing matches after 7FDh, so the search goes on from address 0 and finds 10h. The status
    // bar tells of the wrap; the step before, which did not wrap, left it empty.
    press(Qt::Key_F3);
    EXPECT_EQ(view.selection(), (ByteRange{0x10, 0x12}));
    EXPECT_EQ(status(), text(AppTexts::WrappedToStart.russian()));
    press(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(view.selection(), (ByteRange{0x7FD, 0x7FF}));
    EXPECT_EQ(status(), text(AppTexts::WrappedToEnd.russian()));
    press(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(view.selection(), (ByteRange{0x300, 0x302}));

    // Characters, and nothing found.
    const std::string name = "Tarnix";
    std::copy(name.begin(), name.end(), flashBytes().begin() + 0x500);
    form->image(mkFlash).showChanged();
    answerFind("Tarnix", "", "FindButton", true);
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(view.selection(), (ByteRange{0x500, 0x505}));
    // These bytes are nowhere in the memory. A failed search leaves the selection where the last
    // success put it.
    answerFind("DE AD", "", "FindButton");
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(status(), text(AppTexts::NotFound.russian()));
    EXPECT_EQ(view.selection(), (ByteRange{0x500, 0x505}));
}

TEST_F(EditMenu, ReplaceOneAtATimeOrAllAsOneStep) {
    start();
    for (int at : {0x10, 0x20, 0x30})
        flashBytes()[static_cast<size_t>(at)] = 0xAA;
    form->image(mkFlash).showChanged();
    THexDump& view = flashView();
    view.moveCursorTo(0);

    // The first press finds, the next replaces what it found and finds the next.
    answerFind("AA", "BB", "ReplaceButton");
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(view.selection(), (ByteRange{0x10, 0x10}));
    EXPECT_EQ(flashBytes()[0x10], 0xAA);
    answerFind("AA", "BB", "ReplaceButton");
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(flashBytes()[0x10], 0xBB);
    EXPECT_EQ(view.selection(), (ByteRange{0x20, 0x20}));

    // 10h now holds BB and no longer matches, so two bytes are replaced. They form one step: a
    // single undo gives AA back at 20h and 30h, while the BB of the earlier replacement stays.
    answerFind("AA", "CC", "ReplaceAllButton");
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(flashText(0x10, 1) + flashText(0x20, 1) + flashText(0x30, 1), "BBCCCC");
    EXPECT_EQ(status(), text(AppTexts::ReplacedCount.russian()).arg(2));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(flashText(0x10, 1) + flashText(0x20, 1) + flashText(0x30, 1), "BBAAAA");

    answerFind("DD", "EE", "ReplaceAllButton");
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(status(), text(AppTexts::NotFound.russian()));
}

TEST_F(EditMenu, AfterACompareF6StepsThroughTheDifferences) {
    DeviceConfig config;
    config.flash = {0x02, 0x00, 0x30};
    start(config);
    openFlashHex("small.hex", SmallHex);
    // File and chip hold the same bytes until these writes, which make three differences: 55
    // against 00 at 01h, and against FF at 40h and 7FFh.
    for (int at : {0x01, 0x40, 0x7FF})
        flashBytes()[static_cast<size_t>(at)] = 0x55;
    form->image(mkFlash).showChanged();
    THexDump& view = flashView();

    // The buffer already differs, but F6 steps through the marks left by a compare, and none has
    // been made yet.
    press(Qt::Key_F6);
    EXPECT_EQ(status(), text(AppTexts::NoDifferences.russian()));

    find<QToolButton>("tbCompare")->click();
    prompts.messages.clear();
    EXPECT_EQ(panel(), text(AppTexts::DifferencesInfo.russian()).arg(3));

    // From 10h the next mark is 40h, the second of three by address, hence 2 and 3 in the status
    // text. After 7FFh the step goes round to 01h, number 1, and Shift+F6 goes back round to
    // number 3.
    view.moveCursorTo(0x10);
    press(Qt::Key_F6);
    EXPECT_EQ(view.CursorAddr(), 0x40);
    EXPECT_EQ(status(), text(AppTexts::DifferenceAt.russian()).arg(2).arg(3));
    EXPECT_EQ(find<QLabel>("lbAdres")->text(), "Адрес: 0040");
    press(Qt::Key_F6);
    EXPECT_EQ(view.CursorAddr(), 0x7FF);
    press(Qt::Key_F6);
    EXPECT_EQ(view.CursorAddr(), 0x01);
    EXPECT_EQ(status(), text(AppTexts::DifferenceAt.russian()).arg(1).arg(3));
    press(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(view.CursorAddr(), 0x7FF);
    EXPECT_EQ(status(), text(AppTexts::DifferenceAt.russian()).arg(3).arg(3));

    // A read of the chip clears the marks: nothing left to step to.
    find<QToolButton>("tbReadChip")->click();
    press(Qt::Key_F6);
    EXPECT_EQ(status(), text(AppTexts::NoDifferences.russian()));
    EXPECT_EQ(panel(), QString());
}

TEST_F(EditMenu, FillTakesATypedRangeWithoutASelection) {
    start();
    flashView().moveCursorTo(0x10);
    // The addresses are typed in hex and both ends are included: 7EFh stays FF, while 7F0h and
    // 7FFh become 00.
    answerFill("00", "7F0", "7FF");
    item("mnFill")->trigger();
    EXPECT_EQ(flashText(0x7EF, 2), "FF 00");
    EXPECT_EQ(flashText(0x7FE, 2), "00 00");
    EXPECT_EQ(flashView().selection(), (ByteRange{0x7F0, 0x7FF}));

    // Cancelled: nothing.
    services.onModal = [this] { form->findChild<FillDialog*>("FillForm")->reject(); };
    // A range is selected so that the fill would have somewhere to go if the cancelled window were
    // taken for an accepted one.
    flashView().select({0, 3});
    item("mnFill")->trigger();
    EXPECT_EQ(flashText(0, 4), "FF FF FF FF");
}
