/*
 * Uses the hex view as a user would, with simulated clicks, keys and a wheel, and checks the
 * image's bytes, the reported addresses and the pixels drawn. A global environment holds the one
 * QApplication; the fixture then builds an image, an editor over it and a shown window with the
 * view and a line edit. Keys go to the widget that has the focus, so a test clicks or focuses the
 * view before typing. Drawing is compared with text painted separately in the view's font, and
 * positions come from the current character size, because that depends on the font found.
 */
#include "view/THexDump.h"
#include "view/GoToAddressDialog.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One application for the whole run, gone again before the program's statics are torn down.
class QtEnvironment : public testing::Environment {
public:
    // The platform has to be chosen before the QApplication is built, since Qt reads the variable
    // while starting. A platform given from outside is kept.
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    // QApplication needs its arguments for as long as it lives, so they are members declared ahead
    // of it and destroyed after it. The array fits the nine characters and the closing zero
    // exactly.
    int m_argc = 1;
    char m_name[10] = "test_view";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

// Registering during static initialisation puts the environment in place before the tests run.
// GoogleTest takes ownership of it, so nothing here deletes it.
[[maybe_unused]] testing::Environment* const qtEnvironment =
    testing::AddGlobalTestEnvironment(new QtEnvironment);

// The three channels must be low together, so pure red text does not count as dark.
bool isDark(QRgb pixel) {
    return qRed(pixel) < 100 && qGreen(pixel) < 100 && qBlue(pixel) < 100;
}

// Red must lead both other channels by more than 80, which leaves out greys and the palest
// smoothed edges: (255, 180, 180) leads by only 75.
bool isReddish(QRgb pixel) {
    return qRed(pixel) > 150 && qRed(pixel) - qGreen(pixel) > 80 && qRed(pixel) - qBlue(pixel) > 80;
}

// The bottom and right of a QRect are the last pixels inside it, hence the inclusive loops. The
// area must lie within the image.
int countPixels(const QImage& image, const QRect& area, bool (*test)(QRgb)) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    return count;
}

bool allWhite(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

// A view on a window together with a line edit outside it, so the focus can leave the view.
// The image is the fixture's, as the program's images are the window's; it outlives the view.
struct ViewFixture : testing::Test {
    // Members are destroyed in reverse order, so the window goes first and takes the view with it
    // while the editor and the image still exist.
    ImageBuffer memory;
    ImageEditor editor{memory};
    QWidget window;
    THexDump* view = nullptr;
    QLineEdit* outside = nullptr;
    std::vector<int> notified;

    // The window owns both widgets. The line edit starts at y 410, below the view's 400 pixels, so
    // it hides nothing under test. Events are run at the end so that the window can become active;
    // without that there may be no focused widget to type into.
    ViewFixture() {
        view = new THexDump(editor, &window);
        view->setObjectName(QStringLiteral("FlashView"));
        view->setGeometry(0, 0, 800, 400);
        view->setScrollBars(THexDump::ScrollStyle::Vertical);
        outside = new QLineEdit(&window);
        outside->setGeometry(0, 410, 100, 20);
        window.resize(800, 440);
        QObject::connect(view, &THexDump::cursorMoved, [this](int a) { notified.push_back(a); });
        window.show();
        window.activateWindow();
        QApplication::processEvents();
    }

    // QImage compares as equal only in the same format, so the picture is brought to the one
    // expectedCell paints in.
    QImage grab() { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    int w() const { return view->layout().charWidth; }
    int h() const { return view->layout().charHeight; }

    // Byte i takes character cells 6 + 3i and 7 + 3i after a margin of 4 pixels: with characters 8
    // wide, byte 3 starts at 4 + 15 * 8 = 124.
    QRect hexCell(int row, int i) const {
        return QRect(4 + (6 + 3 * i) * w(), 4 + row * h(), 2 * w(), h());
    }
    QRect charCell(int row, int i) const {
        return QRect(4 + (55 + i) * w(), 4 + row * h(), w(), h());
    }
    QRect addressCell(int row) const { return QRect(4, 4 + row * h(), 4 * w(), h()); }

    // The cell as the text would look drawn on its own with the view font.
    QImage expectedCell(const QRect& cell, const QString& text, QColor colour = Qt::black) const {
        QImage image(cell.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(view->viewFont());
        painter.setPen(colour);
        // drawText takes the baseline, so the ascent puts the top of the text at the top of the
        // cell. What is wider than the cell is cut off by the image.
        painter.drawText(QPoint(0, QFontMetrics(view->viewFont()).ascent()), text);
        return image;
    }

    // The column comes first here, while the cell helpers take the row first: click(5, 2) means
    // byte 0x25.
    void click(int column, int row, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(view, button, {}, hexCell(row, column).center());
    }

    // Keys go where the user's keys go: to the widget holding the focus.
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        // Without a focused widget there is nowhere to send the key. The assertion ends this
        // helper only, not the test that called it.
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, static_cast<Qt::Key>(k), modifiers);
    }
    void type(const char* text) {
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
    }
};

// The size starts at 128 bytes, yet 16 lines are drawn, which is 256 bytes; the scroll bar follows
// the lines. The buffers hold 32768 bytes whatever size is shown.
TEST_F(ViewFixture, NewViewHoldsAnErasedImageOfSixteenLines) {
    EXPECT_EQ(view->MaxAdres(), 128);
    EXPECT_EQ(view->vertBar()->maximum(), 15);
    EXPECT_EQ(memory.bytes()[0], 0xFF);
    EXPECT_EQ(memory.bytes()[32767], 0xFF);
    EXPECT_EQ(memory.marks()[32767], 1);
    EXPECT_EQ(memory.bytes().size(), 32768u); // nothing past the image
    EXPECT_EQ(memory.marks().size(), 32768u);

    const QImage image = grab();
    for (int row : {0, 7, 15}) {
        const QRect address = addressCell(row);
        // Addresses are four upper case digits, padded with zeros: row 7 is 7 * 16 = 112, drawn as
        // 0070.
        EXPECT_EQ(
            image.copy(address),
            expectedCell(address,
                         QStringLiteral("%1").arg(row * 16, 4, 16, QLatin1Char('0')).toUpper()))
            << row;
        EXPECT_EQ(image.copy(hexCell(row, 9)), expectedCell(hexCell(row, 9), QStringLiteral("FF")));
        EXPECT_EQ(image.copy(charCell(row, 3)),
                  expectedCell(charCell(row, 3), QStringLiteral(".")));
    }
    // Nothing below line 00F0.
    EXPECT_TRUE(allWhite(image, QRect(2, 4 + 16 * h(), view->layout().rightEdge - 2,
                                      view->layout().bottomEdge - 4 - 16 * h())));
}

// The top and left sides are grey outside and black inside, the bottom and right sides white. The
// sides are read at their middle, away from the corners where two of them meet.
TEST_F(ViewFixture, SunkenFrame) {
    const QImage image = grab();
    const int W = view->width();
    const int H = view->height();
    EXPECT_EQ(image.pixel(0, 0), qRgb(128, 128, 128));
    EXPECT_EQ(image.pixel(W / 2, 0), qRgb(128, 128, 128));
    EXPECT_EQ(image.pixel(0, H / 2), qRgb(128, 128, 128));
    EXPECT_EQ(image.pixel(W / 2, 1), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(1, H / 2), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(W / 2, H - 1), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(W - 1, H / 2), qRgb(255, 255, 255));
}

TEST_F(ViewFixture, ScrollBarsPropertyShowsAndHidesTheBars) {
    const struct {
        THexDump::ScrollStyle style;
        bool vert;
        bool horz;
    } cases[] = {{THexDump::ScrollStyle::Both, true, true},
                 {THexDump::ScrollStyle::None, false, false},
                 {THexDump::ScrollStyle::Vertical, true, false},
                 {THexDump::ScrollStyle::Horizontal, false, true}};
    for (const auto& c : cases) {
        view->setScrollBars(c.style);
        EXPECT_EQ(view->vertBar()->isVisible(), c.vert);
        EXPECT_EQ(view->horzBar()->isVisible(), c.horz);
        // A bar takes 17 pixels besides the 2 of the frame: in a view 800 wide the text area ends
        // at 781 with the bar and at 798 without it.
        EXPECT_EQ(view->layout().rightEdge, view->width() - (c.vert ? 19 : 2));
        EXPECT_EQ(view->layout().bottomEdge, view->height() - (c.horz ? 19 : 2));
    }
    view->setScrollBars(THexDump::ScrollStyle::Both);
    EXPECT_EQ(view->vertBar()->geometry(), QRect(view->width() - 19, 2, 17, view->height() - 20));
    EXPECT_EQ(view->horzBar()->geometry(), QRect(2, view->height() - 19, view->width() - 20, 17));
}

// 0x23 is byte 3 of row 2. Its neighbours keep mark 1 and show that the colour does not spread
// beyond one byte's cells.
TEST_F(ViewFixture, MarkZeroDrawsTheByteRedInBothColumns) {
    view->MaxAdres();
    memory.bytes()[0x23] = 0x41;
    memory.bytes()[0x22] = 0x42;
    memory.bytes()[0x24] = 0x43;
    memory.marks()[0x23] = 0;
    view->repaint();
    const QImage image = grab();

    EXPECT_GT(countPixels(image, hexCell(2, 3), isReddish), 0);
    EXPECT_EQ(countPixels(image, hexCell(2, 3), isDark), 0);
    EXPECT_GT(countPixels(image, charCell(2, 3), isReddish), 0);
    EXPECT_EQ(countPixels(image, charCell(2, 3), isDark), 0);
    EXPECT_EQ(image.copy(hexCell(2, 3)),
              expectedCell(hexCell(2, 3), QStringLiteral("41"), QColor(255, 0, 0)));
    for (int neighbour : {2, 4}) {
        EXPECT_GT(countPixels(image, hexCell(2, neighbour), isDark), 0) << neighbour;
        EXPECT_EQ(countPixels(image, hexCell(2, neighbour), isReddish), 0) << neighbour;
        EXPECT_GT(countPixels(image, charCell(2, neighbour), isDark), 0) << neighbour;
        EXPECT_EQ(countPixels(image, charCell(2, neighbour), isReddish), 0) << neighbour;
    }
}

// The table holds both ends of the range: 0x1F and 0x80 become dots, while 0x20 and 0x7F are drawn
// as themselves. How the font shows 0x7F does not matter, since the expected cell is painted with
// the same font.
TEST_F(ViewFixture, CharacterColumnShowsPrintableBytesOnly) {
    const struct {
        uint8_t byte;
        QString shown;
    } cases[] = {{0x1F, "."}, {0x80, "."}, {0xFF, "."}, {0x00, "."},
                 {0x20, " "}, {0x41, "A"}, {0x7E, "~"}, {0x7F, QString(QChar(0x7F))}};
    for (int i = 0; i < 8; ++i)
        memory.bytes()[static_cast<size_t>(i)] = cases[i].byte;
    const QImage image = grab();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(image.copy(charCell(0, i)), expectedCell(charCell(0, i), cases[i].shown)) << i;
    }
}

TEST_F(ViewFixture, SixtyFourBytesShowFourLinesAndWhiteBelow) {
    view->setMaxAdres(64);
    EXPECT_EQ(view->vertBar()->minimum(), 0);
    EXPECT_EQ(view->vertBar()->maximum(), 3);
    const QImage image = grab();
    EXPECT_GT(countPixels(image, addressCell(3), isDark), 0);
    const HexLayout& layout = view->layout();
    EXPECT_TRUE(allWhite(
        image, QRect(2, 4 + 4 * h(), layout.rightEdge - 2, layout.bottomEdge - 4 - 4 * h())));
}

TEST_F(ViewFixture, LargeImageScrollsByLines) {
    view->setMaxAdres(20480);
    EXPECT_EQ(view->vertBar()->maximum(), 1279);
    view->vertBar()->setValue(1279);
    EXPECT_EQ(view->layout().topAddr(), 0x4FF0);
    const QImage image = grab();
    EXPECT_EQ(image.copy(addressCell(0)), expectedCell(addressCell(0), QStringLiteral("4FF0")));
    EXPECT_TRUE(allWhite(image, QRect(2, 4 + h(), view->layout().rightEdge - 2, 20)));
}

TEST_F(ViewFixture, FewerBytesMoveTheTopLineToTheNewLastLine) {
    view->setMaxAdres(20480);
    view->vertBar()->setValue(1000);
    view->setMaxAdres(64);
    EXPECT_EQ(view->vertBar()->value(), 3);
    EXPECT_EQ(view->layout().topAddr(), 0x30);
    const QImage image = grab();
    EXPECT_EQ(image.copy(addressCell(0)), expectedCell(addressCell(0), QStringLiteral("0030")));
}

TEST_F(ViewFixture, NarrowViewCutsTheHexColumnAndDrawsNoCharacters) {
    view->setScrollBars(THexDump::ScrollStyle::None);
    // The text area ends one pixel into the second digit of byte 5.
    const int rightEdge = 4 + (6 + 3 * 5) * w() + w() + 1;
    // Without bars the text area ends 2 pixels before the view does, so this width puts its edge
    // exactly where the test needs it.
    view->resize(rightEdge + 2, 200);
    ASSERT_EQ(view->layout().rightEdge, rightEdge);
    const LineCells cells = view->layout().lineCells();
    EXPECT_EQ(cells.hexCount, 6);
    EXPECT_EQ(cells.charCount, 0);

    memory.bytes()[4] = 0x88;
    memory.bytes()[5] = 0x88;
    const QImage image = grab();
    const QRect whole = hexCell(0, 4);
    EXPECT_EQ(image.copy(whole), expectedCell(whole, QStringLiteral("88")));
    // The edge is one past the last text pixel, so w() + 1 pixels of this cell remain. They are
    // compared with the left part of the same text drawn whole.
    const QRect cut(hexCell(0, 5).left(), 4, rightEdge - hexCell(0, 5).left(), h());
    EXPECT_EQ(image.copy(cut),
              expectedCell(hexCell(0, 5), QStringLiteral("88")).copy(0, 0, cut.width(), h()));
    EXPECT_TRUE(allWhite(image, QRect(rightEdge, 2, view->width() - 1 - rightEdge, 190)));
}

TEST_F(ViewFixture, LastLineIsCutAtTheBottomEdge) {
    view->setMaxAdres(20480);
    // The last 2 pixels are the frame. The eleventh line gets half its height: it is drawn, but
    // textBottom ends with the last whole line.
    view->resize(640, 4 + 10 * h() + h() / 2 + 2); // ten and a half lines
    EXPECT_EQ(view->layout().textBottom(), 4 + 10 * h());
    const QImage image = grab();
    EXPECT_GT(countPixels(image, QRect(4, 4 + 10 * h(), 4 * w(), h() / 2), isDark), 0);
    EXPECT_EQ(image.pixel(4, view->height() - 1), qRgb(255, 255, 255));
}

TEST_F(ViewFixture, ViewFontIsFixedPitchSixteenPixels) {
    const QFont font = view->viewFont();
    EXPECT_EQ(font.pixelSize(), 16);
    // Whatever face FixedSys resolves to, every character takes the same width.
    const QFontMetricsF exact(font);
    // Fractional widths are compared because rounded ones could hide a small difference.
    for (QChar c : QStringLiteral("W.i~ A"))
        EXPECT_EQ(exact.horizontalAdvance(c), exact.horizontalAdvance(QLatin1Char('0')))
            << QFontInfo(font).family().toStdString() << " " << c.toLatin1();
    const QFontMetrics metrics(font);
    EXPECT_EQ(w(), metrics.horizontalAdvance(QLatin1Char('0')));
    EXPECT_EQ(h(), metrics.height());
}

TEST_F(ViewFixture, ClickPlacesTheCursorAndNotifies) {
    // In an inactive window the view would not get the focus, and the focus checks below would
    // fail for that reason alone.
    ASSERT_TRUE(window.isActiveWindow());
    view->setMaxAdres(4096);
    click(5, 2);
    EXPECT_EQ(view->CursorAddr(), 0x25);
    EXPECT_EQ(notified, std::vector<int>{0x25});
    EXPECT_TRUE(view->hasFocus());
    EXPECT_TRUE(view->cursorShown());

    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(10, 4 + 3 * h() + 1)); // address column
    EXPECT_EQ(view->CursorAddr(), 0x30);
    // The character column counts as column 15, so a click on character 2 of row 4 gives 0x4F, not
    // 0x42. The middle button places the cursor as the left one does.
    QTest::mouseClick(view, Qt::MiddleButton, {}, charCell(4, 2).center()); // character column
    EXPECT_EQ(view->CursorAddr(), 0x4F);
    // This point is on the last pixel row of the text area. A click below the whole rows is taken
    // to the lowest of them, whose number depends on the font's height.
    QTest::mouseClick(view, Qt::LeftButton, {},
                      QPoint(hexCell(0, 2).center().x(), view->height() - 3)); // below
    const int lastWholeRow = (view->layout().textBottom() - 4) / h() - 1;
    EXPECT_EQ(view->CursorAddr(), lastWholeRow * 16 + 2);
}

TEST_F(ViewFixture, CursorFrameIsDrawnWhileTheFocusIsInTheView) {
    view->setMaxAdres(4096);
    click(1, 1);
    // Column 1 has its digits at 4 + 9 * w(), and the frame starts half a character earlier. The
    // pixel just left of the frame must stay white.
    const CursorFrame frame{4 + 6 * w() + 3 * w() - w() / 2, 4 + h(), 3 * w(), h()};
    QImage image = grab();
    EXPECT_EQ(image.pixel(frame.x, frame.y), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(frame.x + frame.width - 1, frame.y + frame.height - 1), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(frame.x - 1, frame.y), qRgb(255, 255, 255));

    // Losing the focus removes the frame but not the position, which must still be there when the
    // focus returns.
    outside->setFocus();
    EXPECT_FALSE(view->cursorShown());
    image = grab();
    EXPECT_EQ(image.pixel(frame.x, frame.y), qRgb(255, 255, 255));

    // Keys typed elsewhere are not the view's.
    notified.clear();
    key(Qt::Key_Right);
    EXPECT_TRUE(notified.empty());
    EXPECT_EQ(view->CursorAddr(), 0x11);

    view->setFocus(); // coming back draws it again, at the same place
    EXPECT_TRUE(view->cursorShown());
    EXPECT_EQ(view->CursorAddr(), 0x11);
}

// Ten calls give thirteen reports. A modifier is reported ahead of its key, with the address from
// before the move: Shift gives 0x34 and the Down after it 0x44.
TEST_F(ViewFixture, EveryKeyNotifiesAndCursorKeysMove) {
    view->setMaxAdres(4096);
    click(3, 3);
    notified.clear();
    key(Qt::Key_Right);
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_4, Qt::KeypadModifier);
    key(Qt::Key_8, Qt::KeypadModifier | Qt::ControlModifier);
    key(Qt::Key_6, Qt::KeypadModifier);
    key(Qt::Key_2, Qt::KeypadModifier);
    key(Qt::Key_Left, Qt::AltModifier);
    key(Qt::Key_Up);
    key(Qt::Key_A); // not a cursor key, still reported
    key(Qt::Key_4); // the 4 above the letters is not keypad 4
    // Shift, Ctrl and Alt are key presses of their own and are reported too.
    EXPECT_EQ(notified, (std::vector<int>{0x34, 0x34, 0x44, 0x43, 0x43, 0x33, 0x34, 0x44, 0x44,
                                          0x43, 0x33, 0x33, 0x33}));
}

// Qt offers a key to the focused widget before it looks for a shortcut, and a widget that claims
// the key receives it instead of the action. The counter shows which of the two happened.
TEST_F(ViewFixture, CursorKeysGoToTheViewBeforeTheWindowsShortcuts) {
    int fired = 0;
    QAction down(&window);
    down.setShortcut(QKeySequence(Qt::Key_Down));
    window.addAction(&down);
    QObject::connect(&down, &QAction::triggered, [&fired] { ++fired; });

    view->setMaxAdres(4096);
    click(0, 0);
    key(Qt::Key_Down);
    EXPECT_EQ(view->CursorAddr(), 0x10);
    EXPECT_EQ(fired, 0);

    outside->setFocus(); // elsewhere the window's shortcut works as before
    key(Qt::Key_Down);
    EXPECT_EQ(fired, 1);
}

TEST_F(ViewFixture, DownOnTheLowestRowScrollsAndUpOnTheTopRowScrollsBack) {
    view->setMaxAdres(4096);
    const int lastWholeRow = (view->layout().textBottom() - 4) / h() - 1;
    // Going up and down again ends on the lowest whole row without a scroll, so the next Down is
    // the one that scrolls: the row stays and the top line becomes 1.
    click(0, lastWholeRow);
    key(Qt::Key_Up);
    key(Qt::Key_Down);
    ASSERT_EQ(view->CursorAddr(), lastWholeRow * 16);
    key(Qt::Key_Down);
    EXPECT_EQ(view->vertBar()->value(), 1);
    EXPECT_EQ(view->CursorAddr(), (lastWholeRow + 1) * 16);
    EXPECT_TRUE(view->cursorShown());

    click(0, 0);
    key(Qt::Key_Up);
    EXPECT_EQ(view->vertBar()->value(), 0);
    EXPECT_EQ(view->CursorAddr(), 0);
    key(Qt::Key_Up);
    EXPECT_EQ(view->vertBar()->value(), 0);
}

TEST_F(ViewFixture, PageKeysMoveAPageAndCtrlHomeEndToTheEnds) {
    view->setMaxAdres(4096);
    const int rows = (view->layout().textBottom() - 4) / h();
    click(3, 2);
    notified.clear();

    key(Qt::Key_PageDown);
    EXPECT_EQ(view->CursorAddr(), (2 + rows) * 16 + 3);
    EXPECT_EQ(view->vertBar()->value(), rows);
    EXPECT_TRUE(view->cursorShown());
    key(Qt::Key_PageUp, Qt::ShiftModifier);
    EXPECT_EQ(view->CursorAddr(), 0x23);
    EXPECT_EQ(view->vertBar()->value(), 0);
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view->CursorAddr(), 4095);
    EXPECT_EQ(view->vertBar()->value(), 255 - (rows - 1));
    key(Qt::Key_End); // without Ctrl not a key of the view
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view->CursorAddr(), 0);
    EXPECT_EQ(view->vertBar()->value(), 0);
    // Every press is reported, Ctrl and Shift among them.
    EXPECT_EQ(notified, (std::vector<int>{(2 + rows) * 16 + 3, (2 + rows) * 16 + 3, 0x23, 0x23,
                                          4095, 4095, 4095, 0}));
}

TEST_F(ViewFixture, NewKeysGoToTheViewBeforeTheWindowsShortcuts) {
    int fired = 0;
    QAction pageDown(&window);
    pageDown.setShortcut(QKeySequence(Qt::Key_PageDown));
    QAction goTo(&window);
    goTo.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    for (QAction* action : {&pageDown, &goTo}) {
        window.addAction(action);
        QObject::connect(action, &QAction::triggered, [&fired] { ++fired; });
    }
    // The asker replaces the question to the user, and its empty answer leaves the cursor where it
    // is.
    view->setAddressAsker([](int) { return std::optional<int>(); });

    view->setMaxAdres(4096);
    click(0, 0);
    key(Qt::Key_PageDown);
    key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(fired, 0);

    outside->setFocus();
    key(Qt::Key_PageDown);
    key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(fired, 2);
}

TEST_F(ViewFixture, CtrlGAsksForAnAddressAndGoesThere) {
    std::vector<int> asked;
    std::optional<int> answer = 0x7F5;
    // Both variables are captured by reference, so a later change of answer changes what this same
    // asker replies.
    view->setAddressAsker([&](int current) {
        asked.push_back(current);
        return answer;
    });
    view->setMaxAdres(4096);
    click(1, 1);
    notified.clear();

    key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(asked, std::vector<int>{0x11});
    EXPECT_EQ(view->CursorAddr(), 0x7F5);
    EXPECT_EQ(view->layout().topLine, view->vertBar()->value());
    EXPECT_TRUE(view->cursorShown());
    EXPECT_EQ(notified.back(), 0x7F5);

    answer = std::nullopt; // cancelled: the cursor stays
    key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(view->CursorAddr(), 0x7F5);

    answer = 0x7FFF; // past the image: its last byte
    key(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(view->CursorAddr(), 4095);

    // While a byte is being edited the key is the box's: no question.
    key(Qt::Key_Return);
    ASSERT_TRUE(view->editing());
    key(Qt::Key_G, Qt::ControlModifier);
    // The three questions come from the three presses before the box was opened.
    EXPECT_EQ(asked.size(), 3u);
}

// The address is padded to four digits and selected, so typing replaces it. Characters that are
// not hex digits are dropped while typing: 7g f0z1 leaves 7f01. With no digits there is no address
// and OK is disabled.
TEST(GoToAddressDialogTest, StartsOnTheCursorAndTakesOnlyAnAddress) {
    GoToAddressDialog dialog(0x123);
    QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    EXPECT_EQ(dialog.edit()->text(), QStringLiteral("0123"));
    EXPECT_EQ(dialog.edit()->selectedText(), QStringLiteral("0123"));
    EXPECT_EQ(dialog.address(), 0x123);

    dialog.edit()->clear();
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(dialog.address(), std::nullopt);
    QTest::keyClicks(dialog.edit(), QStringLiteral("7g f0z1"));
    EXPECT_EQ(dialog.edit()->text(), QStringLiteral("7f01"));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(dialog.address(), 0x7F01);
}

TEST_F(ViewFixture, DraggingTheScrollBarRemovesTheFrameUntilTheNextKey) {
    view->setMaxAdres(4096);
    click(2, 2);
    view->vertBar()->setValue(10);
    EXPECT_FALSE(view->cursorShown());
    EXPECT_EQ(view->CursorAddr(), 0xC2);
    key(Qt::Key_Return);
    EXPECT_FALSE(view->editing());
    key(Qt::Key_Right);
    EXPECT_TRUE(view->cursorShown());
}

TEST_F(ViewFixture, WheelScrollsByLines) {
    view->setMaxAdres(4096);
    // 120 units are one notch of the wheel, and the minus sign means down. How many lines a notch
    // scrolls is a setting, so only the direction is checked.
    QWheelEvent down(QPointF(100, 100), view->mapToGlobal(QPointF(100, 100)), QPoint(),
                     QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &down);
    EXPECT_GT(view->vertBar()->value(), 0);
    EXPECT_EQ(view->layout().topLine, view->vertBar()->value());
}

TEST_F(ViewFixture, EnterBeforeAnyClickDoesNothing) {
    view->setFocus();
    ASSERT_TRUE(view->hasFocus());
    key(Qt::Key_Return);
    key(Qt::Key_Backspace);
    EXPECT_FALSE(view->editing());
    key(Qt::Key_Down);
    EXPECT_FALSE(view->cursorPlaced());
    // An unplaced cursor still gives a report for each key, with the first byte of the top line as
    // the address.
    EXPECT_EQ(notified, (std::vector<int>{0, 0, 0}));
}

// Enter stores at the frame's present byte, not at the one the box was opened on. From 0x12 the
// keys lead to 0x13, 0x23 and 0x22, so 0x22 receives A5 and 0x12 stays erased.
TEST_F(ViewFixture, ArrowKeysMoveTheFrameWhileTheBoxIsOpenAndEnterStoresThere) {
    view->setMaxAdres(4096);
    click(2, 1);
    key(Qt::Key_Return);
    QLineEdit* box = view->editBox();
    ASSERT_TRUE(box->isVisible());
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->text(), QStringLiteral("FF"));
    EXPECT_EQ(box->selectedText(), QStringLiteral("FF"));
    const CursorFrame frame{4 + 6 * w() + 6 * w() - w() / 2, 4 + h(), 3 * w(), h()};
    EXPECT_EQ(box->geometry(), QRect(frame.x, frame.y, frame.width, frame.height));

    type("a5");
    key(Qt::Key_Right);
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_4, Qt::KeypadModifier);
    EXPECT_EQ(box->text(), QStringLiteral("a5"));
    EXPECT_TRUE(view->cursorShown());
    EXPECT_EQ(view->CursorAddr(), 0x22);

    notified.clear();
    key(Qt::Key_Return);
    EXPECT_EQ(memory.bytes()[0x22], 0xA5);
    EXPECT_EQ(memory.bytes()[0x12], 0xFF);
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(view->hasFocus());
    EXPECT_TRUE(view->cursorShown());
    EXPECT_EQ(notified, (std::vector<int>{0x22, 0x22}));

    const QImage image = grab();
    // The cursor's frame crosses the top and bottom pixel rows of this cell, so one pixel on each
    // side is left out of both pictures.
    EXPECT_EQ(image.copy(hexCell(2, 2).adjusted(1, 1, -1, -1)),
              expectedCell(hexCell(2, 2), QStringLiteral("A5")).copy(1, 1, 2 * w() - 2, h() - 2));
}

// The box is made on the first edit; it must sit where a box made with the view would: under
// the scroll bars (a cell cut by the view's edge stays under the bar) and next after the view
// for Tab.
TEST_F(ViewFixture, EditBoxMadeOnTheFirstEditSitsUnderTheBarsAndNextForTab) {
    EXPECT_EQ(view->editBox(), nullptr);
    view->setMaxAdres(4096);
    click(2, 1);
    key(Qt::Key_Return);
    QLineEdit* box = view->editBox();
    ASSERT_NE(box, nullptr);
    const QObjectList& children = view->children();
    // Qt paints later children over earlier ones, so the lower index puts the box beneath the
    // bars.
    EXPECT_LT(children.indexOf(box), children.indexOf(view->vertBar()));
    EXPECT_LT(children.indexOf(box), children.indexOf(view->horzBar()));
    EXPECT_EQ(view->nextInFocusChain(), box);

    key(Qt::Key_Escape);
    key(Qt::Key_Return);
    EXPECT_EQ(view->editBox(), box); // made once
}

struct EditCase {
    const char* typed;
    int closeKey;
    int stored;
};

struct Edits : ViewFixture, testing::WithParamInterface<EditCase> {};

TEST_P(Edits, BoxClosesAndNotifiesWhateverWasTyped) {
    view->setMaxAdres(4096);
    // 0x5A differs from the erased 0xFF and from the typed values, so finding it afterwards means
    // that nothing was stored.
    memory.bytes()[0x37] = 0x5A;
    click(7, 3);
    key(Qt::Key_Backspace);
    ASSERT_TRUE(view->editing());
    // The old digits are removed so that the empty case is really empty.
    view->editBox()->clear();
    type(GetParam().typed);
    notified.clear();
    key(GetParam().closeKey);
    EXPECT_EQ(memory.bytes()[0x37], GetParam().stored);
    EXPECT_FALSE(view->editing());
    EXPECT_EQ(notified, (std::vector<int>{0x37, 0x37}));
}

// A single digit is a complete byte: 1 stores 0x01. Rejected texts close the box too, and Escape
// discards even a valid 77.
INSTANTIATE_TEST_SUITE_P(
    Texts, Edits,
    testing::Values(EditCase{"1", Qt::Key_Return, 0x01}, EditCase{"1f", Qt::Key_Enter, 0x1F},
                    EditCase{"A5", Qt::Key_Return, 0xA5}, EditCase{"1G", Qt::Key_Return, 0x5A},
                    EditCase{"123", Qt::Key_Return, 0x5A}, EditCase{" 5", Qt::Key_Return, 0x5A},
                    EditCase{"", Qt::Key_Return, 0x5A}, EditCase{"77", Qt::Key_Escape, 0x5A}));

TEST_F(ViewFixture, EditingARedByteLeavesItRed) {
    view->setMaxAdres(4096);
    memory.marks()[0x13] = 0;
    click(3, 1);
    key(Qt::Key_Return);
    type("41");
    key(Qt::Key_Return);
    EXPECT_EQ(memory.bytes()[0x13], 0x41);
    EXPECT_EQ(memory.marks()[0x13], 0);
    const QImage image = grab();
    EXPECT_GT(countPixels(image, charCell(1, 3), isReddish), 0);
    EXPECT_EQ(countPixels(image, charCell(1, 3), isDark), 0);
}

TEST_F(ViewFixture, ClickClosesTheBoxWithoutStoring) {
    view->setMaxAdres(4096);
    click(1, 1);
    key(Qt::Key_Return);
    type("12");
    click(4, 4);
    EXPECT_FALSE(view->editing());
    EXPECT_EQ(memory.bytes()[0x11], 0xFF);
    EXPECT_EQ(view->CursorAddr(), 0x44);
    EXPECT_TRUE(view->hasFocus());
}

// The image is the owner's: its size is what the view shows, and whoever else follows it
// hears of a byte stored in the view, and of nothing the view did not store.
TEST_F(ViewFixture, ViewFollowsTheImageItShows) {
    // The size can be set from either side: the image's limit reaches the view, and the view's
    // setter reaches the image.
    memory.setSizeLimit(64);
    EXPECT_EQ(view->MaxAdres(), 64);
    EXPECT_EQ(view->vertBar()->maximum(), 3);
    view->setMaxAdres(4096);
    EXPECT_EQ(memory.sizeLimit(), 4096);
    EXPECT_EQ(view->vertBar()->maximum(), 255);

    std::vector<ImageChange> told;
    // The follower is added after the sizes are set, so those changes are not in the list. The
    // edit ended by Escape adds nothing, the stored 66 adds one entry.
    memory.follow([&](ImageChange change) { told.push_back(change); });
    click(2, 1);
    key(Qt::Key_Return);
    type("77");
    key(Qt::Key_Escape);
    EXPECT_TRUE(told.empty());
    key(Qt::Key_Return);
    type("66");
    key(Qt::Key_Return);
    EXPECT_EQ(memory.bytes()[0x12], 0x66);
    EXPECT_EQ(told, std::vector{ImageChange::Contents});

    // A view gone no longer follows the image it showed.
    delete view;
    view = nullptr;
    // These two calls each add an entry, which makes three with the stored byte.
    memory.showChanged();
    memory.setSizeLimit(128);
    EXPECT_EQ(told.size(), 3u);
}

// The pointer is over byte 0x51, but the right button leaves the cursor on 0x26 and reports
// nothing; only the frame goes while the menu is open.
TEST_F(ViewFixture, RightClickOpensTheFontMenuAndKeepsTheCursor) {
    view->setMaxAdres(4096);
    click(6, 2);
    notified.clear();
    click(1, 5, Qt::RightButton);
    QMenu* menu = view->popupMenu();
    EXPECT_TRUE(menu->isVisible());
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Шрифт"));
    EXPECT_FALSE(view->cursorShown());
    EXPECT_EQ(view->CursorAddr(), 0x26);
    EXPECT_TRUE(notified.empty());
    menu->hide();
}

TEST_F(ViewFixture, ChosenFontReplacesTheViewFontAndKeepsTheCursorByte) {
    view->setMaxAdres(4096);
    click(6, 2);
    std::vector<QFont> offered;
    QFont bigger(QStringLiteral("DejaVu Sans Mono"));
    bigger.setPointSize(20);
    // The chooser receives the current font and answers with a new one, or with nothing to keep
    // it. The grid changes with the font, so the cursor needs new pixels to stay on 0x26.
    view->setFontChooser([&](const QFont& current) -> std::optional<QFont> {
        offered.push_back(current);
        return bigger;
    });
    const int oldHeight = h();
    view->popupMenu()->actions()[0]->trigger();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].pixelSize(), 16);
    EXPECT_EQ(view->FontName(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(view->FontSize(), 20);
    EXPECT_GT(h(), oldHeight);
    EXPECT_EQ(view->CursorAddr(), 0x26);

    view->setFontChooser([](const QFont&) { return std::optional<QFont>(); });
    view->popupMenu()->actions()[0]->trigger();
    EXPECT_EQ(view->FontSize(), 20);
}

TEST_F(ViewFixture, OpenEditBoxFollowsItsByteToTheNewFont) {
    view->setMaxAdres(4096);
    click(2, 1);
    key(Qt::Key_Return);
    key(Qt::Key_Right); // the frame moves on, the box stays over 0x12
    view->setFontSize(9);
    const QRect box = view->editBox()->geometry();
    // w() and h() already give the new font's size here. The box belongs to column 2 and the
    // cursor to column 3, so each has to be moved for its own byte.
    EXPECT_EQ(box, QRect(4 + 6 * w() + 6 * w() - w() / 2, 4 + h(), 3 * w(), h()));
    EXPECT_EQ(view->CursorAddr(), 0x13);
}

// Deleting the view takes the open box, which held the focus, with it. The letter arriving in the
// line edit shows that later keys are not held back.
TEST_F(ViewFixture, ViewFreedWhileEditingLeavesTheKeysToTheRest) {
    view->setMaxAdres(4096);
    click(1, 1);
    key(Qt::Key_Return);
    delete view;
    view = nullptr;
    outside->setFocus();
    key(Qt::Key_Right);
    key(Qt::Key_A);
    EXPECT_EQ(outside->text(), QStringLiteral("a"));
}

TEST_F(ViewFixture, FontPropertiesSetTheViewFont) {
    view->setFontName(QStringLiteral("FixedSys"));
    view->setFontSize(9);
    EXPECT_EQ(view->FontName(), QStringLiteral("FixedSys"));
    EXPECT_EQ(view->FontSize(), 9);
    EXPECT_EQ(view->viewFont().pointSize(), 9);
    EXPECT_EQ(h(), QFontMetrics(view->viewFont()).height());
}

TEST_F(ViewFixture, CursorStaysInsideTheImageAfterTheImageShrinks) {
    view->setMaxAdres(4096);
    click(9, 12);
    view->setMaxAdres(32);
    EXPECT_LT(view->CursorAddr(), 32);
    key(Qt::Key_Return);
    type("00");
    key(Qt::Key_Return);
    EXPECT_EQ(memory.bytes()[0x19], 0x00);
}

TEST_F(ViewFixture, NewViewBeforeItsSizeIsSetKeepsTheCursorInsideIt) {
    // 16 lines are drawn but MaxAdres is 128 until the owner sets it.
    click(0, 12);
    EXPECT_LT(view->CursorAddr(), 128);
    view->vertBar()->setValue(15);
    EXPECT_LT(view->CursorAddr(), 128);
}

} // namespace
