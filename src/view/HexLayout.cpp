/*
 * Works out where the text of a hex view goes, from the font size, the view size and the scroll
 * position held in the layout. lineCells() gives the horizontal cells shared by the lines, while
 * drawnLines() decides how many rows there are. rowBottom(), textBottom() and wipeTop() build on
 * that count, so they agree on the last row.
 */
#include "view/HexLayout.h"

#include <algorithm>

void HexLayout::setViewSize(int width, int height, bool vertBarVisible, bool horzBarVisible) {
    rightEdge = vertBarVisible ? width - 19 : width - 2;
    bottomEdge = horzBarVisible ? height - 19 : height - 2;
}

LineCells HexLayout::lineCells() const {
    const int w = charWidth;
    LineCells cells;
    cells.address = {leftMargin, leftMargin + 4 * w};

    // Hex column: a cell whose gap would reach the right edge is the last one and is cut there.
    int drawX = leftMargin + 6 * w;
    for (int i = 0; i < BytesPerLine; ++i) {
        CellSpan& cell = cells.hex[static_cast<size_t>(i)];
        cell.left = drawX;
        const bool cut = drawX + 3 * w >= rightEdge;
        cell.right = cut ? rightEdge : drawX + 2 * w;
        ++cells.hexCount;
        drawX += 3 * w;
        if (cut) {
            cells.hexCut = true;
            return cells; // no character column in a view this narrow
        }
    }

    // One blank character sets the columns apart, so characters start at leftMargin + 55 * w, the
    // position HexCursor::byteAt() counts from.
    drawX += w;
    for (int i = 0; i < BytesPerLine; ++i) {
        CellSpan& cell = cells.chars[static_cast<size_t>(i)];
        cell.left = drawX;
        const bool cut = drawX + w > rightEdge;
        cell.right = cut ? rightEdge : drawX + w;
        ++cells.charCount;
        drawX += w;
        if (cut || drawX >= rightEdge)
            break;
    }
    return cells;
}

int HexLayout::drawnLines() const {
    const int h = std::max(charHeight, 1);
    for (int row = 0;; ++row) {
        const bool cut = rowTop(row) + h > bottomEdge;
        const bool endOfImage = topLine + row >= lastLine;
        // The row that ends the loop is counted too, even when cut, so the result is at least 1.
        if (cut || endOfImage)
            return row + 1;
    }
}

int HexLayout::rowBottom(int row) const {
    const int bottom = rowTop(row) + charHeight;
    return bottom > bottomEdge ? bottomEdge : bottom;
}

int HexLayout::textBottom() const {
    const int last = drawnLines() - 1;
    if (topLine + last >= lastLine)
        return rowBottom(last);
    // With topMargin 4, charHeight 16 and bottomEdge 90, row 5 would end at 100, so the whole rows
    // end at 84.
    return rowTop(last); // the last row is cut at the bottom edge
}

int HexLayout::wipeTop() const {
    const int last = drawnLines() - 1;
    if (topLine + last < lastLine)
        return -1;
    const int bottom = rowBottom(last);
    return bottomEdge > bottom ? bottom : -1;
}
