/*
 * Follows the program from the search for a port to either the main window or the no-port screen.
 * The first tests build the start window alone on a fake port opener, with services that write
 * each call into an event log, so that calls and their order can be compared in one go. The later
 * ones run the whole ProgramAssembly on simulated ports, where start() gives the start window and
 * its FormShow() decides which window appears. For USB adapters a temporary folder stands in for
 * the root of the file system, and the configuration folder is set through an environment
 * variable.
 */
#include "../files/TempDir.h"
#include "AppFakes.h"
#include "DeviceModel.h"
#include "RecordingPrompts.h"
#include "SimPortOpener.h"
#include "app/AppTexts.h"
#include "app/ProgramAssembly.h"
#include "app/TMainForm.h"
#include "app/TStartForm.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// A test holds the form in a local variable, so the form is gone before the log, state and opener
// it was built on.
class StartForm : public testing::Test {
protected:
    // Builds the form for a machine where just the ports in present open; an empty tool means that
    // no system information program was found. The form looks for ports while it is being built,
    // so state is already filled in on return. A second call in one test would replace the opener
    // under the first form.
    std::unique_ptr<TStartForm> create(std::set<std::string> present, std::string tool) {
        opener = std::make_unique<FakePortOpener>(std::move(present), &log);
        StartServices services;
        services.openMainWindow = [this] { log.push_back("main window"); };
        // The tool's name is captured by value, because the service can be called after create()
        // has returned and its argument is gone.
        services.findSystemInfoTool = [tool] { return SystemInfoTool{tool, {"-x"}}; };
        services.startProgram = [this](const SystemInfoTool& t) {
            log.push_back("start " + t.program);
        };
        services.showHelp = [this](int context) {
            log.push_back("help " + std::to_string(context));
        };
        auto form = std::make_unique<TStartForm>(state, *opener, services);
        log.clear(); // the probe's opens are tested elsewhere
        return form;
    }
    // The buttons sit under the list of reasons, which grows the window.
    int buttonTop(TStartForm& form) {
        const QLabel* reasons = form.findChild<QLabel*>("Reasons");
        return reasons->isVisible() ? 85 + reasons->height() + 6 : 85;
    }
    QPushButton* button(TStartForm& form, const char* name) {
        return form.findChild<QPushButton*>(name);
    }

    EventLog log;
    ProgramState state;
    std::unique_ptr<FakePortOpener> opener;
};

TEST_F(StartForm, PortFoundHandsOverWithoutShowingItself) {
    auto form = create({"COM2", "COM4"}, "");
    // The mask has one bit for each COM port, COM1 being the lowest: COM2 gives 0x02 and COM4
    // gives 0x08, together 0x0A. Of the ports found, the lower one is chosen.
    EXPECT_EQ(state.PortMask, 0x0A);
    EXPECT_EQ(state.PortName, "COM2");
    form->FormShow();
    EXPECT_EQ(log, EventLog{"main window"});
    EXPECT_TRUE(form->isHidden());
    // The no-port screen is built only when it is shown.
    EXPECT_EQ(form->findChild<QPushButton*>(), nullptr);
}

TEST_F(StartForm, NoPortAndNoToolCentresTwoButtons) {
    auto form = create({}, "");
    form->FormShow();
    EXPECT_FALSE(form->isHidden());
    EXPECT_TRUE(button(*form, "Button3")->isHidden());
    // With Button3 hidden the other two close up around the middle: each is 102 wide with 5
    // between them, so 109 + 102 + 5 = 216.
    EXPECT_EQ(button(*form, "Button1")->geometry(), QRect(109, buttonTop(*form), 102, 25));
    EXPECT_EQ(button(*form, "Button2")->geometry(), QRect(216, buttonTop(*form), 102, 25));
    // No port means no hand-over, so the main window service must not have been called.
    EXPECT_TRUE(log.empty());
    form->close();
}

TEST_F(StartForm, NoPortWithToolKeepsDesignedPlacesAndStartsTheTool) {
    auto form = create({}, "/usr/bin/hardinfo");
    form->FormShow();
    EXPECT_FALSE(button(*form, "Button3")->isHidden());
    // With a tool all three buttons keep a spacing of 6: 59 + 102 + 6 = 167, and 167 + 102 + 6 =
    // 275.
    EXPECT_EQ(button(*form, "Button3")->geometry(), QRect(59, buttonTop(*form), 102, 25));
    EXPECT_EQ(button(*form, "Button1")->geometry(), QRect(167, buttonTop(*form), 102, 25));
    EXPECT_EQ(button(*form, "Button2")->geometry(), QRect(275, buttonTop(*form), 102, 25));
    button(*form, "Button3")->click();
    button(*form, "Button2")->click();
    // The whole log is compared, so this checks the order of the two clicks and also that nothing
    // else was called.
    EXPECT_EQ(log, (EventLog{"start /usr/bin/hardinfo", "help 110"}));
    button(*form, "Button1")->click();
    EXPECT_TRUE(form->isHidden());
}

TEST_F(StartForm, TextsStayAndReasonsGoToTheTooltip) {
    auto form = create({}, "");
    form->FormShow();
    auto* label1 = form->findChild<QLabel*>("Label1");
    auto* label2 = form->findChild<QLabel*>("Label2");
    EXPECT_EQ(label1->text().toStdString(), AppTexts::NoPorts.russian());
    EXPECT_EQ(label2->text().toStdString(), AppTexts::WillEnd.russian());
    EXPECT_EQ(form->windowTitle().toStdString(), AppTexts::StartCaption.russian());
    EXPECT_EQ(button(*form, "Button3")->text().toStdString(), AppTexts::StartMsInfo.russian());
    EXPECT_EQ(button(*form, "Button1")->text().toStdString(), AppTexts::Close.russian());
    EXPECT_EQ(button(*form, "Button2")->text().toStdString(), AppTexts::Help.russian());
    EXPECT_TRUE(label1->toolTip().contains("COM1: /dev/fake-COM1: Permission denied"));
    EXPECT_TRUE(label1->toolTip().contains("COM4: /dev/fake-COM4: Permission denied"));
    // The reasons are on the window itself, above the buttons, not only in a tooltip.
    auto* reasons = form->findChild<QLabel*>("Reasons");
    ASSERT_NE(reasons, nullptr);
    EXPECT_TRUE(reasons->isVisible());
    EXPECT_TRUE(reasons->text().contains("COM4: /dev/fake-COM4: Permission denied"));
    EXPECT_GE(reasons->geometry().top(), label2->geometry().bottom());
    EXPECT_LT(reasons->geometry().bottom(), buttonTop(*form));
    // The window has to grow with the list of reasons, or the buttons pushed down by it would fall
    // outside.
    EXPECT_LE(form->findChild<QPushButton*>("Button1")->geometry().bottom(), form->height());
    form->close();
}

} // namespace

namespace {

TEST_F(StartForm, ButtonCaptionsFitTheirDesignedWidth) {
    auto form = create({}, "/usr/bin/hardinfo");
    form->FormShow();
    for (const char* name : {"Button1", "Button2", "Button3"}) {
        QPushButton* b = button(*form, name);
        // Leaves 10 pixels for the button's edges, so a caption may be at most 92 wide in a button
        // of 102.
        EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(b->text()) + 10, b->width()) << name;
    }
    form->close();
}

} // namespace

namespace {

// The program as main() puts it together, on simulated ports.
TEST(ProgramAssembly, HandsOverToTheMainWindowWhenAPortIsFound) {
    // The device, opener, prompts and services come before the program because it is given
    // pointers to them; they must outlive it.
    DeviceModel device;
    SimPortOpener opener;
    opener.attach("COM2", device);
    RecordingPrompts prompts;
    EventLog log;
    FakeServices services(log);
    ProgramAssembly program({&opener, &prompts, &services});
    bool hooked = false;
    // The hook has to run when the main window exists but is not yet on screen. If it ran later,
    // or not at all, hooked would stay false.
    program.onMainWindow([&](TMainForm& form) { hooked = !form.isVisible(); });

    program.start(*qobject_cast<QApplication*>(QCoreApplication::instance())).FormShow();

    ASSERT_NE(program.mainForm(), nullptr);
    EXPECT_TRUE(hooked);
    EXPECT_TRUE(program.mainForm()->isVisible());
    EXPECT_EQ(program.state().PortName, "COM2");
    EXPECT_TRUE(opener.isOpen("COM2"));
    // The settings must be loaded before any other logged service is used.
    EXPECT_EQ(log.front(), "load");
    program.state().NotEndMessage = true;
    program.mainForm()->close();
    // The main window holds the port open while it lives on screen; closing it must release the
    // port for other programs.
    EXPECT_FALSE(opener.isOpen("COM2"));
}

// A machine whose only serial device is a USB adapter: /dev/ttyUSB0 and its by-id link in
// a folder laid out like /, the adapter's name wired to the simulator. No COM port opens.
class UsbOnlyStart : public testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        root = dir.path() + "/root";
        fs::create_directories(root + "/dev/serial/by-id");
        // An ordinary file is enough here, since the simulated opener goes by the name and does
        // not open the file.
        std::ofstream(root + "/dev/ttyUSB0").put('\0');
        adapter = root + "/dev/serial/by-id/usb-Maker_Serial_A1-if00-port0";
        // The link's target is relative to the by-id folder: two levels up is root/dev, so it
        // leads to the file made above and stays inside the temporary folder.
        fs::create_symlink("../../ttyUSB0", adapter);
        configDir = dir.path() + "/config";
        fs::create_directories(configDir);
        // This changes the environment of the whole test process, so TearDown() takes it back for
        // the tests that follow.
        setenv("TARNIX_CONFIG_DIR", configDir.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("TARNIX_CONFIG_DIR");
        // The main window is missing when no port opened, and program is null if a test stopped
        // before startProgram(), so both are checked.
        if (program && program->mainForm()) {
            program->state().NotEndMessage = true;
            program->mainForm()->close();
        }
        if (start)
            start->hide();
    }
    // Tarnix.ini as the Port menu leaves it, and the configuration the window loads from it.
    void savePort(const std::string& port) {
        std::ofstream(configDir + "/Tarnix.ini") << "[Options]\nPort=" << port << "\n";
        services.onLoad = [port](ProgramState& s, WindowSettings&) { s.ConfiguredPort = port; };
    }
    void startProgram() {
        program =
            std::make_unique<ProgramAssembly>(ProgramAssembly::Parts{&opener, &prompts, &services});
        // The root is set before start(), where the search for devices takes place; otherwise the
        // real /dev of the machine would be searched.
        program->setDeviceRoot(root);
        start = &program->start(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        start->FormShow();
    }
    std::string portPanel() {
        return program->mainForm()->findChild<QLabel*>("PortPanel")->text().toStdString();
    }
    // The device items are filled in when the menu is about to open, so the signal is sent before
    // the item is looked up. Fetch the item again for each check instead of keeping the pointer.
    QAction* deviceItem() {
        QMenu* menu = program->mainForm()->findChild<QMenu*>("N11");
        emit menu->aboutToShow(); // as the user opens it
        return program->mainForm()->findChild<QAction*>("PortDevice0");
    }

    TempDir dir;
    std::string root, adapter, configDir;
    DeviceModel usb;
    SimPortOpener opener;
    RecordingPrompts prompts;
    EventLog log;
    FakeServices services{log};
    // Declared after everything it points to, so it is destroyed first.
    std::unique_ptr<ProgramAssembly> program;
    // Belongs to program and is valid only as long as program is.
    TStartForm* start = nullptr;
};

TEST_F(UsbOnlyStart, TheMainWindowOpensOnTheAdapter) {
    opener.attach(adapter, usb);
    startProgram();

    ASSERT_NE(program->mainForm(), nullptr);
    EXPECT_TRUE(start->isHidden());
    EXPECT_EQ(program->state().PortName, adapter);
    // A device opened by its path has no bit in the mask, so a mask of 0 does not by itself mean
    // that no port was found; PortName tells.
    EXPECT_EQ(program->state().PortMask, 0);
    EXPECT_TRUE(opener.isOpen(adapter));
    // The panel shows the port's name and, in brackets, the name the opener gives it, here "sim:"
    // and the same path.
    EXPECT_EQ(portPanel(), "Порт: " + adapter + " (sim:" + adapter + ")");
    ASSERT_NE(deviceItem(), nullptr);
    EXPECT_TRUE(deviceItem()->isChecked());
    EXPECT_TRUE(prompts.messages.empty());

    program->mainForm()->N16Click(); // the programmer answers on it
    // Bytes on the adapter's own line show that the main window really talks through it, and not
    // just that it displays its name.
    EXPECT_EQ(opener.line(adapter).sent(), (std::vector<uint8_t>{0x09, 0x01}));
}

TEST_F(UsbOnlyStart, TheSavedDeviceIsUsedBeforeCom1) {
    DeviceModel com1;
    // Both ports can be opened here, so the saved choice alone decides between them.
    opener.attach("COM1", com1);
    opener.attach(adapter, usb);
    savePort(adapter);
    startProgram();

    ASSERT_NE(program->mainForm(), nullptr);
    EXPECT_EQ(program->state().PortName, adapter);
    EXPECT_TRUE(opener.isOpen(adapter));
    EXPECT_EQ(opener.openCount("COM1"), 1); // the probe's, and the main window never
    EXPECT_FALSE(opener.isOpen("COM1"));
    EXPECT_EQ(portPanel(), "Порт: " + adapter + " (sim:" + adapter + ")");
    EXPECT_TRUE(deviceItem()->isChecked());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(UsbOnlyStart, NothingOpensAndTheNoPortScreenListsWhatWasTried) {
    opener.fail(adapter, "Permission denied");
    // The saved port is a by-id link that was not created, as after unplugging the adapter. It
    // must still be listed, so that the user sees which device the settings ask for.
    savePort(root + "/dev/serial/by-id/usb-Unplugged-if00-port0");
    startProgram();

    EXPECT_EQ(program->mainForm(), nullptr);
    EXPECT_FALSE(start->isHidden());
    const QString reasons = start->findChild<QLabel*>("Reasons")->text();
    // Each line has the port's name, the name the opener gives it, and the reason. Two COM ports
    // stand for those with nothing attached, the saved path for a missing device, and the adapter
    // for one that refuses to open.
    for (const std::string& line :
         {std::string("COM1: sim:COM1: "), std::string("COM4: sim:COM4: "),
          root + "/dev/serial/by-id/usb-Unplugged-if00-port0: sim:",
          adapter + ": sim:" + adapter + ": Permission denied"})
        EXPECT_TRUE(reasons.contains(QString::fromStdString(line))) << line;
    // The adapter under its by-id name only: /dev/ttyUSB0 is the same device.
    EXPECT_FALSE(reasons.contains(QString::fromStdString(root + "/dev/ttyUSB0")));
}

TEST(ProgramAssembly, NoPortLeavesTheStartWindowAndNoMainWindow) {
    SimPortOpener opener;
    RecordingPrompts prompts;
    EventLog log;
    FakeServices services(log);
    ProgramAssembly program({&opener, &prompts, &services});

    TStartForm& start = program.start(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    start.FormShow();

    // A null main window shows that it is not even built without a port, rather than built and
    // left hidden.
    EXPECT_EQ(program.mainForm(), nullptr);
    EXPECT_EQ(program.state().PortMask, 0);
    start.hide();
}

} // namespace
