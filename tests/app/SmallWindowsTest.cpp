/*
 * Drives the program's small windows as real Qt widgets: a test finds a child by its object name,
 * fills or clicks it, and reads the outcome back from the settings, the recorded prompts or the
 * widget itself. The options tests share a fixture whose form works directly on the fixture's
 * state and production settings, so a change made on either side is seen on the other at the next
 * show, OK or Save. The help tests read the raw HTML pages out of the Qt resources, which a
 * THelpForm has to load first. The remaining tests check pictures, icons, fonts and text
 * conversion against values computed by Qt or written out by hand.
 */
#include "RecordingPrompts.h"
#include "app/AppStyle.h"
#include "app/AppTexts.h"
#include "app/ComboBoxFont.h"
#include "app/Pictures.h"
#include "app/QtPrompts.h"
#include "app/THelpForm.h"
#include "app/TWarningForm.h"
#include "app/TfmOption.h"
#include "app/TfmVersion.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTextBrowser>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Gives each test a fresh form with default settings, so a test sets just the values it cares
// about and may expect the rest to be at their defaults.
class Options : public testing::Test {
protected:
    // findChild returns null when no child has that name, and the tests use the result unchecked,
    // so renaming a widget in the form crashes these tests instead of failing an expectation.
    QCheckBox* box(const char* name) { return form.findChild<QCheckBox*>(name); }
    QPushButton* button(const char* name) { return form.findChild<QPushButton*>(name); }

    // The form reads state and production when it is shown and writes them on OK or Save; the
    // tests change them before show() and check them after a click.
    ProgramState state;
    ProductionSettings production;
    RecordingPrompts prompts;
    // Counts the runs of the save callback, which is how a test tells Save (one more) from OK and
    // Cancel (no change).
    int saves = 0;
    // Has to stay the last member: members are built in order and destroyed in reverse, so the
    // objects handed to the form exist before it and outlive it. The callback captures this and so
    // is valid just as long as the fixture.
    TfmOption form{state, production, prompts, [this] { ++saves; }};
};

TEST_F(Options, OpensWithTheValuesInForce) {
    state.EraseBeforeWrite = true;
    form.show();
    EXPECT_FALSE(box("cbEndMessage")->isChecked());
    EXPECT_TRUE(box("cbErase")->isChecked());
    EXPECT_FALSE(box("cbReadAfterErase")->isChecked());
    form.hide();
    // Changed while the window is hidden, to show that the boxes are filled again at each show and
    // not once when the form is built.
    state.EraseBeforeWrite = false;
    state.ReadAfterErase = true;
    form.show();
    EXPECT_FALSE(box("cbErase")->isChecked());
    EXPECT_TRUE(box("cbReadAfterErase")->isChecked());
    form.hide();
}

TEST_F(Options, CancelKeepsTheOptions) {
    form.show();
    box("cbEndMessage")->setChecked(true);
    button("btCancel")->click();
    EXPECT_FALSE(state.NotEndMessage);
    EXPECT_EQ(saves, 0);
    // The abandoned tick is still in the widget until the form refills it, so a second show must
    // bring back the value in force.
    form.show();
    EXPECT_FALSE(box("cbEndMessage")->isChecked());
    form.hide();
}

TEST_F(Options, OkTakesTheOptionsWithoutSaving) {
    form.show();
    box("cbErase")->setChecked(true);
    box("cbReadAfterErase")->setChecked(true);
    button("btOk")->click();
    EXPECT_TRUE(state.EraseBeforeWrite);
    EXPECT_TRUE(state.ReadAfterErase);
    EXPECT_FALSE(state.NotEndMessage);
    // OK changes the settings in memory for this run; writing them out is left to Save, hence no
    // callback.
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(form.isHidden());
}

TEST_F(Options, SaveTakesAndWritesThenCancelKeepsThem) {
    form.show();
    box("cbEndMessage")->setChecked(true);
    button("btSave")->click();
    EXPECT_TRUE(state.NotEndMessage);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(form.isHidden());
    // Cancel after Save just closes the window. It does not roll back to the values the window
    // opened with, since Save has already made the new ones the values in force.
    button("btCancel")->click();
    EXPECT_TRUE(state.NotEndMessage);
}

// The form is not shown here, so its captions and button positions must already be in place once
// it is built.
TEST_F(Options, Texts) {
    EXPECT_EQ(form.windowTitle().toStdString(), AppTexts::OptionCaption.russian());
    EXPECT_EQ(box("cbEndMessage")->text().toStdString(), AppTexts::OptionEndMessage.russian());
    EXPECT_EQ(box("cbErase")->text().toStdString(), AppTexts::OptionErase.russian());
    EXPECT_EQ(box("cbReadAfterErase")->text().toStdString(),
              AppTexts::OptionReadAfterErase.russian());
    EXPECT_EQ(button("btCancel")->text().toStdString(), AppTexts::OptionCancel.russian());
    EXPECT_EQ(button("btOk")->text().toStdString(), AppTexts::OptionOk.russian());
    EXPECT_EQ(button("btSave")->text().toStdString(), AppTexts::OptionSave.russian());
    // Left to right: cancel, OK, save.
    EXPECT_LT(button("btCancel")->x(), button("btOk")->x());
    EXPECT_LT(button("btOk")->x(), button("btSave")->x());
}

// The serial number and log settings: shown as they are in force, taken by OK, and refused
// with a message (nothing taken, the window stays) when they could not be used.
class SerialOptions : public Options {
protected:
    QLineEdit* edit(const char* name) { return form.findChild<QLineEdit*>(name); }
    QComboBox* list(const char* name) { return form.findChild<QComboBox*>(name); }
    QSpinBox* spin(const char* name) { return form.findChild<QSpinBox*>(name); }
};

TEST_F(SerialOptions, ShownAsInForceAndTakenByOk) {
    // Every serial field gets a value set by hand before show(), so that a widget the form forgot
    // to fill would stand out. The memory is stored in lower case but listed as EEPROM.
    production.SerialOn = true;
    production.SerialMemory = "eeprom";
    production.SerialAddress = "0x10";
    production.SerialLength = 3;
    production.SerialFormat = "bcd";
    production.SerialNext = 123456;
    production.SerialStep = 5;
    form.show();
    EXPECT_TRUE(box("cbSerial")->isChecked());
    EXPECT_EQ(list("cbSerialMemory")->currentText().toStdString(), "EEPROM");
    EXPECT_EQ(edit("edSerialAddress")->text(), "0x10");
    EXPECT_EQ(spin("seSerialLength")->value(), 3);
    EXPECT_EQ(list("cbSerialFormat")->currentText().toStdString(),
              AppTexts::SerialFormatBcd.russian());
    EXPECT_EQ(edit("edSerialNext")->text(), "123456");
    EXPECT_EQ(edit("edSerialStep")->text(), "5");
    EXPECT_EQ(edit("edLogFile")->text(), "");
    EXPECT_TRUE(edit("edSerialNext")->isEnabled());

    // Index 0 has to lead back to the default memory, because the expected settings below leave
    // SerialMemory untouched.
    list("cbSerialMemory")->setCurrentIndex(0);
    // The blanks around the number are dropped when it is taken: " 100 " ends up as "100".
    edit("edSerialAddress")->setText(" 100 ");
    spin("seSerialLength")->setValue(4);
    list("cbSerialFormat")->setCurrentIndex(3);
    // With length 4 and ASCII digits 9999 is the largest number that fits. It is accepted although
    // the number after it, 9999 + 2 = 10001, would need five digits: the limit applies to the next
    // number, not to the one following.
    edit("edSerialNext")->setText("9999");
    edit("edSerialStep")->setText("2");
    // The answer is queued before the click, because the browse button asks for the file name
    // while the click is being handled.
    prompts.saveAnswers.push_back(FileDialogResult{"/tmp/журнал.csv", 1});
    button("btLogBrowse")->click();
    EXPECT_EQ(edit("edLogFile")->text().toStdString(), "/tmp/журнал.csv");
    button("btOk")->click();

    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(form.isHidden());
    // Starts from the defaults and sets just what was changed above, so the comparison of the
    // whole struct also catches a field that OK changed by mistake.
    ProductionSettings expected;
    expected.SerialOn = true;
    expected.SerialAddress = "100";
    expected.SerialLength = 4;
    expected.SerialFormat = "ascii";
    expected.SerialNext = 9999;
    expected.SerialStep = 2;
    expected.LogFile = "/tmp/журнал.csv";
    EXPECT_EQ(production, expected);
    EXPECT_EQ(saves, 0);

    // Switched off, the fields rest.
    form.show();
    box("cbSerial")->setChecked(false);
    EXPECT_FALSE(edit("edSerialNext")->isEnabled());
    // Save does the same taking as OK and also runs the callback, so the count goes from 0 to 1.
    button("btSave")->click();
    EXPECT_FALSE(production.SerialOn);
    EXPECT_EQ(saves, 1);
    form.hide();
}

TEST_F(SerialOptions, SettingsThatCannotBeUsedAreRefused) {
    // One bad value per row, the others being usable, so a refusal can be put down to that value.
    // The name is printed when a check fails, and its first letter also matters in the loop.
    struct Case {
        const char* name;
        const char* address;
        int length;
        int format; // le, be, bcd, ascii
        const char* next;
        const char* step;
    };
    // The size limits follow from the length in bytes. Two bytes hold up to 65535 in binary, so
    // 65536 is refused; BCD packs two digits in a byte, so two bytes end at 9999; ASCII takes a
    // byte for each digit, so two bytes end at 99. The last row is the largest 64-bit number: it
    // fits in eight bytes, but adding the step of 1 would overflow.
    const Case cases[] = {
        {"address not a number", "0x", 2, 0, "1", "1"},
        {"next not a number", "0", 2, 0, "12a", "1"},
        {"next negative", "0", 2, 0, "-1", "1"},
        {"step zero", "0", 2, 0, "1", "0"},
        {"step empty", "0", 2, 0, "1", ""},
        {"too large for two bytes", "0", 2, 0, "65536", "1"},
        {"too large for four BCD digits", "0", 2, 2, "10000", "1"},
        {"too large for two ASCII digits", "0", 2, 3, "100", "1"},
        {"no number after the next", "0", 8, 0, "18446744073709551615", "1"},
    };
    for (const Case& c : cases) {
        form.show();
        box("cbEndMessage")->setChecked(true);
        // The address row is the one whose name starts with 'a', so it runs with serial numbers
        // switched off and the others with them on. A new row named with a leading 'a' would be
        // run switched off too.
        box("cbSerial")->setChecked(c.name[0] != 'a'); // refused on or off
        edit("edSerialAddress")->setText(c.address);
        spin("seSerialLength")->setValue(c.length);
        list("cbSerialFormat")->setCurrentIndex(c.format);
        edit("edSerialNext")->setText(c.next);
        edit("edSerialStep")->setText(c.step);
        // The prompts live through all the rows; without clearing them the count of two below
        // would include earlier refusals.
        prompts.messages.clear();
        // Both buttons must refuse, each with its own message. The second click works because the
        // first refusal leaves the window open.
        button("btOk")->click();
        button("btSave")->click();
        ASSERT_EQ(prompts.messages.size(), 2u) << c.name;
        EXPECT_EQ(prompts.messages[0].caption, AppTexts::SerialGroup.russian()) << c.name;
        EXPECT_FALSE(prompts.messages[0].text.empty()) << c.name;
        EXPECT_FALSE(form.isHidden()) << c.name;
        EXPECT_EQ(production, ProductionSettings{}) << c.name;
        // The end message box was ticked with a perfectly usable value, so this shows that a
        // refusal takes nothing at all, not merely that it leaves out the serial fields.
        EXPECT_FALSE(state.NotEndMessage) << c.name;
        EXPECT_EQ(saves, 0) << c.name;
        form.hide();
    }
}

TEST(WarningWindow, TextsAndOkCloses) {
    TWarningForm form;
    EXPECT_EQ(form.windowTitle().toStdString(), AppTexts::WarningCaption.russian());
    EXPECT_EQ(form.size(), QSize(541, 231));
    const char* lines[] = {"НЕ ЗАБУДЬТЕ", "УДАЛИТЬ МИКРОСХЕМУ", "ИЗ ПРОГРАММАТОРА!"};
    for (int i = 0; i < 3; ++i) {
        // The labels are numbered from 1 and the array from 0, so lines[0] belongs to Label1.
        auto* label = form.findChild<QLabel*>(QStringLiteral("Label%1").arg(i + 1));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdString(), lines[i]);
        // Shrunk where needed, never cut.
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width());
    }
    form.show();
    form.findChild<QPushButton*>("BitBtn1")->click();
    // The button must end the dialog with Accepted; a plain hide() would close the window but
    // leave the result unset.
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(form.isHidden());
}

TEST(AboutWindow, PictureFillsItAndItsButtonClosesIt) {
    TfmVersion form;
    EXPECT_EQ(form.size(), QSize(588, 230));
    // Without a frame there is no title bar to close the window from, so the button tested below
    // has to do it.
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    auto* button = form.findChild<QToolButton*>("SpeedButton1");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->geometry(), QRect(56, 158, 79, 34));
    form.show();
    button->click();
    EXPECT_TRUE(form.isHidden());
}

TEST(Pictures, ToolPicturesAndTheirDisabledLook) {
    // Each picture is compared with its neighbour, and the modulo takes the last one back to
    // picture 0 instead of past the end. Pixmaps are turned into images because images can be
    // compared by their pixels.
    for (int i = 0; i < Pictures::ToolPictureCount; ++i) {
        const QPixmap picture = Pictures::ToolPicture(i);
        EXPECT_EQ(picture.size(), QSize(48, 48));
        EXPECT_NE(picture.toImage(), Pictures::DisabledLook(picture).toImage()) << i;
        EXPECT_NE(picture.toImage(),
                  Pictures::ToolPicture((i + 1) % Pictures::ToolPictureCount).toImage())
            << i;
    }
    EXPECT_EQ(Pictures::AboutPicture().size(), QSize(588, 230));
    EXPECT_EQ(Pictures::AboutButtonPicture().size(), QSize(79, 34));
    EXPECT_EQ(Pictures::IdPicture().size(), QSize(45, 46));
}

// The tool buttons' icons: the picture, and when disabled its disabled look (made apart, the
// first time a button shows it).
TEST(Pictures, ToolIconsDrawThePictureAndWhenDisabledItsDisabledLook) {
    // Brings both sides to one pixel format, since two images in different formats compare as
    // unequal even when they look the same.
    auto argb = [](const QPixmap& pixmap) {
        return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    };
    for (int i = 0; i < Pictures::ToolPictureCount; ++i) {
        const QIcon icon = Pictures::ToolIcon(i);
        const QPixmap picture = Pictures::ToolPicture(i);
        // The size is asked before this test draws the icon, so the answer must not depend on the
        // disabled look having been drawn first.
        EXPECT_EQ(icon.actualSize(QSize(48, 48), QIcon::Disabled), QSize(48, 48)) << i;
        EXPECT_EQ(argb(icon.pixmap(48, QIcon::Normal)), argb(picture)) << i;
        // Active is the mode for an icon under the mouse; it must show the plain picture, with no
        // highlight added by Qt.
        EXPECT_EQ(argb(icon.pixmap(48, QIcon::Active)), argb(picture)) << i;
        EXPECT_EQ(argb(icon.pixmap(48, QIcon::Disabled)), argb(Pictures::DisabledLook(picture)))
            << i;
    }
}

// A combo box given its font this way has no drop-down list until it drops down; it measures
// as a box given the font the usual way, and its list then shows the box's font.
TEST(ComboBoxFont, TheListIsMadeWhenFirstDroppedAndTakesTheBoxsFont) {
    QFont bold = QApplication::font();
    bold.setPointSize(11);
    bold.setBold(true);
    const QStringList chips = {QStringLiteral("AT89C51"), QStringLiteral("AT90S2313")};
    QComboBox usual;
    usual.addItems(chips);
    usual.setFont(bold);
    QComboBox box;
    box.addItems(chips);
    SetComboBoxFont(box, bold);
    // Looked up with findChild and not with view(), because view() itself creates the list and
    // would spoil the check.
    EXPECT_EQ(box.findChild<QAbstractItemView*>(), nullptr);
    EXPECT_EQ(box.font(), bold);
    EXPECT_EQ(box.sizeHint(), usual.sizeHint());

    box.show();
    box.showPopup();
    const QAbstractItemView* list = box.findChild<QAbstractItemView*>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->font(), bold);
    // Equal row heights show that the late list measures its rows with the bold font, not just
    // that it reports having it.
    EXPECT_EQ(list->sizeHintForRow(0), usual.view()->sizeHintForRow(0));
    box.hidePopup();

    // Once there is a list, the font reaches it as Qt passes it on.
    QFont plain = bold;
    plain.setBold(false);
    SetComboBoxFont(box, plain);
    // By now the list exists, so calling view() no longer changes what is being tested.
    EXPECT_EQ(box.view()->font(), plain);
}

// The menu bar's overflow arrow is read only when drawn, and is then the style's own.
TEST(AppStyle, MenuOverflowArrowIsTheStylesOwn) {
    AppStyle style;
    for (const auto picture :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon arrow = style.standardIcon(picture, nullptr, nullptr);
        const QIcon own = style.baseStyle()->standardIcon(picture);
        // Two empty images compare as equal, so without this check the comparison below could pass
        // with no arrow drawn at all.
        ASSERT_FALSE(own.pixmap(16).isNull());
        for (const auto mode : {QIcon::Normal, QIcon::Disabled})
            EXPECT_EQ(QIcon(arrow).pixmap(16, mode).toImage(), own.pixmap(16, mode).toImage());
    }
}

// Returns the page's raw HTML. A page that cannot be opened fails the expectation here and comes
// back as an empty string, so the caller goes on; for a link without an anchor this expectation is
// the whole check that its page exists.
QString helpText(const QString& page) {
    THelpForm form; // loads the resources
    QFile file(page);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
    return QString::fromUtf8(file.readAll());
}

TEST(Help, ContextsMapToPagesThatExist) {
    THelpForm form;
    // 110 is the context the start window's Help button passes on when no port was found; 0 leads
    // to the contents page.
    EXPECT_EQ(HelpPage(110), ":/help/noport.html");
    EXPECT_EQ(HelpPage(0), ":/help/index.html");
    for (int context : {0, 110}) {
        form.showTopic(context);
        EXPECT_FALSE(form.browser()->toPlainText().isEmpty()) << context;
    }
}

TEST(Help, ContentsCoverEveryCommand) {
    const QString contents = helpText(":/help/index.html");
    // clang-format off
    const char* commands[] = {
        AppTexts::MenuOpen.russian(),    AppTexts::MenuSave.russian(),     AppTexts::MenuSaveAs.russian(),
        AppTexts::MenuExit.russian(),    AppTexts::MenuWrite.russian(),    AppTexts::MenuRead.russian(),
        AppTexts::MenuErase.russian(),   AppTexts::MenuCompare.russian(),  AppTexts::MenuIdentify.russian(),
        AppTexts::MenuPort.russian(),    AppTexts::MenuOption.russian(),   AppTexts::MenuAbout.russian(),
        AppTexts::MenuContents.russian(), AppTexts::Program.russian(),     AppTexts::ReadBits.russian(),
        AppTexts::ProgramBoth.russian(), AppTexts::OptionEndMessage.russian(), AppTexts::OptionErase.russian(),
        AppTexts::OptionReadAfterErase.russian(), AppTexts::MenuBlankCheck.russian(), AppTexts::SerialGroup.russian(),
        AppTexts::LogGroup.russian(),    AppTexts::MenuEdit.russian(),     AppTexts::MenuUndo.russian(),
        AppTexts::MenuRedo.russian(),    AppTexts::MenuCopy.russian(),     AppTexts::MenuPaste.russian(),
        AppTexts::MenuFill.russian(),    AppTexts::MenuSelectAll.russian(), AppTexts::MenuFind.russian(),
        AppTexts::MenuFindNext.russian(), AppTexts::MenuFindPrevious.russian(), AppTexts::MenuGoTo.russian(),
        AppTexts::MenuNextDifference.russian(), AppTexts::MenuPreviousDifference.russian()};
    // clang-format on
    for (const char* command : commands) {
        // Menu captions carry an ampersand before their access key, which the help page does not
        // show, so it is taken out before the search. The list above is kept by hand: a new
        // command is checked once it is added there.
        const QString caption = QString::fromUtf8(command).remove('&').trimmed();
        EXPECT_TRUE(contents.contains(caption)) << command;
    }
}

TEST(Help, LinksLeadToPagesAndAnchorsThatExist) {
    for (const QString& page : {QStringLiteral("index.html"), QStringLiteral("noport.html")}) {
        const QString text = helpText(":/help/" + page);
        const QRegularExpression link(QStringLiteral("href=\"([^\"]*)\""));
        // Walks through each href on the page; group 1 is the text between the quotes. Each target
        // is opened as a help page, so a link to a web address would fail here.
        for (auto it = link.globalMatch(text); it.hasNext();) {
            const QString target = it.next().captured(1);
            // Splits the target at '#': "noport.html#x" gives the file "noport.html" and the
            // anchor "x", while "#x" has an empty file part and so means the page it stands on.
            const QString file =
                target.section('#', 0, 0).isEmpty() ? page : target.section('#', 0, 0);
            const QString anchor = target.section('#', 1);
            const QString linked = helpText(":/help/" + file);
            if (!anchor.isEmpty()) {
                // An anchor counts when the linked page has it as name="..." in exactly this form;
                // one given as an id would not be found.
                EXPECT_TRUE(linked.contains("name=\"" + anchor + "\""))
                    << page.toStdString() << " -> " << target.toStdString();
            }
        }
    }
}

TEST(Help, PortPageTellsHowPortsMapOnLinux) {
    // The search runs over the raw HTML, so a needle must stand in the page without a tag or
    // entity inside it.
    const QString page = helpText(":/help/noport.html");
    for (const char* needle :
         {"/dev/ttyS0", "/dev/ttyS3", "[Ports]", "TARNIX_COM1", "dialout", "Tarnix.ini"})
        EXPECT_TRUE(page.contains(needle)) << needle;
}

TEST(Help, ContentsTellTheKeysAndWhereTheSettingsLive) {
    const QString contents = helpText(":/help/index.html");
    const char* needles[] = {
        "нажмите Enter",     // editing a byte starts with Enter
        "~/.config/tarnix/", // Tarnix.ini of an installed program
        "Содержание (F1)",   // F1 opens this page
        "PageUp",
        "Ctrl+Home",
        "Ctrl+End",
        "Ctrl+G",             // the dump's keys
        "перетащенный мышью", // dropping a file
    };
    for (const char* needle : needles)
        EXPECT_TRUE(contents.contains(QString::fromUtf8(needle))) << needle;
}

TEST(QtPromptsText, LineBreaksAndFilters) {
    // CR LF pairs become single line feeds, and an empty line between two paragraphs is kept.
    EXPECT_EQ(DisplayText("a\r\nb\r\n\r\nc"), "a\nb\n\nc");
    // The filter string alternates captions and patterns, so four parts make two filters. Each
    // becomes the caption followed by its pattern in brackets, the form Qt's file dialogs take.
    EXPECT_EQ(NameFilters("Файлы HEX|*.hex|Все файлы|*.*"),
              (QStringList{"Файлы HEX (*.hex)", "Все файлы (*.*)"}));
    // Several patterns for one caption are split by semicolons on the way in and by spaces on the
    // way out, as Qt expects.
    EXPECT_EQ(NameFilters("Образы|*.bin;*.rom"), QStringList{"Образы (*.bin *.rom)"});
}

} // namespace
