// The window's automatic mode on the simulated programmer: chip after chip with the window's
// settings, no box on the way, ended by Esc, its button or "Прервать". The pause between two
// polls of the socket is a quarter of a second on the test's clock, and swaps the chips.

#include "app/Conveyor.h"
#include "SimWindowFixture.h"
#include "app/AppTexts.h"
#include "app/TfmOption.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <sstream>

namespace {

using namespace std::chrono_literals;

class ConveyorTest : public SimWindowFixture {
protected:
    void SetUp() override {
        create(DeviceConfig{}, AT89C2051);
        state.EraseBeforeWrite = true;
        log = dir.file("log.csv");
        // Serial numbers from 500, little-endian at 07F0h, and the log, as the user sets them.
        services.onModal = [this] {
            auto* options = form->findChild<TfmOption*>("fmOption");
            ASSERT_NE(options, nullptr);
            options->show();
            options->findChild<QCheckBox*>("cbSerial")->setChecked(true);
            options->findChild<QLineEdit*>("edSerialAddress")->setText("0x7F0");
            options->findChild<QSpinBox*>("seSerialLength")->setValue(2);
            options->findChild<QComboBox*>("cbSerialFormat")->setCurrentIndex(0);
            options->findChild<QLineEdit*>("edSerialNext")->setText("500");
            options->findChild<QLineEdit*>("edSerialStep")->setText("1");
            options->findChild<QLineEdit*>("edLogFile")->setText(QString::fromStdString(log));
            options->findChild<QPushButton*>("btOk")->click();
        };
        find<QAction>("mnOption")->trigger();
        services.onModal = nullptr;
        openFlashHex("fw.hex", SmallHex);
        form->show();
        conveyor().setClock([this] { return clock; });
        conveyor().setPause([this] { pause(); });
    }

    Conveyor& conveyor() { return form->conveyor(); }

    // One poll's pause: the clock moves on, then what the case does at this poll.
    void pause() {
        clock += 250ms;
        ++pauses;
        ASSERT_LT(pauses, 200) << "a conveyor that never ends";
        if (onPause)
            onPause(pauses);
    }

    // The number each chip held when it was taken out.
    void takeOut() {
        const std::vector<uint8_t>& flash = device->flash();
        numbersTakenOut.push_back(flash[0x7F0] | flash[0x7F1] << 8);
        device->changeSocket(SocketChange::TakeOut);
    }

    std::vector<std::vector<std::string>> logRows() {
        std::vector<std::vector<std::string>> rows;
        std::istringstream lines(TempDir::read(log));
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> fields;
            std::istringstream parts(line);
            for (std::string field; std::getline(parts, field, ',');)
                fields.push_back(field);
            rows.push_back(fields);
        }
        return rows;
    }
    std::vector<std::string> loggedSerials() {
        std::vector<std::string> serials;
        const auto rows = logRows();
        for (std::size_t i = 1; i < rows.size(); ++i)
            serials.push_back(rows[i].at(7));
        return serials;
    }
    std::string panel() { return find<QLabel>("ConveyorPanel")->text().toStdString(); }
    std::string status() { return find<QLabel>("StatusPanel")->text().toStdString(); }
    void start() { find<QAction>("mnConveyor")->trigger(); }
    void esc() { QTest::keyClick(form.get(), Qt::Key_Escape); }

    std::string log;
    SocketSettle::Clock::time_point clock{};
    int pauses = 0;
    std::function<void(int)> onPause;
    std::vector<int> numbersTakenOut;
    int swapAt = -1;
    std::string statusAfterFirst;
};

// Each chip is out at its 1st pause and a new one in at its 4th: three chips, then Esc.
TEST_F(ConveyorTest, ThreeChipsWithTheirNumbersThenEsc) {
    int chips = 0;
    onPause = [&](int) {
        const int rows = static_cast<int>(logRows().size()) - 1;
        if (rows == 3) {
            esc();
            return;
        }
        if (rows > chips) {
            chips = rows;
            takeOut();
            swapAt = pauses + 3;
        } else if (pauses == swapAt) {
            device->changeSocket(SocketChange::PutInBlank);
        }
    };

    start();

    EXPECT_FALSE(conveyor().running());
    EXPECT_TRUE(prompts.messages.empty()) << "no box stops the line: " << prompts.messages[0].text;
    EXPECT_EQ(conveyor().passed(), 3);
    EXPECT_EQ(conveyor().failed(), 0);
    EXPECT_EQ(loggedSerials(), (std::vector<std::string>{"500", "501", "502"}));
    numbersTakenOut.push_back(device->flash()[0x7F0] | device->flash()[0x7F1] << 8);
    EXPECT_EQ(numbersTakenOut, (std::vector<int>{500, 501, 502}));
    EXPECT_EQ(form->production().SerialNext, 503u);
    EXPECT_EQ(panel(), "Прошли: 3\nНе прошли: 0");
    EXPECT_EQ(status(), AppTexts::ConveyorEnded);
}

// A contact that bounces (one empty read, then the chip again) is no chip taken out: the chip
// just done is not programmed again, and no number is handed out.
TEST_F(ConveyorTest, ABounceProgramsNothing) {
    onPause = [&](int at) {
        if (at == 2)
            device->changeSocket(SocketChange::TakeOut);
        if (at == 3)
            device->changeSocket(SocketChange::PutInBlank);
        if (at == 20)
            esc();
    };

    start();

    EXPECT_EQ(conveyor().passed(), 1);
    EXPECT_EQ(loggedSerials(), std::vector<std::string>{"500"});
    EXPECT_EQ(device->eraseCount(), 1);
}

// After Esc nothing more is sent, even with a new chip in the socket.
TEST_F(ConveyorTest, NothingIsSentAfterEsc) {
    onPause = [&](int at) {
        if (at == 1)
            takeOut();
        if (at == 5) {
            esc();
            line().clear();
            device->changeSocket(SocketChange::PutInBlank);
        }
    };

    start();

    EXPECT_EQ(line().text(), "");
    EXPECT_EQ(conveyor().passed(), 1);
    EXPECT_EQ(device->eraseCount(), 1);
}

// The tool button again and "Прервать" end it as Esc does.
TEST_F(ConveyorTest, TheButtonAgainOrStopEndsIt) {
    for (const char* button : {"tbConveyor", "btConveyorStop"}) {
        pauses = 0;
        onPause = [&](int at) {
            if (at == 2)
                QTest::mouseClick(find<QAbstractButton>(button), Qt::LeftButton);
        };
        start();
        EXPECT_FALSE(conveyor().running()) << button;
        EXPECT_EQ(pauses, 2) << button;
        EXPECT_FALSE(find<QToolButton>("tbConveyor")->isChecked());
    }
}

// A chip that fails is told in the status bar, counted and logged with its number unused; the
// line goes on with the next chip.
TEST_F(ConveyorTest, AFailedChipIsToldCountedAndLogged) {
    device->faults().badCell = DeviceFaults::BadCell{false, 1, std::nullopt};
    onPause = [&](int at) {
        if (at == 1) {
            statusAfterFirst = status();
            takeOut();
            device->faults().badCell.reset();
        }
        if (at == 4)
            device->changeSocket(SocketChange::PutInBlank);
        if (logRows().size() == 3)
            esc();
    };

    start();

    EXPECT_TRUE(prompts.messages.empty()) << prompts.messages[0].text;
    EXPECT_EQ(statusAfterFirst.rfind("Микросхема № 500 не прошла (mismatch). Проверка FLASH: ", 0),
              0u)
        << statusAfterFirst;
    EXPECT_EQ(conveyor().failed(), 1);
    EXPECT_EQ(conveyor().passed(), 1);
    EXPECT_EQ(loggedSerials(), (std::vector<std::string>{"unused 500", "501"}));
}

// Keys of other commands do nothing while the line runs: Ctrl+W would program the chip again.
TEST_F(ConveyorTest, OtherCommandsWaitTillItEnds) {
    onPause = [&](int at) {
        if (at == 2)
            QTest::keyClick(form.get(), Qt::Key_W, Qt::ControlModifier);
        if (at == 3)
            QTest::mouseClick(find<QToolButton>("tbChipWrite"), Qt::LeftButton);
        if (at == 4)
            esc();
    };
    form->activateWindow();

    start();

    EXPECT_EQ(device->eraseCount(), 1);
    EXPECT_EQ(loggedSerials(), std::vector<std::string>{"500"});
}

// The programmer's line goes away while the line waits: the conveyor ends, with the message
// any command gives then.
TEST_F(ConveyorTest, ALostProgrammerEndsIt) {
    onPause = [&](int at) {
        if (at == 2)
            device->faults().hangUpAfter = device->receivedCount() + 1;
    };

    start();

    EXPECT_FALSE(conveyor().running());
    EXPECT_EQ(pauses, 2);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, AppTexts::MenuPort);
}

} // namespace
