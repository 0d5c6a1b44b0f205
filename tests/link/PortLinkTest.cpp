/*
 * Checks how the link switches between serial ports, what it falls back to when the new port does
 * not open, and which message the user gets. The fixture starts with COM1 open and configured, so
 * the counters of the fake opener already stand at one when a test begins. After a switch the
 * tests run a real signature read over the link, which shows that the port in use reaches a
 * working device and not just that the bookkeeping is right.
 */
#include "link/PortLink.h"
#include "DeviceModel.h"
#include "RecordingPrompts.h"
#include "SimPortOpener.h"
#include "link/LinkTexts.h"
#include "link/Protocol.h"

#include <gtest/gtest.h>

namespace {

// COM1 and COM2 have a programmer behind them; COM3 and COM4 do not open.
class ExchangePortTest : public ::testing::Test {
protected:
    // The ports must be attached before link.open(), which looks COM1 up in the opener. PortName
    // is set by hand here, while the tests expect ExchangePort to keep it current.
    void SetUp() override {
        opener.attach("COM1", com1);
        opener.attach("COM2", com2);
        opener.fail("COM3", "No such file or directory");
        opener.fail("COM4", "No such file or directory");
        state.PortName = "COM1";
        ASSERT_TRUE(link.open("COM1"));
        link.ConfigurePort();
    }

    // Needs a whole two-step exchange to succeed, so stale bytes on the line or a closed port make
    // it false.
    LinkStatus identifies() {
        IdBuffer id{};
        return ReadSignature(link.port(), id);
    }

    DeviceModel com1;
    DeviceModel com2;
    SimPortOpener opener;
    ProgramState state;
    RecordingPrompts prompts;
    // Declared last because it is built from the opener, state and prompts above; it is also
    // destroyed before them.
    PortLink link{opener, state, prompts};
};

TEST_F(ExchangePortTest, SwitchToThePortInUseReopensAndConfiguresIt) {
    EXPECT_TRUE(link.ExchangePort("COM1"));
    EXPECT_EQ(state.PortName, "COM1");
    // One opening from SetUp and one from the switch: choosing the port already in use is not
    // skipped.
    EXPECT_EQ(opener.openCount("COM1"), 2);
    EXPECT_EQ(opener.configureCount("COM1"), 2);
    EXPECT_TRUE(opener.isOpen("COM1"));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(identifies());
}

// Answers that waited on the line while the port was closed belong to no exchange of the
// reopened port.
TEST_F(ExchangePortTest, ReopeningDropsWhatWaitedOnTheLine) {
    const uint8_t readAdapter = cmdReadAdapter;
    ASSERT_EQ(link.port()->write(&readAdapter, 1), 1); // its answer is never read
    EXPECT_TRUE(link.ExchangePort("COM1"));
    EXPECT_EQ(opener.discardCount("COM1"), 2); // one per open
    // Had the unread adapter answer survived, this read would take it for its own reply and then
    // find the wrong bytes in the next step.
    EXPECT_TRUE(identifies());
}

TEST_F(ExchangePortTest, DiscardWithoutAPortDoesNothing) {
    link.close();
    link.discardInput();
    // The one discard belongs to the opening in SetUp; the call on the closed link adds none.
    EXPECT_EQ(opener.discardCount("COM1"), 1);
}

TEST_F(ExchangePortTest, SwitchToAnotherPortClosesTheOldOne) {
    EXPECT_TRUE(link.ExchangePort("COM2"));
    EXPECT_EQ(state.PortName, "COM2");
    EXPECT_FALSE(opener.isOpen("COM1"));
    EXPECT_TRUE(opener.isOpen("COM2"));
    EXPECT_EQ(opener.configureCount("COM2"), 1);
    EXPECT_TRUE(identifies());
    // A signature read sends two bytes, the adapter command and the signature command. Both must
    // arrive at COM2 and none at COM1.
    EXPECT_EQ(com2.receivedCount(), 2u);
    EXPECT_EQ(com1.receivedCount(), 0u);
}

TEST_F(ExchangePortTest, FailingPortFallsBackToThePreviousOne) {
    EXPECT_FALSE(link.ExchangePort("COM3"));

    // Exactly one message: the failure is reported, the successful return to COM1 is not.
    ASSERT_EQ(prompts.messages.size(), 1u);
    const MessageRequest& message = prompts.messages[0];
    EXPECT_EQ(message.text, "Ошибка при открытии порта COM3.");
    EXPECT_EQ(message.caption, "Открытие порта");
    EXPECT_EQ(message.icon, MessageIcon::Warning);
    EXPECT_EQ(message.buttons, MessageButtons::Ok);

    EXPECT_EQ(state.PortName, "COM1");
    EXPECT_TRUE(opener.isOpen("COM1"));
    // Opened again by the fall-back, so COM1 had been closed before COM3 was tried.
    EXPECT_EQ(opener.openCount("COM1"), 2);
    EXPECT_EQ(opener.configureCount("COM1"), 1) << "no configuration after the fall-back";
    EXPECT_TRUE(identifies());
}

TEST_F(ExchangePortTest, WithNeitherPortOpenTransactionsFailWithoutClaimingSilence) {
    // COM1 is open already, so this refusal takes effect only when the link tries to return to it.
    opener.fail("COM1", "Device or resource busy");
    EXPECT_FALSE(link.ExchangePort("COM3"));
    EXPECT_EQ(state.PortName, "COM1");
    EXPECT_EQ(link.port(), nullptr);

    const LinkStatus status = identifies();
    EXPECT_FALSE(status);
    // A missing port is a plain failure; reporting no answer would blame a programmer that was
    // never asked.
    EXPECT_FALSE(status.noAnswer());

    // Picking a port that opens repairs the state.
    EXPECT_TRUE(link.ExchangePort("COM2"));
    EXPECT_EQ(state.PortName, "COM2");
    EXPECT_TRUE(identifies());
}

TEST(ShowNoAnswerTest, ShowsTheOneNoAnswerMessageUnderTheStepsCaption) {
    RecordingPrompts prompts;
    ShowNoAnswer(prompts, LinkTexts::CaptionReadSignature);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "Чтение сигнатурных байт");
    // The caption comes from the caller, while this text is the same for whichever step went
    // unanswered.
    EXPECT_EQ(prompts.messages[0].text,
              "Компьютер не получает отклика от программатора.\r\n\r\nВозможные причины:\r\n\r\n"
              "1. Программатор выключен.\r\n2. Программатор не подключен к компьютеру.\r\n"
              "3. Неправильно выбран порт компьютера.\r\n"
              "4. Неисправен программатор или порт компьютера.");
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(prompts.messages[0].buttons, MessageButtons::Ok);
}

} // namespace
