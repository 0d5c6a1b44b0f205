// Selecting in the hex view: Shift with the moving keys, a drag, Shift and a click, and what
// the owner does through select(); and bytes typed into the view as steps of its editor.

#include "view/THexDump.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A focused view of 4 KB on a window of its own.
struct SelectionFixture : testing::Test {
    ImageBuffer memory;
    ImageEditor editor{memory};
    QWidget window;
    THexDump* view = nullptr;
    int selectionSignals = 0;

    SelectionFixture() {
        view = new THexDump(editor, &window);
        view->setGeometry(0, 0, 800, 400);
        view->setScrollBars(THexDump::ScrollStyle::Vertical);
        view->setMaxAdres(4096);
        window.resize(800, 400);
        QObject::connect(view, &THexDump::selectionChanged, [this] { ++selectionSignals; });
        window.show();
        window.activateWindow();
        QApplication::processEvents();
    }

    int w() const { return view->layout().charWidth; }
    int h() const { return view->layout().charHeight; }
    QPoint hexPoint(int row, int column) const {
        return {4 + (6 + 3 * column) * w() + w(), 4 + row * h() + h() / 2};
    }
    QPoint charPoint(int row, int column) const {
        return {4 + (55 + column) * w() + w() / 2, 4 + row * h() + h() / 2};
    }

    void click(QPoint at, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(view, Qt::LeftButton, modifiers, at);
    }
    // A drag as the mouse makes it: press, moves with the button held, release.
    void drag(QPoint from, const std::vector<QPoint>& through) {
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        for (const QPoint& at : through) {
            QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view, &move);
        }
        QTest::mouseRelease(view, Qt::LeftButton, {}, through.empty() ? from : through.back());
    }
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(k), modifiers);
    }
    std::optional<ByteRange> selected() const { return view->selection(); }
};

struct KeyPress {
    int key;
    Qt::KeyboardModifiers modifiers;
};

} // namespace

// With Shift the keys move the cursor exactly as without it, and select from where the
// selection began to the cursor; without Shift they drop the selection.
TEST_F(SelectionFixture, ShiftWithTheMovingKeysSelects) {
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const Qt::KeyboardModifiers keypadShift = Qt::KeypadModifier | Qt::ShiftModifier;
    const int page = HexCursor::pageLines(view->layout()) * 16;
    const struct {
        const char* name;
        std::vector<KeyPress> keys;
        std::optional<ByteRange> selection;
    } cases[] = {
        {"right", {{Qt::Key_Right, shift}, {Qt::Key_Right, shift}}, ByteRange{0x12, 0x14}},
        {"left stops at column 0",
         {{Qt::Key_Left, shift}, {Qt::Key_Left, shift}, {Qt::Key_Left, shift}},
         ByteRange{0x10, 0x12}},
        {"down", {{Qt::Key_Down, shift}}, ByteRange{0x12, 0x22}},
        {"up", {{Qt::Key_Up, shift}}, ByteRange{0x02, 0x12}},
        {"keypad 6", {{Qt::Key_6, keypadShift}}, ByteRange{0x12, 0x13}},
        {"end of the line", {{Qt::Key_End, shift}}, ByteRange{0x12, 0x1F}},
        {"start of the line", {{Qt::Key_Home, shift}}, ByteRange{0x10, 0x12}},
        {"to the last byte", {{Qt::Key_End, ctrlShift}}, ByteRange{0x12, 0xFFF}},
        {"to the first byte", {{Qt::Key_Home, ctrlShift}}, ByteRange{0x00, 0x12}},
        {"a page down", {{Qt::Key_PageDown, shift}}, ByteRange{0x12, 0x12 + page}},
        {"back over the start keeps where it began",
         {{Qt::Key_Right, shift},
          {Qt::Key_Right, shift},
          {Qt::Key_Left, shift},
          {Qt::Key_Left, shift},
          {Qt::Key_Left, shift}},
         ByteRange{0x11, 0x12}},
        {"back to where it began: that byte",
         {{Qt::Key_Right, shift}, {Qt::Key_Left, shift}},
         ByteRange{0x12, 0x12}},
        {"a key without Shift drops it",
         {{Qt::Key_Right, shift}, {Qt::Key_Right, {}}},
         std::nullopt},
        {"Shift on a cursor that cannot move",
         {{Qt::Key_Up, shift}, {Qt::Key_Up, shift}},
         ByteRange{0x02, 0x12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Where the same keys without Shift put the cursor.
        click(hexPoint(1, 2));
        for (const KeyPress& k : c.keys)
            key(k.key, k.modifiers & ~Qt::ShiftModifier);
        const int plain = view->CursorAddr();
        const int plainTop = view->vertBar()->value();
        EXPECT_EQ(selected(), std::nullopt);

        view->vertBar()->setValue(0);
        click(hexPoint(1, 2));
        for (const KeyPress& k : c.keys)
            key(k.key, k.modifiers);
        EXPECT_EQ(view->CursorAddr(), plain);
        EXPECT_EQ(view->vertBar()->value(), plainTop);
        EXPECT_EQ(selected(), c.selection);
        view->vertBar()->setValue(0);
    }
}

TEST_F(SelectionFixture, KeysSelectNothingBeforeTheCursorIsPlaced) {
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(selected(), std::nullopt);
    EXPECT_EQ(selectionSignals, 0);
}

TEST_F(SelectionFixture, ADragSelectsInEitherColumn) {
    // Hex column: from 0012h to 0035h, the cursor following the pointer.
    drag(hexPoint(1, 2), {hexPoint(2, 4), hexPoint(3, 5)});
    EXPECT_EQ(selected(), (ByteRange{0x12, 0x35}));
    EXPECT_EQ(view->CursorAddr(), 0x35);

    // Back above where it began: the selection turns round.
    drag(hexPoint(2, 8), {hexPoint(1, 1)});
    EXPECT_EQ(selected(), (ByteRange{0x11, 0x28}));
    EXPECT_EQ(view->CursorAddr(), 0x11);

    // Character column: each character is its own byte.
    drag(charPoint(1, 3), {charPoint(1, 7)});
    EXPECT_EQ(selected(), (ByteRange{0x13, 0x17}));
    EXPECT_EQ(view->CursorAddr(), 0x17);

    // A press that does not move is a click: no selection, and in the character column the
    // cursor goes to column 15 as a click puts it.
    drag(charPoint(2, 3), {charPoint(2, 3)});
    EXPECT_EQ(selected(), std::nullopt);
    EXPECT_EQ(view->CursorAddr(), 0x2F);
}

TEST_F(SelectionFixture, DraggingBelowTheTextScrollsALineAtATime) {
    const int lowest = (view->layout().bottomEdge - 4) / h() - 1; // the last whole row
    drag(hexPoint(0, 0),
         {hexPoint(lowest, 0), QPoint(100, view->height() + 30), QPoint(100, view->height() + 40)});
    EXPECT_EQ(view->vertBar()->value(), 2);
    EXPECT_EQ(selected()->first, 0);
    EXPECT_EQ(selected()->last, (lowest + 2) * 16 + view->CursorAddr() % 16);
}

TEST_F(SelectionFixture, ShiftAndAClickReachTheSelectionToTheByte) {
    click(hexPoint(1, 2));
    click(hexPoint(3, 4), Qt::ShiftModifier);
    EXPECT_EQ(selected(), (ByteRange{0x12, 0x34}));
    click(hexPoint(0, 1), Qt::ShiftModifier); // from where it began, not from the last click
    EXPECT_EQ(selected(), (ByteRange{0x01, 0x12}));
    click(hexPoint(2, 2));
    EXPECT_EQ(selected(), std::nullopt);
}

TEST_F(SelectionFixture, TheOwnerSelectsAndScrollsItIntoView) {
    view->select({0x805, 0x80A});
    EXPECT_EQ(selected(), (ByteRange{0x805, 0x80A}));
    EXPECT_EQ(view->CursorAddr(), 0x805);
    EXPECT_TRUE(view->cursorPlaced());
    EXPECT_TRUE(view->hasFocus());
    EXPECT_EQ(selectionSignals, 1);

    // The scroll bar moves the view, not the selection.
    view->vertBar()->setValue(0);
    EXPECT_EQ(selected(), (ByteRange{0x805, 0x80A}));

    view->select({0xFF0, 0x7FFF}); // kept within the memory
    EXPECT_EQ(selected(), (ByteRange{0xFF0, 0xFFF}));
    view->moveCursorTo(0x40);
    EXPECT_EQ(selected(), std::nullopt);
    EXPECT_EQ(view->CursorAddr(), 0x40);

    // A smaller memory drops a selection it no longer holds, and keeps one it does.
    view->select({0x7F0, 0x800});
    memory.setSizeLimit(2048);
    EXPECT_EQ(selected(), std::nullopt);
    view->select({0x10, 0x20});
    memory.setSizeLimit(1024);
    EXPECT_EQ(selected(), (ByteRange{0x10, 0x20}));
}

TEST_F(SelectionFixture, SelectedBytesAreDrawnInTheSelectionColours) {
    memory.marks()[0x13] = 0;   // a red byte inside the selection stays red
    view->select({0x12, 0x14}); // the cursor's frame on 0012h
    const QImage image = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb highlight = view->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    auto count = [&](QRect area, auto test) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += test(image.pixel(x, y)) ? 1 : 0;
        return n;
    };
    auto isHighlight = [&](QRgb p) { return p == highlight; };
    auto isReddish = [](QRgb p) { return qRed(p) > 150 && qGreen(p) < 100 && qBlue(p) < 100; };
    auto cell = [&](int column) {
        return QRect(4 + (6 + 3 * column) * w(), 4 + h(), 2 * w(), h());
    };
    auto gap = [&](int column) { return QRect(4 + (8 + 3 * column) * w(), 4 + h(), w(), h()); };
    auto charCell = [&](int column) { return QRect(4 + (55 + column) * w(), 4 + h(), w(), h()); };

    for (int column : {2, 3, 4}) {
        EXPECT_GT(count(cell(column), isHighlight), w() * h() / 2) << column;
        EXPECT_GT(count(charCell(column), isHighlight), w() * h() / 3) << column;
    }
    EXPECT_EQ(count(gap(3), isHighlight), w() * h()); // between two selected bytes
    EXPECT_EQ(count(gap(4), isHighlight), 0);         // after the last one
    EXPECT_EQ(count(cell(1), isHighlight), 0);
    EXPECT_EQ(count(cell(5), isHighlight), 0);
    EXPECT_GT(count(cell(3), isReddish), 0);
    EXPECT_EQ(count(cell(2), isReddish), 0);
}

TEST_F(SelectionFixture, ATypedByteIsAStepOfTheEditor) {
    click(hexPoint(1, 2));
    key(Qt::Key_Return);
    QTest::keyClicks(view->editBox(), QStringLiteral("5a"));
    key(Qt::Key_Return);
    EXPECT_EQ(memory.bytes()[0x12], 0x5A);
    ASSERT_TRUE(editor.canUndo());
    EXPECT_EQ(editor.undo(), (ByteRange{0x12, 0x12}));
    EXPECT_EQ(memory.bytes()[0x12], 0xFF);

    // The byte it already holds is no change.
    key(Qt::Key_Return);
    QTest::keyClicks(view->editBox(), QStringLiteral("FF"));
    key(Qt::Key_Return);
    EXPECT_FALSE(editor.canUndo());
}

TEST_F(SelectionFixture, MovingTheCursorFromOutsideDropsAByteHalfTyped) {
    click(hexPoint(1, 2));
    key(Qt::Key_Return);
    QTest::keyClicks(view->editBox(), QStringLiteral("5"));
    view->moveCursorTo(0x30);
    EXPECT_FALSE(view->editing());
    EXPECT_TRUE(view->hasFocus());
    key(Qt::Key_Return); // the box opens again, on the new byte
    key(Qt::Key_Escape);
    EXPECT_EQ(memory.bytes()[0x12], 0xFF);
    EXPECT_EQ(memory.bytes()[0x30], 0xFF);
}
