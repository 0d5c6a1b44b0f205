#include "view/HexLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

template <class Case> std::string caseName(const testing::TestParamInfo<Case>& param) {
    return param.param.name;
}

// 8 x 16 pixel characters: a full line needs 4 + 71 * 8 = 572 pixels of text area.
HexLayout layoutWithEdges(int rightEdge, int bottomEdge, int topLine = 0, int lastLine = 15) {
    HexLayout layout;
    layout.charWidth = 8;
    layout.charHeight = 16;
    layout.rightEdge = rightEdge;
    layout.bottomEdge = bottomEdge;
    layout.topLine = topLine;
    layout.lastLine = lastLine;
    return layout;
}

struct EdgeCase {
    bool vert;
    bool horz;
    int rightEdge;
    int bottomEdge;
};

class TextAreaEdges : public testing::TestWithParam<EdgeCase> {};

TEST_P(TextAreaEdges, ScrollBarsTakeTheirStripFromTheTextArea) {
    HexLayout layout;
    layout.setViewSize(400, 300, GetParam().vert, GetParam().horz);
    EXPECT_EQ(layout.rightEdge, GetParam().rightEdge);
    EXPECT_EQ(layout.bottomEdge, GetParam().bottomEdge);
}

INSTANTIATE_TEST_SUITE_P(ScrollStyles, TextAreaEdges,
                         testing::Values(EdgeCase{true, true, 381, 281},
                                         EdgeCase{true, false, 381, 298},
                                         EdgeCase{false, true, 398, 281},
                                         EdgeCase{false, false, 398, 298}));

TEST(HexLayoutCells, FullLinePutsAddressHexAndCharactersInTheirCells) {
    const LineCells cells = layoutWithEdges(621, 298).lineCells();
    EXPECT_EQ(cells.address, (CellSpan{4, 36}));
    ASSERT_EQ(cells.hexCount, 16);
    EXPECT_FALSE(cells.hexCut);
    for (int i = 0; i < 16; ++i) {
        // byte i in hex at character cells 6 + 3i and 7 + 3i
        EXPECT_EQ(cells.hex[i], (CellSpan{4 + (6 + 3 * i) * 8, 4 + (8 + 3 * i) * 8})) << i;
    }
    ASSERT_EQ(cells.charCount, 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(cells.chars[i], (CellSpan{4 + (55 + i) * 8, 4 + (56 + i) * 8})) << i;
}

struct CutCase {
    int rightEdge;
    int hexCount;
    bool hexCut;
    CellSpan lastHex;
    int charCount;
    CellSpan lastChar;
};

class LineCut : public testing::TestWithParam<CutCase> {};

TEST_P(LineCut, LineStopsAtTheRightEdge) {
    const CutCase& c = GetParam();
    const LineCells cells = layoutWithEdges(c.rightEdge, 298).lineCells();
    EXPECT_EQ(cells.hexCount, c.hexCount);
    EXPECT_EQ(cells.hexCut, c.hexCut);
    EXPECT_EQ(cells.hex[c.hexCount - 1], c.lastHex);
    EXPECT_EQ(cells.charCount, c.charCount);
    if (c.charCount > 0) {
        EXPECT_EQ(cells.chars[c.charCount - 1], c.lastChar);
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, LineCut,
                         testing::Values(
                             // the sixth hex cell (left 172) is cut, no characters at all
                             CutCase{190, 6, true, {172, 190}, 0, {}},
                             // its gap would reach the edge exactly: still the cut cell
                             CutCase{196, 6, true, {172, 196}, 0, {}},
                             CutCase{197, 7, true, {196, 197}, 0, {}},
                             // the last hex cell is cut even though both digits fit
                             CutCase{436, 16, true, {412, 436}, 0, {}},
                             // all hex cells fit; the first character cell lies past the edge
                             CutCase{437, 16, false, {412, 428}, 1, {444, 437}},
                             // characters stop at the edge, the last one cut or whole
                             CutCase{497, 16, false, {412, 428}, 7, {492, 497}},
                             CutCase{500, 16, false, {412, 428}, 7, {492, 500}},
                             CutCase{572, 16, false, {412, 428}, 16, {564, 572}}));

TEST(HexLayoutCells, CellPastTheEdgeIsEmpty) {
    const LineCells cells = layoutWithEdges(40, 298).lineCells();
    EXPECT_EQ(cells.hexCount, 1);
    EXPECT_TRUE(cells.hex[0].empty());
    EXPECT_EQ(cells.charCount, 0);
}

struct RowsCase {
    const char* name;
    int bottomEdge;
    int topLine;
    int lastLine;
    int drawnLines;
    int textBottom;
    int wipeTop;
};

class Rows : public testing::TestWithParam<RowsCase> {};

TEST_P(Rows, LinesEndAtTheImageOrAtTheBottomEdge) {
    const RowsCase& c = GetParam();
    const HexLayout layout = layoutWithEdges(621, c.bottomEdge, c.topLine, c.lastLine);
    EXPECT_EQ(layout.drawnLines(), c.drawnLines);
    EXPECT_EQ(layout.textBottom(), c.textBottom);
    EXPECT_EQ(layout.wipeTop(), c.wipeTop);
}

INSTANTIATE_TEST_SUITE_P(
    Heights, Rows,
    testing::Values(
        // 16 lines of a new view, white below them
        RowsCase{"NewView", 300, 0, 15, 16, 260, 260}, RowsCase{"FourLines", 300, 0, 3, 4, 68, 68},
        // the 19th line starts at 292 and is cut at 300; clicks below 292 pick a row
        RowsCase{"CutAtBottom", 300, 0, 1279, 19, 292, -1},
        // 18 whole lines fill the area exactly; the next one starts at the edge
        RowsCase{"ExactFit", 292, 0, 1279, 19, 292, -1},
        RowsCase{"ScrolledToTheEnd", 300, 1276, 1279, 4, 68, 68},
        RowsCase{"LastLineCut", 300, 0, 18, 19, 300, -1},
        RowsCase{"OneLine", 300, 0, 0, 1, 20, 20}),
    caseName<RowsCase>);

TEST(HexLayoutRows, CutRowEndsAtTheBottomEdge) {
    const HexLayout layout = layoutWithEdges(621, 300, 0, 1279);
    EXPECT_EQ(layout.rowTop(18), 292);
    EXPECT_EQ(layout.rowBottom(18), 300);
    EXPECT_EQ(layout.rowBottom(17), 292);
}

} // namespace
