#include "AppFakes.h"
#include "AppTexts.h"
#include "DeviceModel.h"
#include "ProgramAssembly.h"
#include "RecordingPrompts.h"
#include "SimPortOpener.h"
#include "TMainForm.h"
#include "TStartForm.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class StartForm : public testing::Test {
protected:
    std::unique_ptr<TStartForm> create(std::set<std::string> present, std::string tool) {
        opener = std::make_unique<FakePortOpener>(std::move(present), &log);
        StartServices services;
        services.openMainWindow = [this] { log.push_back("main window"); };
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
    EXPECT_EQ(state.PortMask, 0x0A);
    EXPECT_EQ(state.PortName, "COM2");
    form->FormShow();
    EXPECT_EQ(log, EventLog{"main window"});
    EXPECT_TRUE(form->isHidden());
}

TEST_F(StartForm, NoPortAndNoToolCentresTwoButtons) {
    auto form = create({}, "");
    form->FormShow();
    EXPECT_FALSE(form->isHidden());
    EXPECT_TRUE(button(*form, "Button3")->isHidden());
    EXPECT_EQ(button(*form, "Button1")->geometry(), QRect(109, buttonTop(*form), 102, 25));
    EXPECT_EQ(button(*form, "Button2")->geometry(), QRect(216, buttonTop(*form), 102, 25));
    EXPECT_TRUE(log.empty());
    form->close();
}

TEST_F(StartForm, NoPortWithToolKeepsDesignedPlacesAndStartsTheTool) {
    auto form = create({}, "/usr/bin/hardinfo");
    form->FormShow();
    EXPECT_FALSE(button(*form, "Button3")->isHidden());
    EXPECT_EQ(button(*form, "Button3")->geometry(), QRect(59, buttonTop(*form), 102, 25));
    EXPECT_EQ(button(*form, "Button1")->geometry(), QRect(167, buttonTop(*form), 102, 25));
    EXPECT_EQ(button(*form, "Button2")->geometry(), QRect(275, buttonTop(*form), 102, 25));
    button(*form, "Button3")->click();
    button(*form, "Button2")->click();
    EXPECT_EQ(log, (EventLog{"start /usr/bin/hardinfo", "help 110"}));
    button(*form, "Button1")->click();
    EXPECT_TRUE(form->isHidden());
}

TEST_F(StartForm, TextsStayAndReasonsGoToTheTooltip) {
    auto form = create({}, "");
    form->FormShow();
    auto* label1 = form->findChild<QLabel*>("Label1");
    auto* label2 = form->findChild<QLabel*>("Label2");
    EXPECT_EQ(label1->text().toStdString(), AppTexts::NoPorts);
    EXPECT_EQ(label2->text().toStdString(), AppTexts::WillEnd);
    EXPECT_EQ(form->windowTitle().toStdString(), AppTexts::StartCaption);
    EXPECT_EQ(button(*form, "Button3")->text().toStdString(), AppTexts::StartMsInfo);
    EXPECT_EQ(button(*form, "Button1")->text().toStdString(), AppTexts::Close);
    EXPECT_EQ(button(*form, "Button2")->text().toStdString(), AppTexts::Help);
    EXPECT_TRUE(label1->toolTip().contains("COM1: /dev/fake-COM1: Permission denied"));
    EXPECT_TRUE(label1->toolTip().contains("COM4: /dev/fake-COM4: Permission denied"));
    // The reasons are on the window itself, above the buttons, not only in a tooltip.
    auto* reasons = form->findChild<QLabel*>("Reasons");
    ASSERT_NE(reasons, nullptr);
    EXPECT_TRUE(reasons->isVisible());
    EXPECT_TRUE(reasons->text().contains("COM4: /dev/fake-COM4: Permission denied"));
    EXPECT_GE(reasons->geometry().top(), label2->geometry().bottom());
    EXPECT_LT(reasons->geometry().bottom(), buttonTop(*form));
    EXPECT_LE(form->findChild<QPushButton*>("Button1")->geometry().bottom(), form->height());
    form->close();
}

} // namespace

namespace {

TEST_F(StartForm, ButtonCaptionsFitTheirDesignedWidth) {
    auto form = create({}, "/usr/bin/hardinfo");
    for (const char* name : {"Button1", "Button2", "Button3"}) {
        QPushButton* b = button(*form, name);
        EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(b->text()) + 10, b->width()) << name;
    }
}

} // namespace

namespace {

// The program as main() puts it together, on simulated ports.
TEST(ProgramAssembly, HandsOverToTheMainWindowWhenAPortIsFound) {
    DeviceModel device;
    SimPortOpener opener;
    opener.attach("COM2", device);
    RecordingPrompts prompts;
    EventLog log;
    FakeServices services(log);
    ProgramAssembly program({&opener, &prompts, &services});
    bool hooked = false;
    program.onMainWindow([&](TMainForm& form) { hooked = !form.isVisible(); });

    program.start(*qobject_cast<QApplication*>(QCoreApplication::instance())).FormShow();

    ASSERT_NE(program.mainForm(), nullptr);
    EXPECT_TRUE(hooked);
    EXPECT_TRUE(program.mainForm()->isVisible());
    EXPECT_EQ(program.state().PortName, "COM2");
    EXPECT_TRUE(opener.isOpen("COM2"));
    EXPECT_EQ(log.front(), "load");
    program.state().NotEndMessage = true;
    program.mainForm()->close();
    EXPECT_FALSE(opener.isOpen("COM2"));
}

TEST(ProgramAssembly, NoPortLeavesTheStartWindowAndNoMainWindow) {
    SimPortOpener opener;
    RecordingPrompts prompts;
    EventLog log;
    FakeServices services(log);
    ProgramAssembly program({&opener, &prompts, &services});

    TStartForm& start = program.start(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    start.FormShow();

    EXPECT_EQ(program.mainForm(), nullptr);
    EXPECT_EQ(program.state().PortMask, 0);
    start.hide();
}

} // namespace
