// The read and programming progress windows and their gauge.

#include "SimWindowFixture.h"
#include "app/TGauge.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <climits>

namespace {

// Checks the progress windows twice over: their look from a table of expected geometry and
// colours, and their behaviour while the simulated chip is read or programmed through the main
// window. The gauge is tested apart from them, first its clamping and percentage arithmetic as
// plain functions, then a live widget for its repaints. The windows belong to the main form, so
// the state a transfer leaves in them can still be read after they are hidden.
struct LayoutCase {
    const char* name;
    bool write;
    const char* caption;
    QSize client;
    QRect label; // as centred on showing
    QRect panel;
    QColor text;
    bool blackBackground;
};

class WindowLayout : public SimWindowFixture, public testing::WithParamInterface<LayoutCase> {};

TEST_P(WindowLayout, AsDrawn) {
    const LayoutCase& c = GetParam();
    create(DeviceConfig{}, AT89C2051);
    // Both arms are cast to the common base, since a conditional expression needs one type for its
    // two results.
    ProgressWindow& window = c.write ? static_cast<ProgressWindow&>(form->writeForm())
                                     : static_cast<ProgressWindow&>(form->readForm());
    // Showing comes first because the label is centred at that moment; the geometry outlasts the
    // hiding.
    window.show("x", 0, 10);
    window.hide();

    EXPECT_EQ(window.windowTitle().toStdString(), c.caption);
    EXPECT_EQ(window.size(), c.client);
    EXPECT_EQ(window.Label1()->geometry(), c.label);
    EXPECT_EQ(window.Panel1()->geometry(), c.panel);
    // The gauge fills exactly the area inside the panel's frame, so a change of frame width must
    // move the gauge too.
    EXPECT_EQ(window.Gauge1()->geometry(), window.Panel1()->contentsRect());
    // The time left and the stop button share a row below the gauge, inside the window.
    EXPECT_GT(window.btStop()->y(), window.Panel1()->geometry().bottom());
    EXPECT_EQ(window.lbTimeLeft()->y(), window.btStop()->y());
    EXPECT_TRUE(window.rect().contains(window.btStop()->geometry()));
    // QRect::right() is the last column inside the rectangle, so a strict comparison means the two
    // do not share a column.
    EXPECT_LT(window.lbTimeLeft()->geometry().right(), window.btStop()->x());
    EXPECT_EQ(window.Panel1()->frameShadow(), QFrame::Sunken);
    EXPECT_TRUE(window.Label1()->font().bold());
    EXPECT_EQ(window.Label1()->font().pixelSize(), 16);
    EXPECT_EQ(window.Label1()->alignment(), Qt::AlignCenter);
    EXPECT_EQ(window.Label1()->palette().color(QPalette::WindowText), c.text);
    EXPECT_EQ(window.Label1()->autoFillBackground(), c.blackBackground);
    // The Window colour is painted only with the background fill on, so it is checked just for
    // that case.
    if (c.blackBackground) {
        EXPECT_EQ(window.Label1()->palette().color(QPalette::Window), QColor(Qt::black));
    }
}

// The label's left edge is half the spare width, rounded down: (314 - 299) / 2 gives 7 for
// reading, (327 - 305) / 2 gives 11 for programming.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowLayout,
    testing::Values(LayoutCase{"Read", false, "Чтение микросхемы", QSize(314, 93),
                               QRect(7, 5, 299, 20), QRect(8, 32, 297, 20), QColor(0, 0, 255),
                               false},
                    LayoutCase{"Write", true, "Программирование", QSize(327, 104),
                               QRect(11, 8, 305, 20), QRect(7, 40, 313, 20), QColor(255, 0, 0),
                               true}),
    CaseName<LayoutCase>);

class ProgressDuringTransfer : public SimWindowFixture {
protected:
    void SetUp() override {
        DeviceConfig config;
        config.chip = AT89C2051;
        config.flash = pattern(2048);
        create(config, AT89C2051);
    }
};

// Two reads in a row must reuse one window object. A 2048-byte read sets the range 0 to 2047, so
// the closing position 2048 is clamped to the maximum and still counts as 100 %.
TEST_F(ProgressDuringTransfer, ReadWindowIsReusedAndEndsFull) {
    ProgressWindow* first = &form->readForm();
    form->tbReadChipClick();
    form->tbReadChipClick();

    EXPECT_EQ(&form->readForm(), first);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->Label1()->text().toStdString(), "Выполняется чтение FLASH");
    EXPECT_EQ(first->Gauge1()->minimum(), 0);
    EXPECT_EQ(first->Gauge1()->maximum(), 2047);
    EXPECT_EQ(first->Gauge1()->position(), 2047); // the last position set was 2048
    EXPECT_EQ(first->Gauge1()->percentDone(), 100);
}

TEST_F(ProgressDuringTransfer, WriteWindowNamesTheMemory) {
    chooseChip(AT90S2313);
    chooseTab(1);
    // With everything else FF, byte 4 is the last one that needs programming: addresses 0 to 4 are
    // five bytes, hence the gauge maximum of 5.
    std::fill(eepromBytes().begin(), eepromBytes().end(), uint8_t{0xFF});
    eepromBytes()[4] = 0;

    form->tbChipWriteClick();

    EXPECT_EQ(form->writeForm().Label1()->text().toStdString(), "Программирование EEPROM");
    EXPECT_EQ(form->writeForm().Gauge1()->maximum(), 5);
    EXPECT_FALSE(form->writeForm().isVisible());
}

TEST_F(ProgressDuringTransfer, KeepAlivePassesAreBoundedByItsInterval) {
    // An interval of 0 has always elapsed, so each 32-byte block makes a pass: 64 for 2048 bytes.
    // INT_MAX never elapses during the test, so the count stands still.
    form->readForm().setKeepAliveInterval(0);
    // The counter runs on from one read to the next, so only the difference tells about this read.
    const int before = form->readForm().keepAlivePasses();
    form->tbReadChipClick();
    EXPECT_EQ(form->readForm().keepAlivePasses() - before, 2048 / 32); // one per block

    form->readForm().setKeepAliveInterval(INT_MAX);
    const int after = form->readForm().keepAlivePasses();
    form->tbReadChipClick();
    EXPECT_EQ(form->readForm().keepAlivePasses(), after);
}

TEST_F(ProgressDuringTransfer, NoWindowClosesWhileATransferRuns) {
    ProgressWindow& window = form->readForm();
    // No bytes move here: a visible progress window is enough to make the main window refuse to
    // close.
    window.show("x", 0, 10);
    // A QCloseEvent starts out accepted, so finding it not accepted proves that the handler
    // refused it.
    QCloseEvent closing;
    QCoreApplication::sendEvent(form.get(), &closing);
    QCloseEvent closingProgress;
    QCoreApplication::sendEvent(&window, &closingProgress);
    EXPECT_FALSE(closing.isAccepted());
    EXPECT_FALSE(closingProgress.isAccepted());
    EXPECT_TRUE(services.log.empty()); // the main window's closing sequence did not run
    EXPECT_NE(form->FlashView(), nullptr);
    EXPECT_TRUE(window.isVisible());

    window.hide();
    QCloseEvent later;
    // Once the progress window is hidden the same request goes through, and the closing sequence
    // gives up the Flash view.
    QCoreApplication::sendEvent(form.get(), &later);
    EXPECT_TRUE(later.isAccepted());
    EXPECT_EQ(form->FlashView(), nullptr);
}

struct GaugeCase {
    const char* name;
    int minimum, maximum, position;
    int clamped, percent;
};

class GaugeArithmetic : public testing::TestWithParam<GaugeCase> {};

TEST_P(GaugeArithmetic, ClampsAndCounts) {
    const GaugeCase& c = GetParam();
    EXPECT_EQ(TGauge::clampPosition(c.minimum, c.maximum, c.position), c.clamped);
    // The percentage is taken from the clamped position, so the two functions are checked in the
    // order they depend on each other.
    EXPECT_EQ(TGauge::percentOf(c.minimum, c.maximum, c.clamped), c.percent);
}

// Percentages round down: 500 of 1001 is 49.95, shown as 49. An empty range gives 0 rather than a
// division by zero, and INT_MAX times 100 would not fit an int, so LargeRange needs wider
// arithmetic.
INSTANTIATE_TEST_SUITE_P(Ranges, GaugeArithmetic,
                         testing::Values(GaugeCase{"Start", 0, 2047, 0, 0, 0},
                                         GaugeCase{"PastTheEnd", 0, 2047, 2048, 2047, 100},
                                         GaugeCase{"Middle", 0, 1001, 500, 500, 49},
                                         GaugeCase{"BelowMinimum", 10, 20, 3, 10, 0},
                                         GaugeCase{"EmptyRange", 0, 0, 5, 0, 0},
                                         GaugeCase{"LargeRange", 0, INT_MAX, INT_MAX, INT_MAX,
                                                   100}),
                         CaseName<GaugeCase>);

TEST(Gauge, RepaintsOnlyWhenThePercentageChanges) {
    TGauge gauge;
    gauge.resize(200, 20);
    gauge.setRange(0, 1000);
    gauge.show();
    // The first paint has to be over before the baseline count is taken, or it would be counted
    // with the later ones.
    QCoreApplication::processEvents();
    const int painted = gauge.paintCount();

    for (int p = 1; p < 10; ++p)
        gauge.setPosition(p); // still 0 %
    EXPECT_EQ(gauge.paintCount(), painted);
    gauge.setPosition(10); // 1 %
    // The count is read without running the event loop, so the gauge must paint within
    // setPosition; a merely scheduled update would not be seen here.
    EXPECT_EQ(gauge.paintCount(), painted + 1);
    gauge.setPosition(5000); // clamped: 100 %
    EXPECT_EQ(gauge.position(), 1000);
    EXPECT_EQ(gauge.paintCount(), painted + 2);
}

// An end computed as length minus one is -1 for a length of 0. The maximum is then raised to the
// minimum, and every position clamps to 0.
TEST(Gauge, RangeNeverInverts) {
    TGauge gauge;
    gauge.setRange(0, -1);
    EXPECT_EQ(gauge.maximum(), 0);
    gauge.setPosition(3);
    EXPECT_EQ(gauge.position(), 0);
}

} // namespace
