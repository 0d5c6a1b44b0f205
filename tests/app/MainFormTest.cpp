/*
 * Checks the main window without a programmer: what it shows at the start, and how the chip,
 * voltage, mode and tab choices change its controls and the program state. Other tests follow the
 * port through start-up, a failed choice and closing, and the window placement through loading,
 * resizing and maximizing. Choices are made as a user makes them, by signals, clicks and events,
 * or by calling the window's handlers, and the results are read from labels, ProgramState, the
 * recorded prompts and the event log. The order of the log entries is itself part of what is
 * checked.
 */
#include "MainFormFixture.h"
#include "app/AppTexts.h"
#include "link/LinkTexts.h"
#include "view/THexDump.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

using namespace AppTexts;

// These go on and off together, depending on whether the shown tab has a memory to work on.
const char* const FiveButtons[] = {"ToolButton2", "ToolButton1", "tbReadChip", "tbChipWrite",
                                   "tbCompare"};

class MainForm : public MainFormFixture {
protected:
    // A name may belong to an action, such as mnSave, or to a widget. The action is looked up with
    // findChild(), because find() would record a failure for each name that is a widget.
    bool enabled(const char* name) {
        if (QAction* a = form->findChild<QAction*>(name))
            return a->isEnabled();
        return widget(name)->isEnabled();
    }
    // True when all five are in the expected state. fiveButtons(false) therefore means that all
    // are disabled, which is stronger than !fiveButtons(true).
    bool fiveButtons(bool expected) {
        bool all = true;
        for (const char* name : FiveButtons)
            all = all && enabled(name) == expected;
        return all;
    }
};

TEST_F(MainForm, StartState) {
    create();
    EXPECT_EQ(chipList()->count(), ChipCount);
    EXPECT_EQ(chipList()->currentText(), "AT89C51");
    EXPECT_EQ(text("lbMemSize").toStdString(), "4096 байт");
    // Both lists are locked because the window starts in automatic mode.
    EXPECT_FALSE(chipList()->isEnabled());
    EXPECT_FALSE(uppList()->isEnabled());
    EXPECT_EQ(uppList()->currentText(), "5");
    EXPECT_TRUE(autoBox()->isChecked());
    EXPECT_EQ(state.ProgVoltage, 5);
    EXPECT_EQ(state.CurrentChip, 0);
    EXPECT_EQ(state.FuseByte, 0xFF);
    EXPECT_EQ(state.FlashFileName, "noname");
    EXPECT_EQ(find<QTabBar>("TabControl1Tabs")->currentIndex(), 0);
    EXPECT_FALSE(form->FlashView()->isHidden());
    EXPECT_TRUE(form->EepromView()->isHidden());
    EXPECT_EQ(form->FlashView()->MaxAdres(), 4096);
    EXPECT_EQ(form->FlashView()->ScrollBars(), THexDump::ScrollStyle::Vertical);
    // The chip at the start, AT89C51, has no EEPROM, so the controls tied to it are off.
    for (const char* name : {"cbEEPROM", "cbSPIEN", "cbRCEN", "btReadFuseAndLock"})
        EXPECT_FALSE(enabled(name)) << name;
    for (const char* name :
         {"cbLock1", "cbLock2", "cbLock3", "btLockBits", "tbCheck", "mnSave", "lbAdres", "lbData"})
        EXPECT_TRUE(enabled(name)) << name;
    EXPECT_TRUE(fiveButtons(true));
    EXPECT_FALSE(form->EepromAvailable());
    EXPECT_EQ(text("StatusPanel").toStdString(), Ready);
    EXPECT_EQ(text("lbAdres").toStdString(), "Адрес: 0000");
    EXPECT_EQ(text("lbData").toStdString(), "Данные: 00");
    EXPECT_EQ(form->windowTitle().toStdString(), MainCaption);
    // The other windows are built on first use.
    EXPECT_TRUE(form->findChildren<QDialog*>().isEmpty());
}

TEST_F(MainForm, CreationOpensThePortBeforeLoadingAndChecksNoItemWithoutConfiguredPort) {
    create({"COM2", "COM4"});
    // The port is opened before the settings are loaded, with the first one present, COM2. No
    // configured port is loaded, so no menu item is checked even though COM2 is open.
    EXPECT_EQ(log, (EventLog{"open COM2", "configure COM2", "load"}));
    const bool expectedEnabled[] = {false, true, false, true};
    const char* items[] = {"N378H1", "N278H1", "N3C2h1", "COM41"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(action(items[i])->isEnabled(), expectedEnabled[i]) << items[i];
        EXPECT_FALSE(action(items[i])->isChecked()) << items[i];
    }
    EXPECT_EQ(link->port() != nullptr, true);
}

TEST_F(MainForm, MenuItemsCarryTheirCaptionsAndShortCuts) {
    create();
    struct Item {
        const char* name;
        const char* caption;
        const char* keys;
    };
    const Item items[] = {
        {"tCtrlO1", MenuOpen.russian(), "Ctrl+O"},
        {"mnSave", MenuSave.russian(), "Ctrl+S"},
        {"mnSaveAs", MenuSaveAs.russian(), ""},
        {"mnExit", MenuExit.russian(), "Alt+F4"},
        {"N7", MenuWrite.russian(), "Ctrl+W"},
        {"N8", MenuRead.russian(), "Ctrl+R"},
        {"mnErase", MenuErase.russian(), "Ctrl+E"},
        {"mnCompare", MenuCompare.russian(), "Ctrl+C"},
        {"N16", MenuIdentify.russian(), "Ctrl+I"},
        {"mnOption", MenuOption.russian(), ""},
        {"N14", MenuAbout.russian(), ""},
        {"N17", MenuContents.russian(), "F1"},
        {"N378H1", "COM1", ""},
        {"N278H1", "COM2", ""},
        {"N3C2h1", "COM3", ""},
        {"COM41", "COM4", ""},
    };
    for (const Item& item : items) {
        QAction* a = action(item.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text().toStdString(), item.caption) << item.name;
        // An empty string makes an empty key sequence, which equals the shortcut of an action
        // without one, so these rows check that the item has no key.
        EXPECT_EQ(a->shortcut(), QKeySequence(item.keys)) << item.name;
    }
    const std::pair<const char*, const char*> menus[] = {{"N1", MenuFile.russian()},
                                                         {"N6", MenuChip.russian()},
                                                         {"N10", MenuSettings.russian()},
                                                         {"N11", MenuPort.russian()},
                                                         {"N13", MenuHelp.russian()}};
    for (const auto& [name, caption] : menus)
        EXPECT_EQ(find<QMenu>(name)->title().toStdString(), caption) << name;
}

TEST_F(MainForm, HintsSplitIntoTooltipAndStatusText) {
    create();
    EXPECT_EQ(widget("tbReadChip")->toolTip().toStdString(), "Читать микросхему");
    EXPECT_EQ(widget("cbAuto")->toolTip().toStdString(),
              "Ручной или автоматический выбор типа контроллера и напряжения программирования");

    // A widget without a hint of its own or in its parents leaves the start text alone as long as
    // no hint has been shown. After a hint the same widget clears the status bar, and the start
    // text does not come back.
    form->pointerOver(widget("lbMemSize")); // no hint anywhere up to the window
    EXPECT_EQ(text("StatusPanel").toStdString(), Ready);
    form->pointerOver(widget("tbReadChip"));
    EXPECT_EQ(text("StatusPanel").toStdString(), "Считать содержимое микросхемы в буфер");
    form->pointerOver(widget("tbCheck"));
    EXPECT_EQ(text("StatusPanel").toStdString(), "Прочитать сигнатурные байт");
    form->pointerOver(widget("lbMemSize"));
    EXPECT_EQ(text("StatusPanel").toStdString(), "");
    form->pointerOver(widget("btLockBits"));
    EXPECT_EQ(text("StatusPanel").toStdString(), HintLockBits);
}

TEST_F(MainForm, SelectingFromCodeRunsNoHandlerButSettingAutoDoes) {
    create();
    // setCurrentIndex() does not emit activated(), so the size label, CurrentChip and ProgVoltage
    // stay as they were. setChecked() does emit a signal when the state changes, so the mode
    // handler runs and unlocks the list.
    chipList()->setCurrentIndex(7);
    EXPECT_EQ(text("lbMemSize").toStdString(), "4096 байт");
    EXPECT_EQ(state.CurrentChip, 0);
    uppList()->setCurrentIndex(1);
    EXPECT_EQ(state.ProgVoltage, 5);
    autoBox()->setChecked(false);
    EXPECT_TRUE(chipList()->isEnabled());
}

// What the window must show after one chip choice. The steps run one after another on the same
// window, so a value may come from the step before.
struct ChipStateCase {
    int row;
    const char* memSize;
    const char* upp;
    bool uppEnabled;
    uint8_t progVoltage;
    bool lock3;
    bool eepromControls; // cbEEPROM, cbSPIEN, cbRCEN, btReadFuseAndLock
    // Still 128 after the change to AT89C52: a chip without EEPROM leaves the view at the size of
    // the last one that had it.
    int eepromMaxAdres;
};

TEST_F(MainForm, ManualChoiceOfAt90S2313ThenAt89C52) {
    create();
    autoBox()->setChecked(false);
    const ChipStateCase steps[] = {
        {7, "2048 байт", "12", false, 12, false, true, 128},
        {1, "8192 байт", "12", true, 12, true, false, 128},
    };
    for (const ChipStateCase& step : steps) {
        // The second step also checks the way back: AT89C52 must enable cbLock3 and the voltage
        // list again, which AT90S2313 had disabled, and disable the EEPROM controls.
        SCOPED_TRACE(step.row);
        chooseChip(step.row);
        EXPECT_EQ(text("lbMemSize").toStdString(), step.memSize);
        EXPECT_EQ(uppList()->currentText().toStdString(), step.upp);
        EXPECT_EQ(uppList()->isEnabled(), step.uppEnabled);
        EXPECT_EQ(state.ProgVoltage, step.progVoltage);
        EXPECT_EQ(state.CurrentChip, step.row);
        EXPECT_EQ(enabled("cbLock3"), step.lock3);
        for (const char* name : {"cbEEPROM", "cbSPIEN", "cbRCEN", "btReadFuseAndLock"})
            EXPECT_EQ(enabled(name), step.eepromControls) << name;
        EXPECT_EQ(form->EepromAvailable(), step.eepromControls);
        EXPECT_TRUE(enabled("mnSave"));
        EXPECT_EQ(form->EepromView()->MaxAdres(), step.eepromMaxAdres);
        EXPECT_EQ(form->FlashView()->MaxAdres(),
                  ChipTable[static_cast<size_t>(step.row)].FlashSize);
    }
}

TEST_F(MainForm, EepromTabWithoutEepromDisablesCommandsUntilFlashTab) {
    create();
    // The chip has no EEPROM, so on this tab both views are hidden and the commands on a memory
    // are off. Reading the signature needs no memory, so tbCheck stays enabled.
    chooseTab(1);
    EXPECT_TRUE(form->FlashView()->isHidden());
    EXPECT_TRUE(form->EepromView()->isHidden());
    EXPECT_FALSE(enabled("lbAdres"));
    EXPECT_FALSE(enabled("lbData"));
    EXPECT_TRUE(fiveButtons(false));
    EXPECT_TRUE(enabled("tbCheck"));
    EXPECT_TRUE(enabled("mnSave")); // only the chip choice takes the menu item away

    autoBox()->setChecked(false);
    chooseChip(0); // AT89C51 chosen while the EEPROM tab is shown
    // Choosing a chip without EEPROM while its tab is shown does disable mnSave; going back to the
    // flash tab must enable it again.
    EXPECT_FALSE(enabled("mnSave"));
    EXPECT_TRUE(fiveButtons(false));

    chooseTab(0);
    EXPECT_FALSE(form->FlashView()->isHidden());
    EXPECT_TRUE(form->EepromView()->isHidden());
    EXPECT_TRUE(enabled("lbAdres"));
    EXPECT_TRUE(enabled("lbData"));
    EXPECT_TRUE(fiveButtons(true));
    EXPECT_TRUE(enabled("mnSave"));
}

TEST_F(MainForm, EepromTabWithAt90SShowsItsView) {
    create();
    autoBox()->setChecked(false);
    chooseTab(1);
    // The chip is chosen with the EEPROM tab already open, so the chip handler itself has to show
    // the view, with 64 bytes for this row. The tab is then left and opened again to check the
    // other way in.
    chooseChip(6);
    EXPECT_FALSE(form->EepromView()->isHidden());
    EXPECT_EQ(form->EepromView()->MaxAdres(), 64);
    EXPECT_TRUE(fiveButtons(true));
    EXPECT_TRUE(enabled("lbAdres"));
    chooseTab(0);
    chooseTab(1);
    EXPECT_FALSE(form->EepromView()->isHidden());
    EXPECT_TRUE(form->FlashView()->isHidden());
}

TEST_F(MainForm, ClearingAutoEnablesVoltageListExceptForTwoListPositions) {
    struct Case {
        int row;
        bool uppEnabled;
    };
    // AT89C2051 keeps it locked; AT89C4051 and the AT90S chips get it, as the rule says.
    for (const Case c :
         {Case{3, false}, Case{4, false}, Case{5, true}, Case{7, true}, Case{0, true}}) {
        create();
        // Moves the list without running the chip handler, so CurrentChip stays 0. Rows 3 and 4
        // still keep the voltage locked, which shows that the rule looks at the position in the
        // list.
        chipList()->setCurrentIndex(c.row);
        autoBox()->setChecked(false);
        EXPECT_EQ(uppList()->isEnabled(), c.uppEnabled) << c.row;
        EXPECT_TRUE(chipList()->isEnabled());
        autoBox()->setChecked(true);
        EXPECT_FALSE(uppList()->isEnabled());
        EXPECT_FALSE(chipList()->isEnabled());
        // The window holds a reference to the link, so it is destroyed before the next create()
        // replaces that link.
        form.reset();
    }
}

TEST_F(MainForm, VoltageChoice) {
    create();
    autoBox()->setChecked(false);
    uppList()->setCurrentIndex(1);
    // activated() is emitted because the handler listens to the user's choice; entry 1 sets 12
    // volts and entry 0 sets 5.
    emit uppList()->activated(1);
    EXPECT_EQ(state.ProgVoltage, 12);
    uppList()->setCurrentIndex(0);
    emit uppList()->activated(0);
    EXPECT_EQ(state.ProgVoltage, 5);
}

TEST_F(MainForm, CursorMovedShowsAddressAndByteOfTheShownView) {
    create();
    // Different bytes at one address show which image the label is read from: 3C for flash, A5 for
    // EEPROM.
    form->image(mkFlash).bytes()[0x01A0] = 0x3C;
    form->image(mkEeprom).bytes()[0x01A0] = 0xA5;
    form->CursorMoved(0x01A0);
    EXPECT_EQ(text("lbAdres").toStdString(), "Адрес: 01A0");
    EXPECT_EQ(text("lbData").toStdString(), "Данные: 3C");

    autoBox()->setChecked(false);
    chooseChip(7);
    chooseTab(1);
    EXPECT_EQ(text("lbAdres").toStdString(), "Адрес: 01A0"); // kept until the next move
    // 1A0h lies past the 128 bytes of this chip's EEPROM, yet its byte is shown: the lookup goes
    // by the image buffer, not by the size of the chosen chip.
    form->CursorMoved(0x01A0);
    EXPECT_EQ(text("lbData").toStdString(), "Данные: A5");
    form->CursorMoved(0x7FFF);
    EXPECT_EQ(text("lbAdres").toStdString(), "Адрес: 7FFF");
}

TEST_F(MainForm, ResizingRecordsPlacementButMaximizingDoesNot) {
    create();
    form->show();
    // Sizes and positions reach the window through events, so they are processed before
    // SavedPlacement is read.
    form->setGeometry(60, 40, 700, 500);
    QApplication::processEvents();
    EXPECT_EQ(state.SavedPlacement.Width, 700);
    EXPECT_EQ(state.SavedPlacement.Height, 500);
    EXPECT_EQ(state.SavedPlacement.Left, 60);
    EXPECT_EQ(state.SavedPlacement.Top, 40);

    // The size of the maximized window must not replace 700 x 500, or the normal size would be
    // lost for the next start. WindowNormal becomes false to record the state instead.
    form->showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(form->isMaximized());
    EXPECT_EQ(state.SavedPlacement.Width, 700);
    EXPECT_EQ(state.SavedPlacement.Height, 500);
    EXPECT_FALSE(form->windowSettings().WindowNormal);

    // Back in the normal state, resizing is recorded again.
    form->showNormal();
    form->resize(720, 520);
    QApplication::processEvents();
    EXPECT_EQ(state.SavedPlacement.Width, 720);
    EXPECT_EQ(state.SavedPlacement.Height, 520);
}

TEST_F(MainForm, LayoutFollowsTheWindowSize) {
    create();
    form->show();
    form->resize(800, 600);
    QApplication::processEvents();
    QWidget* client = form->centralWidget();
    QWidget* group = widget("GroupBox1");
    QWidget* tab = widget("TabControl1");
    // The expected values are worked out from the actual client area, not fixed, because the menu
    // and the status bar take a height that depends on the platform's fonts.
    EXPECT_EQ(group->height(), client->height() - group->y() - 4 - 25);
    EXPECT_EQ(tab->x(), group->width() + group->x() + 4);
    EXPECT_EQ(tab->width(), client->width() - 6 - tab->x());
    EXPECT_EQ(tab->height(), client->height() - 4 - tab->y() - 25);
    // The view leaves 4 pixels on each side, hence the width less 8. It starts at 48 and is 53
    // less than the tab in height, which leaves 5 below it.
    const QRect view = form->FlashView()->geometry();
    EXPECT_EQ(view.top(), 48);
    EXPECT_EQ(view.left(), 4);
    EXPECT_EQ(view.width(), tab->width() - 8);
    EXPECT_EQ(view.height(), tab->height() - 53);
    // The hidden view is laid out as well, so changing the tab shows it in the same place.
    EXPECT_EQ(form->EepromView()->geometry(), view);
}

TEST_F(MainForm, SavedPlacementAppliesOnlyWithRecentFiles) {
    WindowPlacement saved;
    saved.Left = 100;
    saved.Top = 80;
    saved.Width = 900;
    saved.Height = 600;
    // The hook runs while create() constructs the window, so it has to be set before. It fills in
    // both the placement and a recent file, as the placement counts only when that list is not
    // empty.
    services.onLoad = [&](ProgramState&, WindowSettings&) {
        state.SavedPlacement = saved;
        state.RecentFiles = {"/tmp/a.hex"};
    };
    create();
    // Loading only marks the placement as pending. It is applied when the window is shown, and
    // that clears the flag.
    EXPECT_TRUE(state.PlacementPending);
    form->show();
    QApplication::processEvents();
    EXPECT_FALSE(state.PlacementPending);
    EXPECT_EQ(form->geometry(), QRect(100, 80, 900, 600));
}

TEST_F(MainForm, WithoutRecentFilesTheDesignPlacementStays) {
    // The saved values differ from the designed place in left, top and height, so using any of
    // these by mistake would show.
    services.onLoad = [&](ProgramState&, WindowSettings&) {
        state.SavedPlacement = {5, 5, 1000, 700, true};
    };
    create();
    EXPECT_FALSE(state.PlacementPending);
    form->show();
    QApplication::processEvents();
    EXPECT_FALSE(form->isMaximized());
    EXPECT_EQ(form->geometry().topLeft(), QPoint(49, 14));
    EXPECT_EQ(form->height(), 435);
}

TEST_F(MainForm, ConfiguredPortThatOpensIsUsedAndChecked) {
    services.onLoad = [&](ProgramState&, WindowSettings&) { state.ConfiguredPort = "COM3"; };
    create();
    // Without the setting PortName would be COM1, the first port present. The configured port
    // replaces it and gets the check mark.
    EXPECT_EQ(state.PortName, "COM3");
    EXPECT_TRUE(action("N3C2h1")->isChecked());
    EXPECT_FALSE(action("N378H1")->isChecked());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(MainForm, ConfiguredPortMissingFallsBackWithTwoMessages) {
    services.onLoad = [&](ProgramState&, WindowSettings&) { state.ConfiguredPort = "COM4"; };
    create();
    // The first message reports the failed opening, the second says which port is used instead and
    // carries the system's error text as its detail. COM1 is then checked in the menu, unlike at a
    // start with no port configured.
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].caption, LinkTexts::OpenPortCaption);
    EXPECT_EQ(prompts.messages[0].text, "Ошибка при открытии порта COM4.");
    EXPECT_EQ(prompts.messages[1].caption, "Открытие порта");
    EXPECT_EQ(prompts.messages[1].text,
              "Невозможно использовать порт COM4,\r\nзаписанный в файле конфигурации.\r\n"
              "Будет использован порт COM1.");
    EXPECT_EQ(prompts.messages[1].icon, MessageIcon::Warning);
    EXPECT_NE(prompts.messages[1].detail.find("/dev/fake-COM4: Permission denied"),
              std::string::npos);
    EXPECT_EQ(state.PortName, "COM1");
    EXPECT_TRUE(action("N378H1")->isChecked());
    EXPECT_NE(link->port(), nullptr);
}

TEST_F(MainForm, PortMenuMovesTheCheckOnlyOnSuccess) {
    create();
    action("N3C2h1")->trigger();
    EXPECT_EQ(state.PortName, "COM3");
    EXPECT_TRUE(action("N3C2h1")->isChecked());

    opener->present.erase("COM1");
    // trigger() does nothing on a disabled action, so the item is enabled to make sure that the
    // opening is tried.
    action("N378H1")->setEnabled(true);
    action("N378H1")->trigger();
    EXPECT_EQ(state.PortName, "COM3");
    // A checkable action changes its own mark when triggered, before its handler has tried the
    // port. After a failure the mark must therefore be put back on the port still in use.
    EXPECT_FALSE(action("N378H1")->isChecked());
    EXPECT_TRUE(action("N3C2h1")->isChecked());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "Ошибка при открытии порта COM1.");

    // Choosing the port in use again reopens it and keeps the mark.
    action("N3C2h1")->trigger();
    EXPECT_TRUE(action("N3C2h1")->isChecked());
    EXPECT_EQ(state.PortName, "COM3");
}

TEST_F(MainForm, ClosingSavesRemindsThenClosesPortAndFreesViews) {
    create();
    // The deletion of the view adds its own entry, so its place in the order can be checked. The
    // log is cleared next to drop what was recorded during creation.
    QObject::connect(form->FlashView(), &QObject::destroyed, [&] { log.push_back("free views"); });
    log.clear();
    form->close();
    // The settings are saved and the reminder shown while the port is still open; the port is
    // closed before the views are freed.
    EXPECT_EQ(log, (EventLog{"save", "modal WarningForm", "close COM1", "free views"}));
    EXPECT_EQ(link->port(), nullptr);
    // The accessors give null after closing instead of a pointer to a freed view, so code that
    // runs later can test for it.
    EXPECT_EQ(form->FlashView(), nullptr);
    EXPECT_EQ(form->EepromView(), nullptr);
    EXPECT_TRUE(chipList()->isEnabled());
}

TEST_F(MainForm, NoReminderWhenSwitchedOffAndExitSavesTwice) {
    create();
    state.NotEndMessage = true;
    log.clear();
    form->mnExitClick();
    // The exit command saves once itself and then closes the window, which saves again. With
    // NotEndMessage set, no reminder comes between that and closing the port.
    EXPECT_EQ(log, (EventLog{"save", "save", "close COM1"}));
}

TEST_F(MainForm, SmallWindowsOpenModally) {
    create();
    log.clear();
    form->mnOptionClick();
    form->N14Click();
    form->N17Click();
    EXPECT_EQ(log, (EventLog{"modal fmOption", "modal fmVersion", "help 0"}));
}

} // namespace

namespace {

// Every caption fits its control at the fonts the machine has.
TEST_F(MainForm, NoCaptionIsCut) {
    create();
    autoBox()->setChecked(false);
    chooseChip(7); // the longest size text and every control enabled
    form->show();
    QApplication::processEvents();
    for (QWidget* w : form->findChildren<QWidget*>()) {
        // Hidden widgets are passed over, and so are unnamed ones, which may be internal parts of
        // larger controls.
        if (!w->isVisible() || w->objectName().isEmpty())
            continue;
        if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) ||
            qobject_cast<QPushButton*>(w)) {
            EXPECT_LE(w->sizeHint().width(), w->width()) << w->objectName().toStdString();
        }
    }
    // The text of these two labels changes as the cursor moves, so they are measured again with
    // another address.
    form->CursorMoved(0x7FF0);
    EXPECT_LE(find<QLabel>("lbAdres")->sizeHint().width(), find<QLabel>("lbAdres")->width());
    EXPECT_LE(find<QLabel>("lbData")->sizeHint().width(), find<QLabel>("lbData")->width());
}

} // namespace

namespace {

TEST_F(MainForm, PointerMovesUpdateTheStatusText) {
    create();
    form->show();
    QApplication::processEvents();
    QWidget* read = widget("tbReadChip");
    // Sends a real mouse move instead of calling pointerOver(), so it also checks that the events
    // reach the status bar. The window must be shown first, since a hidden one receives no pointer
    // events.
    QTest::mouseMove(read, read->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(text("StatusPanel").toStdString(), "Считать содержимое микросхемы в буфер");
    QWidget* write = widget("tbChipWrite");
    QTest::mouseMove(write, write->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(text("StatusPanel").toStdString(), "Записать данные из буфера в микросхему");
}

} // namespace

TEST_F(MainForm, ViewFontDialogGoesThroughThePrompts) {
    create();
    THexDump* view = form->FlashView();
    ASSERT_NE(view, nullptr);
    auto* fontItem = view->findChild<QAction*>("FontItem");
    ASSERT_NE(fontItem, nullptr);

    // Cancelled: the font stays. The dialog starts on the face the view draws with, which
    // need not be the family it asked for.
    const QString before = view->viewFont().family();
    // No answer has been queued in the prompts, which counts as cancelling. The request is
    // recorded all the same, so the font offered to the dialog can be checked.
    fontItem->trigger();
    ASSERT_EQ(prompts.fontRequests.size(), 1u);
    EXPECT_EQ(prompts.fontRequests[0].family, QFontInfo(view->viewFont()).family().toStdString());
    EXPECT_EQ(prompts.fontRequests[0].pixelSize, view->viewFont().pixelSize());
    EXPECT_FALSE(prompts.fontRequests[0].bold);
    EXPECT_EQ(view->viewFont().family(), before);

    // Chosen: the view takes the family, size and style, and the next dialog starts there.
    prompts.fontAnswers.push_back(FontChoice{"DejaVu Sans Mono", 20, true, false});
    // Uses up the one queued answer. family() gives the name asked for, not the face found for it,
    // so the check holds even where that font is not installed.
    fontItem->trigger();
    ASSERT_EQ(prompts.fontRequests.size(), 2u);
    EXPECT_EQ(view->viewFont().family(), QString("DejaVu Sans Mono"));
    EXPECT_EQ(view->viewFont().pixelSize(), 20);
    EXPECT_TRUE(view->viewFont().bold());

    // With no answer left this one is cancelled again; what matters is that the request starts
    // from the 20 pixels and bold chosen before.
    fontItem->trigger();
    ASSERT_EQ(prompts.fontRequests.size(), 3u);
    EXPECT_EQ(prompts.fontRequests[2].pixelSize, 20);
    EXPECT_TRUE(prompts.fontRequests[2].bold);
}
