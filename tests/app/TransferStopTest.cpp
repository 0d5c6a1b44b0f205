// Stopping a read or a programming run from its window, and the input made meanwhile.

#include "AtEventPass.h"
#include "SimWindowFixture.h"
#include "TranscriptText.h"
#include "app/TimeLeft.h"
#include "ops/OpsTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <functional>

namespace {

class TransferStop : public SimWindowFixture {
protected:
    void SetUp() override {
        config.chip = AT89C2051;
        config.flash = pattern(2048);
        create(config, AT89C2051);
        std::fill(flashBytes().begin(), flashBytes().end(), uint8_t{0xFF});
        form->readForm().setKeepAliveInterval(0);
        form->writeForm().setKeepAliveInterval(0);
    }

    void clickStop(ProgressWindow& window) { QTest::mouseClick(window.btStop(), Qt::LeftButton); }

    // A pointer click as the window system delivers it: to the top-level QWindow at the
    // control's place, which Qt then hands to the widget under the pointer.
    static void clickThroughWindow(QWidget* control) {
        QWidget* top = control->window();
        ASSERT_NE(top->windowHandle(), nullptr);
        const QPoint at = control->mapTo(top, control->rect().center());
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
    }

    DeviceConfig config;
};

TEST_F(TransferStop, ReadStopsAfterTheBlockOnItsWay) {
    // Pass 2 comes after block 0, with block 1 already asked for.
    AtEventPass stop(2, [this] { clickStop(form->readForm()); });
    std::fill(flashBytes().begin(), flashBytes().end(), uint8_t{0xEE});
    state.FlashFileName = "/tmp/user.hex";

    form->tbReadChipClick();

    EXPECT_EQ(line().text(), "W 0A, R1 8A, W 01, R1 81, W 02, R1 82, W 03, " +
                                 blockText(config.flash, 0) + ", W 03, " +
                                 blockText(config.flash, 32) + ", W 05");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "Чтение AT89C2051");
    EXPECT_EQ(prompts.messages[0].text,
              "Чтение прервано.\r\nОстановлено на адресе 0040h.\r\n"
              "Прочитана только часть памяти: данные после этого адреса в буфере прежние.");
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(std::equal(config.flash.begin(), config.flash.begin() + 64, flashBytes().begin()));
    EXPECT_EQ(flashBytes()[64], 0xEE);
    // The image is partly the chip's: saving must not put it over the user's file unasked.
    EXPECT_EQ(state.FlashFileName, "");
    EXPECT_FALSE(form->readForm().isVisible());
}

TEST_F(TransferStop, ProgrammingStopsAtTheNextReadyCode) {
    std::fill(device->flash().begin(), device->flash().end(), uint8_t{0xFF}); // erased
    std::copy_n(pattern(4).begin(), 4, flashBytes().begin());
    // Pass 3 comes after byte 1: the device's next ready code gets the end instead of data.
    AtEventPass stop(3, [this] { clickStop(form->writeForm()); });

    form->tbChipWriteClick();

    EXPECT_EQ(line().text(), "W 0A, R1 8A, W 01, R1 81, W 07, R1 87, W 0C, R1 8C, "
                             "R1 03, W 04, W 01, R1 0B, R1 03, W 04, W 08, R1 0B, R1 03, W 05");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "Программирование FLASH");
    EXPECT_EQ(prompts.messages[0].text,
              "Программирование прервано.\r\nОстановлено на адресе 0002h.\r\n"
              "Микросхема запрограммирована не полностью: с этого адреса данные не записаны.");
    EXPECT_EQ(device->flash()[1], 0x08);
    EXPECT_EQ(device->flash()[2], 0xFF);
    EXPECT_FALSE(form->writeForm().isVisible());
}

// The click reaches the window system's window before the button: it must get through there,
// while a click on the main window the same way is still dropped.
TEST_F(TransferStop, PointerClickThroughTheWindowSystemStopsTheRun) {
    form->show();
    AtEventPass stop(2, [this] {
        clickThroughWindow(find<QToolButton>("tbCompare"));
        clickThroughWindow(form->readForm().btStop());
    });

    form->tbReadChipClick();
    QCoreApplication::processEvents();

    EXPECT_EQ(line().text(), "W 0A, R1 8A, W 01, R1 81, W 02, R1 82, W 03, " +
                                 blockText(config.flash, 0) + ", W 03, " +
                                 blockText(config.flash, 32) + ", W 05");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages[0].text.find("Чтение прервано"), std::string::npos);
    EXPECT_NE(prompts.messages[0].text.find("0040h"), std::string::npos);
}

TEST_F(TransferStop, PointerClickThroughTheWindowSystemStopsProgramming) {
    form->show();
    std::fill(device->flash().begin(), device->flash().end(), uint8_t{0xFF}); // erased
    std::copy_n(pattern(4).begin(), 4, flashBytes().begin());
    AtEventPass stop(3, [this] { clickThroughWindow(form->writeForm().btStop()); });

    form->tbChipWriteClick();

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages[0].text.find("Программирование прервано"), std::string::npos);
    EXPECT_EQ(device->flash()[1], 0x08);
    EXPECT_EQ(device->flash()[2], 0xFF);
}

TEST_F(TransferStop, EscapeAnywhereStopsTheRun) {
    AtEventPass stop(1, [this] { QTest::keyClick(form.get(), Qt::Key_Escape); });

    form->tbReadChipClick();

    EXPECT_EQ(line().text(), "W 0A, R1 8A, W 01, R1 81, W 02, R1 82, W 05");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages[0].text.find("0000h"), std::string::npos);
}

TEST_F(TransferStop, StoppedCompareMarksNothingAndKeepsTheUserData) {
    std::fill(flashBytes().begin(), flashBytes().end(), uint8_t{0x11});
    state.FlashFileName = "/tmp/user.hex";
    AtEventPass stop(2, [this] { clickStop(form->readForm()); });

    form->tbCompareClick();

    EXPECT_EQ(state.FlashFileName, "/tmp/user.hex"); // the buffer is the file's again

    EXPECT_TRUE(
        std::all_of(flashBytes().begin(), flashBytes().end(), [](uint8_t b) { return b == 0x11; }));
    EXPECT_TRUE(std::all_of(form->image(mkFlash).marks().begin(),
                            form->image(mkFlash).marks().end(), [](uint8_t m) { return m == 1; }));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages[0].text.find("0040h"), std::string::npos);
}

TEST_F(TransferStop, ANewRunStartsUnstopped) {
    AtEventPass stop(1, [this] { clickStop(form->readForm()); });
    form->tbReadChipClick();
    line().clear();
    prompts.messages.clear();

    form->tbReadChipClick();

    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(line().sent().back(), 0x05);
    EXPECT_EQ(line().writeCalls(), 3 + 2048 / 32 + 1);
    EXPECT_TRUE(form->readForm().btStop()->isEnabled());
}

// A key or click made while a transfer runs must not run its command, then or afterwards
// (a Ctrl+E pressed during programming once opened the erase question when the run ended).
TEST_F(TransferStop, InputDuringATransferIsDropped) {
    form->show();
    find<QCheckBox>("CompareBox")->setChecked(false); // the programming run alone
    std::copy_n(pattern(4).begin(), 4, flashBytes().begin());
    AtEventPass press(2, [this] {
        QApplication::setActiveWindow(form.get());
        QTest::keyClick(form->windowHandle(), Qt::Key_E, Qt::ControlModifier);
        QTest::mouseClick(find<QToolButton>("tbReadChip"), Qt::LeftButton);
    });

    form->tbChipWriteClick();
    QCoreApplication::processEvents();

    EXPECT_TRUE(prompts.messages.empty()); // no erase question
    EXPECT_EQ(line().text(), "W 0A, R1 8A, W 01, R1 81, W 07, R1 87, W 0C, R1 8C, "
                             "R1 03, W 04, W 01, R1 0B, R1 03, W 04, W 08, R1 0B, "
                             "R1 03, W 04, W 0F, R1 0B, R1 03, W 04, W 16, R1 0B, R1 03, W 05");

    // The same key outside a transfer does ask: the key itself reached the window.
    QApplication::setActiveWindow(form.get());
    QTest::keyClick(form->windowHandle(), Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, OpsTexts::EraseConfirmCaption);
}

TEST_F(TransferStop, TimeLeftShowsOnTheWindowAndClearsForTheNextRun) {
    ProgressWindow& window = form->readForm();
    window.show("x", 0, 100);
    EXPECT_EQ(window.lbTimeLeft()->text(), "");
    EXPECT_EQ(window.btStop()->text(), "Прервать");
    window.hide();
}

struct TimeLeftCase {
    const char* name;
    long long elapsedMs, done, total;
    std::optional<int> seconds;
    const char* text;
};

class TimeLeftArithmetic : public testing::TestWithParam<TimeLeftCase> {};

TEST_P(TimeLeftArithmetic, FromTheRateSoFar) {
    const TimeLeftCase& c = GetParam();
    EXPECT_EQ(TimeLeftSeconds(c.elapsedMs, c.done, c.total), c.seconds);
    EXPECT_EQ(TimeLeftText(c.seconds), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimeLeftArithmetic,
    testing::Values(TimeLeftCase{"NothingDoneYet", 5000, 0, 2048, std::nullopt, ""},
                    TimeLeftCase{"TooShortToJudge", 299, 100, 2048, std::nullopt, ""},
                    TimeLeftCase{"QuarterIn", 10000, 512, 2048, 30, "Осталось: 0:30"},
                    TimeLeftCase{"RoundsUp", 1000, 3, 4, 1, "Осталось: 0:01"},
                    TimeLeftCase{"OverAMinute", 43000, 512, 2048, 129, "Осталось: 2:09"},
                    TimeLeftCase{"Done", 43000, 2048, 2048, 0, "Осталось: 0:00"},
                    TimeLeftCase{"PastTheEnd", 43000, 2049, 2048, 0, "Осталось: 0:00"},
                    TimeLeftCase{"EmptyRange", 1000, 1, 0, std::nullopt, ""},
                    TimeLeftCase{"LongRunNoOverflow", 3600000, 1, 32768, 117961200,
                                 "Осталось: 1966020:00"}),
    CaseName<TimeLeftCase>);

} // namespace
