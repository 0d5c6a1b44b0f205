/*
 * Runs the main window with the program's own AppServices, so that settings pass through a real
 * Tarnix.ini in a temporary directory while ports and prompts are fakes. A test may put the file
 * there with write(); create() then builds the window, and the test compares the shared
 * ProgramState, the controls and the text read back by ini(). The file must be written before
 * create(), because building the window is what loads it.
 */
#include "app/AppServices.h"
#include "MainFormFixture.h"
#include "view/THexDump.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The program's own services against a configuration file in a scratch directory.
class ConfigurationRoundTrip : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        state.ProgramDir = dir.path().toStdString() + "/";
        state.PortMask = 0x01;
        state.PortName = "COM1";
    }
    std::unique_ptr<TMainForm> create() {
        return std::make_unique<TMainForm>(state, link, prompts, services);
    }
    QString ini() {
        QFile file(dir.filePath("Tarnix.ini"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    }
    void write(const char* text) {
        QFile file(dir.filePath("Tarnix.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir dir;
    // Declared ahead of the opener and the link: members are destroyed in reverse order, and a
    // fake port records its close here from its destructor.
    EventLog log;
    ProgramState state;
    RecordingPrompts prompts;
    FakePortOpener opener{{"COM1", "COM2"}, &log};
    PortLink link{opener, state, prompts};
    AppServices services{prompts};
};

TEST_F(ConfigurationRoundTrip, FirstRunWritesDefaultsAndKeepsThePortFound) {
    auto form = create();
    EXPECT_EQ(state.ConfiguredPort, "x");
    EXPECT_EQ(state.PortName, "COM1");
    EXPECT_EQ(form->FlashView()->FontName(), "FixedSys");
    EXPECT_EQ(form->FlashView()->FontSize(), 9);
    // The test saved nothing itself, so building the window wrote this; the file holds x although
    // COM1 is in use.
    EXPECT_TRUE(ini().contains("Port=x"));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ConfigurationRoundTrip, ClosingStoresThePortInUseAndTheBounds) {
    write("[Options]\nPort=COM2\nNotEndMessage=1\n[Files]\n0=/tmp/a.hex\n"
          "[Position]\nState=UserDefined\nTop=30\nLeft=40\nWidth=700\nHeight=520\n");
    auto form = create();
    EXPECT_EQ(state.PortName, "COM2");
    EXPECT_TRUE(form->findChild<QAction*>("N278H1")->isChecked());
    form->show();
    QApplication::processEvents();
    // QRect takes left before top, so Left=40 and Top=30 appear in the opposite order to the file.
    EXPECT_EQ(form->geometry(), QRect(40, 30, 700, 520));
    ASSERT_TRUE(state.NotEndMessage); // otherwise the reminder would wait for a click
    form->close();
    const QString text = ini();
    EXPECT_TRUE(text.contains("Port=COM2"));
    EXPECT_TRUE(text.contains("Width=700"));
    EXPECT_TRUE(text.contains("State=UserDefined"));
    EXPECT_TRUE(prompts.messages.empty()); // no reminder box goes through the prompts
}

} // namespace
