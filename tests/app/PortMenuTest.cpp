// The Port menu's device list, the port in the status bar, a device that goes away, the byte
// log of the port, and the end of the program on a termination signal.

#include "AppFakes.h"
#include "AtEventPass.h"
#include "SimWindowFixture.h"
#include "TranscriptText.h"
#include "app/AppTexts.h"
#include "app/ProgramAssembly.h"
#include "app/TStartForm.h"
#include "link/LinkTexts.h"
#include "platform/LineText.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Fixture with a made-up device tree in the test's temporary folder, so what the menu lists
// depends on the files a test creates and removes, not on the machine. SetUp builds only the tree.
// Each test calls createWindow itself, after preparing whatever the start of the window reads.
class PortMenu : public SimWindowFixture {
protected:
    void SetUp() override {
        root = fs::path(dir.path()) / "root";
        fs::create_directories(root / "dev/serial/by-id");
        terminal("ttyUSB0");
        // The target is relative to by-id: two steps up lead to dev, so the link resolves to
        // ttyUSB0 inside this root. ttyACM0 gets no link, which gives the tests one adapter with a
        // long name and one device without.
        fs::create_symlink("../../ttyUSB0", root / "dev/serial/by-id" / AdapterName);
        terminal("ttyACM0");
        // The path of the link, not of ttyUSB0 behind it. This is the name under which the port is
        // opened and remembered.
        adapter = (root / "dev/serial/by-id" / AdapterName).string();
    }

    // An ordinary file takes the place of a device node. The temporary stream closes at the end of
    // the statement, so the file is complete when the call returns.
    void terminal(const std::string& name) { std::ofstream(root / "dev" / name).put('\0'); }

    void createWindow(DeviceConfig config = {}) {
        create(std::move(config), AT89C2051);
        // Set after create, so the window has already started when it learns of this tree. Tests
        // therefore open the menu before they use its device items.
        form->setDeviceRoot(root.string());
    }

    QMenu* portMenu() { return find<QMenu>("N11"); }
    // The menu as the user opens it: its items' texts, separators as "-".
    std::vector<std::string> openMenu() {
        // Emitting the signal by hand makes the window refresh its list without showing a popup.
        // The actions must be read after it, or the texts would be those of the last opening.
        emit portMenu()->aboutToShow();
        std::vector<std::string> texts;
        for (QAction* a : portMenu()->actions())
            if (a->isVisible())
                texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
        return texts;
    }
    // Counts from zero in list order, so in the tree from SetUp item 0 is the linked adapter and
    // COM ports are not counted.
    QAction* deviceItem(int n) { return find<QAction>(("PortDevice" + std::to_string(n)).c_str()); }
    std::string portPanel() { return find<QLabel>("PortPanel")->text().toStdString(); }

    static constexpr const char* AdapterName = "usb-Maker_Serial_A1-if00-port0";
    fs::path root;
    std::string adapter;
};

TEST_F(PortMenu, ListsThePresentDevicesBelowTheComPortsEachTimeItOpens) {
    createWindow();
    // The linked adapter appears once, with its terminal in brackets. Its ttyUSB0 must not show up
    // again as an entry of its own, as ttyACM0 does.
    EXPECT_EQ(openMenu(),
              (std::vector<std::string>{"COM1", "COM2", "COM3", "COM4", "-",
                                        std::string(AdapterName) + "  (ttyUSB0)", "ttyACM0"}));

    // The window stays the same while the files change, so a list made only once would still show
    // ttyACM0 here.
    fs::remove(root / "dev/ttyACM0");
    terminal("ttyUSB1");
    EXPECT_EQ(openMenu(),
              (std::vector<std::string>{"COM1", "COM2", "COM3", "COM4", "-",
                                        std::string(AdapterName) + "  (ttyUSB0)", "ttyUSB1"}));

    fs::remove(root / "dev/serial/by-id" / AdapterName);
    fs::remove(root / "dev/ttyUSB0");
    fs::remove(root / "dev/ttyUSB1");
    // With no device left the separator has to go too, not just the items below it.
    EXPECT_EQ(openMenu(), (std::vector<std::string>{"COM1", "COM2", "COM3", "COM4"}));
}

TEST_F(PortMenu, ChoosingADeviceUsesItAndRemembersIt) {
    createWindow();
    EXPECT_EQ(portPanel(), "Порт: COM1 (sim:COM1)");
    DeviceModel usb(DeviceConfig{});
    opener.attach(adapter, usb);
    openMenu();
    // Drops what the start logged, so the single "save" expected below can only come from the
    // choice.
    services.log.clear();

    deviceItem(0)->trigger();

    EXPECT_EQ(state.PortName, adapter);
    EXPECT_TRUE(opener.isOpen(adapter));
    EXPECT_FALSE(opener.isOpen("COM1"));
    EXPECT_EQ(services.log, (std::vector<std::string>{"save"})); // [Options] Port is the path
    EXPECT_TRUE(deviceItem(0)->isChecked());
    EXPECT_FALSE(find<QAction>("N378H1")->isChecked());
    EXPECT_EQ(portPanel(), "Порт: " + adapter + " (sim:" + adapter + ")");

    form->N16Click();
    // The command's bytes are on the adapter's line, so commands really use the new port and not
    // only the displays changed.
    EXPECT_EQ(opener.line(adapter).sent(), (std::vector<uint8_t>{0x09, 0x01}));

    // Back on a COM port, the device loses its mark.
    find<QAction>("N378H1")->trigger();
    openMenu();
    EXPECT_FALSE(deviceItem(0)->isChecked());
    EXPECT_TRUE(find<QAction>("N378H1")->isChecked());
}

// A silent port in use beside an adapter: after its no-answer message the window names the
// other devices as its Port menu does, with their USB names, and opens none of them.
TEST_F(PortMenu, NoAnswerIsFollowedByTheOtherDevices) {
    // The USB names come from a tree shaped like Linux sysfs: the tty's "device" link leads into
    // the interface folder 1-2:1.0, and the id and name files are in 1-2 above it.
    const fs::path usb = root / "sys/devices/usb1/1-2";
    fs::create_directories(usb / "1-2:1.0/ttyUSB0");
    std::ofstream(usb / "idVendor") << "0403\n";
    std::ofstream(usb / "idProduct") << "6001\n";
    std::ofstream(usb / "manufacturer") << "FTDI\n";
    std::ofstream(usb / "product") << "FT232R USB UART\n";
    fs::create_directories(root / "sys/class/tty/ttyUSB0");
    // Relative to sys/class/tty/ttyUSB0: three steps up reach sys, from where devices/usb1 is
    // found.
    fs::create_symlink("../../../devices/usb1/1-2/1-2:1.0/ttyUSB0",
                       root / "sys/class/tty/ttyUSB0/device");
    DeviceConfig silent;
    silent.faults.silentFrom = 0;
    createWindow(silent);

    form->N16Click();

    // An ASSERT, because the lines below index the list and would read past its end if a message
    // were absent.
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].text, LinkTexts::NoAnswer);
    EXPECT_EQ(prompts.messages[1].caption, AppTexts::MenuPort);
    // ttyACM0 has no entry in the sysfs tree, so it is named without brackets. The line break that
    // ends each sysfs file must not get into the text.
    EXPECT_EQ(
        prompts.messages[1].text,
        AppTexts::OtherDevices("COM1", std::string(AdapterName) +
                                           " (ttyUSB0, FTDI FT232R USB UART)\r\nttyACM0\r\n"));
    EXPECT_EQ(prompts.messages[1].icon, MessageIcon::Information);
    EXPECT_FALSE(opener.isOpen(adapter));
    // Stricter than isOpen, which would also be false if the adapter had been opened and closed
    // again.
    EXPECT_EQ(opener.openCount(adapter), 0);
    EXPECT_EQ(state.PortName, "COM1");

    // Nothing more when no other device is there, nor after another command's answer.
    fs::remove(root / "dev/serial/by-id" / AdapterName);
    fs::remove(root / "dev/ttyUSB0");
    fs::remove(root / "dev/ttyACM0");
    prompts.messages.clear();
    form->N16Click();
    EXPECT_EQ(prompts.messages.size(), 1u);
}

TEST_F(PortMenu, TheRememberedDeviceIsOpenedAtTheNextStart) {
    DeviceModel usb(DeviceConfig{});
    opener.attach(adapter, usb);
    // The hook fills the state while the settings load, so it must be set before createWindow
    // starts the window.
    services.onLoad = [this](ProgramState& s) { s.ConfiguredPort = adapter; };
    createWindow();

    EXPECT_EQ(state.PortName, adapter);
    EXPECT_TRUE(opener.isOpen(adapter));
    openMenu();
    EXPECT_TRUE(deviceItem(0)->isChecked());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(PortMenu, ADeviceThatCannotBeOpenedIsSaidAndTheOldPortStays) {
    createWindow();
    // Set after the start and before the click, so only the change of port fails and COM1 is in
    // use by then.
    opener.fail(adapter, "No such file or directory");
    openMenu();

    deviceItem(0)->trigger();

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "Ошибка при открытии порта " + adapter + ".");
    // The system's reason goes into the detail, while the text itself names only the port.
    EXPECT_NE(prompts.messages[0].detail.find("No such file or directory"), std::string::npos);
    EXPECT_EQ(state.PortName, "COM1");
    EXPECT_TRUE(opener.isOpen("COM1"));
    // Qt sets the mark of a checkable action on trigger by itself, so after a failed opening the
    // window has to take it back.
    EXPECT_FALSE(deviceItem(0)->isChecked());
}

// An adapter pulled out in use: its reads and writes fail at once; the command ends and the
// user is told the device is gone. Plugged back in, the next command takes it up again.
TEST_F(PortMenu, ADeviceGoneInUseIsSaidAndTakenUpAgainWhenBack) {
    createWindow();
    DeviceConfig gone;
    // With zero, choosing the device still works and the loss shows only when the command uses the
    // line.
    gone.faults.hangUpAfter = 0;
    DeviceModel pulled(gone);
    opener.attach(adapter, pulled);
    openMenu();
    deviceItem(0)->trigger();

    form->N16Click();

    ASSERT_EQ(prompts.messages.size(), 2u); // the command's own failure, then why
    EXPECT_EQ(prompts.messages[1].caption, "Порт");
    EXPECT_EQ(prompts.messages[1].text,
              "Связь с устройством sim:" + adapter +
                  " потеряна: адаптер отключён или неисправен.\r\nПодключите его снова (порт "
                  "откроется при следующей команде) или выберите другой порт в меню «Настройки» → "
                  "«Порт».");
    EXPECT_FALSE(opener.isOpen(adapter));
    EXPECT_EQ(portPanel(), "Порт: не открыт");

    DeviceModel back(DeviceConfig{});
    // Attached under the same path, the new model takes the place of the lost one. No menu choice
    // follows: the command alone must reopen the port.
    opener.attach(adapter, back);
    prompts.messages.clear();
    form->N16Click();
    EXPECT_TRUE(opener.isOpen(adapter));
    EXPECT_EQ(prompts.messages.size(), 0u);
    // The name outlives the loss of the device, which is how the next command knows what to open.
    EXPECT_EQ(state.PortName, adapter);
}

// Each row says which sources ask for the log: the option, the environment variable or both. The
// name becomes the suffix of the test's name.
struct ByteLogCase {
    const char* name;
    bool option;
    bool environment;
};

// The parameter interface stands beside the window fixture, so the TEST_F cases below can share
// the class. Those must not call GetParam, which has no value there.
class ByteLogOfTheWindow : public SimWindowFixture,
                           public testing::WithParamInterface<ByteLogCase> {
protected:
    void TearDown() override {
        // The variable belongs to the whole process and would switch the log on in later tests.
        // TearDown removes it even when an ASSERT has left the test early.
        unsetenv("TARNIX_TRACE");
        SimWindowFixture::TearDown();
    }
};

TEST_P(ByteLogOfTheWindow, HoldsEveryCallOfARead) {
    const ByteLogCase& c = GetParam();
    const std::string optionLog = dir.path() + "/" + AppTexts::ByteLogFileName;
    const std::string environmentLog = dir.path() + "/from-environment.log";
    if (c.environment)
        setenv("TARNIX_TRACE", environmentLog.c_str(), 1);
    // The folder, the option and the variable are all settled before create, because the port and
    // its log are already opened during the start.
    state.ProgramDir = dir.path() + "/";
    services.onLoad = [&](ProgramState& s) { s.ByteLog = c.option; };
    DeviceConfig config;
    config.chip = AT89C2051;
    config.flash = pattern(2048);
    create(config, AT89C2051);

    form->tbReadChipClick();

    const std::string log = c.environment ? environmentLog : optionLog;
    ASSERT_TRUE(fs::exists(log));
    // Compares two separate records of the same read, the log file and the simulated line's own
    // account, so a lost, added or misplaced call shows.
    EXPECT_EQ(loggedCalls(log), line().text());
    const std::string text = [&] {
        std::ifstream file(log);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }();
    // The raw file must also parse back into the bytes of both directions.
    const LineBytes logged = ParseLineBytes(text);
    ASSERT_TRUE(logged.ok()) << logged.error;
    EXPECT_EQ(logged.sent, line().sent());
    EXPECT_EQ(logged.received, line().received());
    if (c.environment) {
        EXPECT_FALSE(fs::exists(optionLog)); // the environment wins over the option
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, ByteLogOfTheWindow,
                         testing::Values(ByteLogCase{"Option", true, false},
                                         ByteLogCase{"Environment", false, true},
                                         ByteLogCase{"EnvironmentOverOption", true, true}),
                         CaseName<ByteLogCase>);

TEST_F(ByteLogOfTheWindow, SwitchedOffInTheOptionsTheLogStops) {
    state.ProgramDir = dir.path() + "/";
    services.onLoad = [](ProgramState& s) { s.ByteLog = true; };
    services.onModal = [this] { state.ByteLog = false; }; // as unticking it and OK
    create(DeviceConfig{}, AT89C2051);
    const std::string log = dir.path() + "/" + AppTexts::ByteLogFileName;
    form->N16Click();
    // The calls logged up to the first command. The second command runs after the option is off
    // and must add nothing to them.
    const std::string before = loggedCalls(log);

    form->mnOptionClick();
    form->N16Click();

    EXPECT_EQ(loggedCalls(log), before);
    // Without this the comparison above would also hold for a log that had never been written.
    EXPECT_FALSE(before.empty());
    EXPECT_TRUE(opener.isOpen("COM1"));
}

TEST_F(ByteLogOfTheWindow, ALogThatCannotBeWrittenIsSaidAndThePortWorks) {
    // Nothing creates this folder, so the log file cannot be opened in it when the start opens the
    // port.
    state.ProgramDir = dir.path() + "/no-such-folder/";
    services.onLoad = [](ProgramState& s) { s.ByteLog = true; };
    create(DeviceConfig{}, AT89C2051);

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, AppTexts::ByteLogCaption.russian());
    EXPECT_FALSE(prompts.messages[0].detail.empty());
    prompts.messages.clear();
    form->N16Click();
    EXPECT_EQ(line().sent(), (std::vector<uint8_t>{0x09, 0x01}));
}

// A termination signal ends the program as the exit command does, without the exit reminder
// that nobody may be there to answer.
TEST(TerminationSignal, EndsTheProgramWithSettingsSavedAndThePortClosed) {
    DeviceModel device;
    SimPortOpener opener;
    opener.attach("COM1", device);
    RecordingPrompts prompts;
    EventLog log;
    FakeServices services(log);
    // Declared last and so destroyed first, while the opener, prompts and services it was given
    // pointers to still exist.
    ProgramAssembly program({&opener, &prompts, &services});
    program.start(*qobject_cast<QApplication*>(QCoreApplication::instance())).FormShow();
    ASSERT_NE(program.mainForm(), nullptr);
    ASSERT_TRUE(opener.isOpen("COM1"));
    // Removes the entries of the start, so the saves and dialogs counted below belong to the end
    // of the program.
    log.clear();
    bool closed = false;
    QObject::connect(program.mainForm(), &TMainForm::closed, [&] { closed = true; });

    // The handler runs before raise returns, but the closing itself waits for the event loop.
    std::raise(SIGTERM);
    QCoreApplication::processEvents(); // the handler has written the pipe: one pass reads it

    EXPECT_TRUE(closed);
    EXPECT_FALSE(opener.isOpen("COM1"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "save"), 2); // as the exit command saves
    // rfind with position 0 tests for a prefix. Any entry starting with "modal" would mean that a
    // dialog had waited for an answer.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& e) { return e.rfind("modal", 0) == 0; }),
              0);
}

TEST(TerminationSignal, DuringATransferStopsItCleanlyFirst) {
    DeviceConfig config;
    config.chip = AT89C2051;
    config.flash = pattern(2048);
    DeviceModel device(config);
    SimPortOpener opener;
    opener.attach("COM1", device);
    RecordingPrompts prompts;
    EventLog log;
    FakeServices services(log);
    ProgramAssembly program({&opener, &prompts, &services});
    program.start(*qobject_cast<QApplication*>(QCoreApplication::instance())).FormShow();
    TMainForm& form = *program.mainForm();
    form.findChild<QCheckBox*>("cbAuto")->setChecked(false);
    auto* chips = form.findChild<QComboBox*>("cbChipName");
    chips->setCurrentIndex(AT89C2051);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // window is told by hand.
    emit chips->activated(AT89C2051);
    form.readForm().setKeepAliveInterval(0);
    bool closed = false;
    QObject::connect(&form, &TMainForm::closed, [&] { closed = true; });
    // The text and the write count checked at the end then cover the read alone, without the
    // start's traffic.
    opener.line("COM1").clear();
    // Raises the signal from event processing while the read runs. The object has to live until
    // the command returns.
    AtEventPass kill(2, [] { std::raise(SIGTERM); });

    form.tbReadChipClick();
    EXPECT_FALSE(closed); // not under the running command
    QCoreApplication::processEvents();

    EXPECT_TRUE(closed);
    EXPECT_FALSE(opener.isOpen("COM1"));
    const std::string line = opener.line("COM1").text();
    EXPECT_EQ(line.substr(line.size() - 4), "W 05"); // the read ended cleanly
    // The bound is 3 + 64 + 1 = 68 writes. Staying below it shows that the read stopped before it
    // had gone through all 2048 bytes.
    EXPECT_LT(opener.line("COM1").writeCalls(), 3 + 2048 / 32 + 1);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text.rfind("Чтение прервано.", 0), 0u);
}

} // namespace
