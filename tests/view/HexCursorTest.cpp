/*
 * Drives the cursor over a hand-built layout, with no window, and checks the byte it lands on. The
 * table tests set the image size first, then the top line, and only then move the cursor, because
 * setting the size pulls both into range. Cursor keys answer with a number of lines to scroll,
 * while page keys and going to an address answer with a new top line. The tests apply the answer
 * to the layout and snap the cursor afterwards, so the address shows whether the two still agree.
 */
#include "view/HexCursor.h"

#include <gtest/gtest.h>

#include <string>

#include <algorithm>

namespace {

// GoogleTest builds the test's name from this, so the names in one table must be unique and hold
// only letters, digits and underscores.
template <class Case> std::string caseName(const testing::TestParamInfo<Case>& param) {
    return param.param.name;
}

// A 640 x 300 view with the vertical scroll bar and 8 x 16 characters: text area up to x 621
// and y 298, rows 0 to 17 whole, row 18 cut (text bottom 292). Column k's frame starts at
// x = 48 + 24k.
struct CursorFixture : testing::Test {
    HexLayout layout;
    HexCursor cursor;
    int maxAdres = 20480;

    CursorFixture() {
        layout.charWidth = 8;
        layout.charHeight = 16;
        layout.setViewSize(640, 300, true, false);
        setMaxAdres(20480);
    }

    void setMaxAdres(int value) {
        maxAdres = value;
        layout.lastLine = value / 16 - 1;
        layout.topLine = std::min(layout.topLine, layout.lastLine);
        cursor.snap(layout, maxAdres);
    }

    // What the view does with the scroll request of a cursor key.
    void press(CursorKey key) {
        // The answer is a difference in lines. The snap has to follow the clamp, since the rows
        // that still hold bytes depend on the new top line.
        const int scroll = cursor.key(layout, maxAdres, key);
        layout.topLine = std::clamp(layout.topLine + scroll, 0, layout.lastLine);
        cursor.snap(layout, maxAdres);
    }

    int addr() const { return cursor.address(layout, maxAdres); }
};

struct ClickCase {
    const char* name;
    int maxAdres;
    int topLine;
    int x;
    int y;
    int column;
    int row;
    int address;
};

struct Clicks : CursorFixture, testing::WithParamInterface<ClickCase> {};

// The frame is three characters wide and starts half a character before the digits: column 1 has
// its digits at x 76 and its frame at x 72.
TEST_P(Clicks, PressPlacesTheFrameOnAByte) {
    const ClickCase& c = GetParam();
    setMaxAdres(c.maxAdres);
    layout.topLine = c.topLine;
    cursor.click(layout, maxAdres, c.x, c.y);
    EXPECT_EQ(cursor.frame(layout), (CursorFrame{48 + 24 * c.column, 4 + 16 * c.row, 24, 16}));
    EXPECT_EQ(addr(), c.address);
}

// Columns change at the digits, not at the frame: (75 - 52) / 24 is 0 and (76 - 52) / 24 is 1.
// Points left of the digits count as column 0, points right of them as column 15. Rows are limited
// by the view and by the image: y 200 would be row 12, but 64 bytes end at row 3.
INSTANTIATE_TEST_SUITE_P(
    Zones, Clicks,
    testing::Values(ClickCase{"AddressColumn", 20480, 0, 10, 10, 0, 0, 0x00},
                    ClickCase{"HexColumnStart", 20480, 0, 52, 20, 0, 1, 0x10},
                    ClickCase{"LastPixelOfColumn0", 20480, 0, 75, 36, 0, 2, 0x20},
                    ClickCase{"FirstPixelOfColumn1", 20480, 0, 76, 36, 1, 2, 0x21},
                    ClickCase{"HexColumnEnd", 20480, 0, 428, 40, 15, 2, 0x2F},
                    ClickCase{"GapBeforeCharacters", 20480, 0, 429, 40, 15, 2, 0x2F},
                    ClickCase{"CharacterColumn", 20480, 0, 600, 40, 15, 2, 0x2F},
                    ClickCase{"TopMargin", 20480, 0, 100, 1, 2, 0, 0x02},
                    ClickCase{"CutRowBelowText", 20480, 0, 100, 295, 2, 17, 0x112},
                    ClickCase{"JustAboveTextBottom", 20480, 0, 100, 291, 2, 17, 0x112},
                    ClickCase{"BelowFourLines", 64, 0, 100, 200, 2, 3, 0x32},
                    ClickCase{"Scrolled", 20480, 5, 60, 20, 0, 1, 0x60}),
    caseName<ClickCase>);

struct KeyCase {
    const char* name;
    int maxAdres;
    int topLine;
    int column;
    int row;
    CursorKey key;
    int newColumn;
    int newRow;
    int newTopLine;
};

struct Keys : CursorFixture, testing::WithParamInterface<KeyCase> {};

TEST_P(Keys, CursorKeyMovesOrScrolls) {
    const KeyCase& c = GetParam();
    setMaxAdres(c.maxAdres);
    layout.topLine = c.topLine;
    cursor.moveTo(layout, maxAdres, c.column, c.row);
    press(c.key);
    EXPECT_EQ(cursor.column(layout), c.newColumn);
    EXPECT_EQ(cursor.row(layout), c.newRow);
    EXPECT_EQ(layout.topLine, c.newTopLine);
    EXPECT_EQ(addr(), (c.newTopLine + c.newRow) * 16 + c.newColumn);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, Keys,
    testing::Values(KeyCase{"LeftOnColumn0", 20480, 0, 0, 3, CursorKey::Left, 0, 3, 0},
                    KeyCase{"LeftOnColumn1", 20480, 0, 1, 3, CursorKey::Left, 0, 3, 0},
                    KeyCase{"LeftOnColumn15", 20480, 0, 15, 3, CursorKey::Left, 14, 3, 0},
                    KeyCase{"RightOnColumn15", 20480, 0, 15, 3, CursorKey::Right, 15, 3, 0},
                    KeyCase{"RightOnColumn14", 20480, 0, 14, 3, CursorKey::Right, 15, 3, 0},
                    KeyCase{"RightOnColumn0", 20480, 0, 0, 3, CursorKey::Right, 1, 3, 0},
                    KeyCase{"UpInside", 20480, 0, 4, 3, CursorKey::Up, 4, 2, 0},
                    KeyCase{"UpOnTopRowAtLine0", 20480, 0, 4, 0, CursorKey::Up, 4, 0, 0},
                    KeyCase{"UpOnTopRowScrolled", 20480, 5, 4, 0, CursorKey::Up, 4, 0, 4},
                    KeyCase{"DownInside", 20480, 0, 4, 0, CursorKey::Down, 4, 1, 0},
                    KeyCase{"DownOntoLowestRow", 20480, 0, 4, 16, CursorKey::Down, 4, 17, 0},
                    KeyCase{"DownOnLowestRowScrolls", 20480, 0, 4, 17, CursorKey::Down, 4, 17, 1},
                    // the last line of the image is on the lowest row: nothing below to go to
                    KeyCase{"DownOnLastLine", 336, 3, 4, 17, CursorKey::Down, 4, 17, 3},
                    KeyCase{"MaxAdres64At0030", 64, 0, 0, 3, CursorKey::Down, 0, 3, 0},
                    KeyCase{"MaxAdres64At0020", 64, 0, 0, 2, CursorKey::Down, 0, 3, 0}),
    caseName<KeyCase>);

// Page keys in the fixture's view of 18 whole rows. The view scrolls to the top line the
// cursor returns; the frame stays on its screen row where the image allows.
struct PageCase {
    const char* name;
    int maxAdres;
    int topLine;
    int column; // -1: the cursor has not been placed
    int row;
    PageKey key;
    int address;
    int newTopLine;
};

struct Pages : CursorFixture, testing::WithParamInterface<PageCase> {};

TEST_P(Pages, PageKeyMovesTheCursorAndTheView) {
    const PageCase& c = GetParam();
    setMaxAdres(c.maxAdres);
    layout.topLine = c.topLine;
    // A negative column leaves the cursor unplaced, and the page key must then place it.
    if (c.column >= 0)
        cursor.moveTo(layout, maxAdres, c.column, c.row);
    layout.topLine = cursor.page(layout, maxAdres, c.key);
    cursor.snap(layout, maxAdres);
    EXPECT_EQ(layout.topLine, c.newTopLine);
    EXPECT_EQ(addr(), c.address);
    EXPECT_TRUE(cursor.placed());
    EXPECT_EQ(cursor.row(layout), c.address / 16 - c.newTopLine);
    EXPECT_EQ(cursor.column(layout), c.address % 16);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Pages,
    testing::Values(
        PageCase{"PageDownKeepsTheRow", 20480, 0, 4, 3, PageKey::PageDown, 21 * 16 + 4, 18},
        PageCase{"PageUpKeepsTheRow", 20480, 40, 4, 3, PageKey::PageUp, 25 * 16 + 4, 22},
        PageCase{"PageUpNearTheTopStopsOnLine0", 20480, 5, 4, 3, PageKey::PageUp, 4, 0},
        PageCase{"PageUpOnLine0StaysThere", 20480, 0, 9, 0, PageKey::PageUp, 9, 0},
        PageCase{"PageDownOnTheLastPageGoesToTheLastLine", 20480, 1262, 4, 10, PageKey::PageDown,
                 1279 * 16 + 4, 1262},
        PageCase{"PageDownStopsAtTheLastFullPage", 20480, 1250, 4, 2, PageKey::PageDown,
                 1270 * 16 + 4, 1262},
        PageCase{"PageDownScrolledPastTheLastFullPageStays", 20480, 1275, 4, 1, PageKey::PageDown,
                 1279 * 16 + 4, 1275},
        PageCase{"PageDownInAnImageShorterThanThePage", 64, 0, 2, 1, PageKey::PageDown, 0x32, 0},
        PageCase{"PageUpInAnImageShorterThanThePage", 64, 0, 2, 3, PageKey::PageUp, 0x02, 0},
        PageCase{"FirstByte", 20480, 300, 7, 5, PageKey::First, 0, 0},
        PageCase{"LastByte", 20480, 0, 7, 5, PageKey::Last, 20479, 1262},
        PageCase{"LastByteAlreadyShown", 20480, 1270, 7, 5, PageKey::Last, 20479, 1270},
        PageCase{"LastByteOfA2048Image", 2048, 0, 0, 0, PageKey::Last, 2047, 110},
        PageCase{"UnplacedPageDownStartsFromTheTopLine", 20480, 7, -1, 0, PageKey::PageDown,
                 25 * 16, 25}),
    caseName<PageCase>);

struct GoToCase {
    const char* name;
    int maxAdres;
    int topLine;
    int address;
    int reached;
    int newTopLine;
};

struct GoTos : CursorFixture, testing::WithParamInterface<GoToCase> {};

TEST_P(GoTos, ScrollsOnlyAsFarAsItMust) {
    const GoToCase& c = GetParam();
    setMaxAdres(c.maxAdres);
    layout.topLine = c.topLine;
    cursor.moveTo(layout, maxAdres, 3, 3);
    layout.topLine = cursor.goTo(layout, maxAdres, c.address);
    cursor.snap(layout, maxAdres);
    EXPECT_EQ(layout.topLine, c.newTopLine);
    EXPECT_EQ(addr(), c.reached);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, GoTos,
    testing::Values(GoToCase{"OnScreen", 20480, 0, 0x45, 0x45, 0},
                    GoToCase{"BelowShowsItOnTheLowestRow", 20480, 0, 0x1234, 0x1234, 0x123 - 17},
                    GoToCase{"AboveShowsItOnTheTopRow", 20480, 500, 0x100, 0x100, 0x10},
                    GoToCase{"PastTheEndGoesToTheLastByte", 2048, 0, 0x7FFF, 0x7FF, 127 - 17},
                    GoToCase{"LastByteOfTheBuffer", 32768, 0, 0x7FFF, 0x7FFF, 2047 - 17}),
    caseName<GoToCase>);

// A frame may end exactly on the right edge: 216 lets the cursor into column 6, 215 does not.
TEST_F(CursorFixture, RightStopsBeforeAFrameReachingPastTheRightEdge) {
    // Column 6's frame would end at 168 + 48 = 216.
    layout.rightEdge = 215;
    cursor.moveTo(layout, maxAdres, 5, 0);
    press(CursorKey::Right);
    EXPECT_EQ(cursor.column(layout), 5);
    layout.rightEdge = 216;
    press(CursorKey::Right);
    EXPECT_EQ(cursor.column(layout), 6);
}

TEST_F(CursorFixture, KeysLeaveAnUnplacedCursorAlone) {
    layout.topLine = 7;
    for (CursorKey key : {CursorKey::Left, CursorKey::Right, CursorKey::Up, CursorKey::Down})
        EXPECT_EQ(cursor.key(layout, maxAdres, key), 0);
    EXPECT_FALSE(cursor.placed());
    EXPECT_EQ(addr(), 7 * 16); // the top line's first byte
}

TEST_F(CursorFixture, FewerBytesPullTheCursorOntoTheLastLine) {
    cursor.moveTo(layout, maxAdres, 3, 10);
    ASSERT_EQ(addr(), 0xA3);
    setMaxAdres(64);
    EXPECT_EQ(cursor.row(layout), 3);
    EXPECT_EQ(addr(), 0x33);
}

TEST_F(CursorFixture, ScrollingToTheEndKeepsTheCursorOnAnExistingByte) {
    cursor.moveTo(layout, maxAdres, 9, 10);
    layout.topLine = layout.lastLine;
    cursor.snap(layout, maxAdres);
    EXPECT_EQ(addr(), 20480 - 16 + 9);
}

TEST_F(CursorFixture, AddressNeverLeavesTheImage) {
    // Wherever the frame was left (a resize, a new font, a scroll), scrolled anywhere, with any
    // image size, and with the 16 lines a new view draws before its size is set.
    for (int size : {16, 64, 128, 20480, 32768}) {
        for (int lastLine : {size / 16 - 1, 15}) {
            for (int top : {0, 1, 5, 2047}) {
                maxAdres = size;
                layout.lastLine = lastLine;
                layout.topLine = std::min(top, lastLine);
                for (int y = 1; y < 400; y += 7) {
                    for (int x = 1; x < 700; x += 13) {
                        // Setting the pixels directly, even outside the 640 x 300 view, bypasses
                        // the methods that place the cursor. The address must be in range before
                        // the snap as well as after it.
                        cursor.x = x;
                        cursor.y = y;
                        ASSERT_GE(addr(), 0);
                        ASSERT_LT(addr(), size) << x << "," << y;
                        cursor.snap(layout, maxAdres);
                        ASSERT_LT(addr(), size) << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST_F(CursorFixture, NewGridKeepsTheByte) {
    cursor.moveTo(layout, maxAdres, 7, 4);
    // The cursor's position is kept in pixels, so column and row must be read before the character
    // size changes; afterwards the same pixels can mean another byte.
    const int column = cursor.column(layout);
    const int row = cursor.row(layout);
    layout.charWidth = 11;
    layout.charHeight = 22;
    cursor.moveTo(layout, maxAdres, column, row);
    EXPECT_EQ(cursor.frame(layout), (CursorFrame{4 + 66 + 231 - 5, 4 + 88, 33, 22}));
    EXPECT_EQ(addr(), 0x47);
}

} // namespace
