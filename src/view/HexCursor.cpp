/*
 * Moves the byte cursor of a hex grid and converts between its pixel position, its row and column,
 * and a byte address. The state is just the frame's x and y, so column(), row() and address() work
 * everything else out from the layout passed in. Clicks and arrow keys change the pixels and then
 * call snap(), which brings them back onto the grid; page keys and jumps pick an address and go
 * through place(), which also chooses the top line. Scrolling is left to the caller, who gets back
 * either a change of the top line or the new top line itself.
 */
#include "view/HexCursor.h"

#include <algorithm>

int HexCursor::columnLeft(const HexLayout& layout, int column) {
    const int w = layout.charWidth;
    // The frame is three characters wide around two digits, so it starts half a character before
    // them. With leftMargin 4 and charWidth 8, column 0 has its digits at 52 and its frame at 48;
    // column 15 has its frame at 408.
    return layout.leftMargin + 6 * w + 3 * w * column - w / 2;
}

int HexCursor::column(const HexLayout& layout) const {
    const int w = layout.charWidth;
    // Undoes columnLeft(): with the same sizes, x = 408 gives (408 - 48 - 4 + 4) / 24 = 15.
    return (x - 6 * w - layout.leftMargin + w / 2) / (3 * w);
}

int HexCursor::row(const HexLayout& layout) const {
    return (y - layout.topMargin) / layout.charHeight;
}

// The lowest row the cursor may stand on: a row the view draws, whose line the image has.
int HexCursor::lastRow(const HexLayout& layout, int maxAdres) {
    const int lastImageLine = std::min(layout.lastLine, maxAdres / HexLayout::BytesPerLine - 1);
    const int byImage = lastImageLine - layout.topLine;
    const int textBottom = layout.textBottom();
    // textBottom is exclusive, hence the - 1: with topMargin 4, charHeight 16 and textBottom 84,
    // 79 / 16 gives row 4, the last of five whole rows.
    const int byView =
        textBottom > layout.topMargin ? (textBottom - 1 - layout.topMargin) / layout.charHeight : 0;
    return std::max(0, std::min(byImage, byView));
}

void HexCursor::snap(const HexLayout& layout, int maxAdres) {
    if (!placed())
        return;
    const int col = std::clamp(column(layout), 0, HexLayout::BytesPerLine - 1);
    const int r = std::clamp(row(layout), 0, lastRow(layout, maxAdres));
    x = columnLeft(layout, col);
    y = layout.topMargin + r * layout.charHeight;
}

void HexCursor::moveTo(const HexLayout& layout, int maxAdres, int column, int row) {
    x = columnLeft(layout, column);
    y = layout.topMargin + row * layout.charHeight;
    snap(layout, maxAdres);
}

int HexCursor::address(const HexLayout& layout, int maxAdres) const {
    const int highest = std::max(maxAdres - 1, 0);
    if (!placed())
        return std::min(layout.topAddr(), highest);
    const int col = std::clamp(column(layout), 0, HexLayout::BytesPerLine - 1);
    const int r = std::clamp(row(layout), 0, lastRow(layout, maxAdres));
    // Column 3 of row 1 with topLine 2 is 3 + 16 + 32 = 51.
    const int addr = col + r * HexLayout::BytesPerLine + layout.topAddr();
    return std::clamp(addr, 0, highest);
}

CursorFrame HexCursor::frame(const HexLayout& layout) const {
    return {x, y, 3 * layout.charWidth, layout.charHeight};
}

void HexCursor::click(const HexLayout& layout, int maxAdres, int px, int py) {
    const int w = layout.charWidth;
    const int h = layout.charHeight;
    const int L = layout.leftMargin;
    const int T = layout.topMargin;

    int col = 0;
    if (px < L + 6 * w)
        col = 0; // address column
    else if (px > L + 53 * w)
        col = HexLayout::BytesPerLine - 1; // character column
    else
        col = (px - 6 * w - L) / (3 * w);
    x = columnLeft(layout, col);

    const int textBottom = layout.textBottom();
    if (py < textBottom)
        y = ((py - T) / h) * h + T;
    else
        y = textBottom - h; // below the text: the last whole row
    // A y of 0 would read as not placed, and snap() would then return without doing anything.
    if (y <= 0)
        y = T; // keep it placed; snap puts it on the grid
    snap(layout, maxAdres);
}

int HexCursor::key(const HexLayout& layout, int maxAdres, CursorKey key) {
    if (!placed())
        return 0; // no byte to move from until a click places the cursor
    const int w = layout.charWidth;
    const int h = layout.charHeight;
    const int L = layout.leftMargin;
    int scroll = 0;
    switch (key) {
    case CursorKey::Left:
        // Stops at column 0 and does not go back a line. From column 1 the step would not land
        // beyond the first digits, so the else branch sets column 0 directly.
        if (x - 3 * w > L + 6 * w)
            x -= 3 * w;
        else
            x = L + 6 * w - w / 2;
        break;
    case CursorKey::Right:
        // The frame after the step would end at x + 6 * w; if that passes the right edge the
        // cursor stays. In column 15 the inner test puts it back on column 15, so there is no wrap
        // to the next line.
        if (x + 6 * w <= layout.rightEdge) {
            if (x + 3 * w > L + 53 * w)
                x = L + 51 * w - w / 2;
            else
                x += 3 * w;
        }
        break;
    case CursorKey::Up:
        if (y - h >= layout.topMargin)
            y -= h;
        else
            scroll = -1;
        break;
    case CursorKey::Down:
        // There must be a line below: with 256 bytes, address 239 may go down (17 > 16) but 240,
        // on the last line, may not. The frame moves if the next row fits whole above the bottom
        // edge; otherwise the view is asked to scroll.
        if (maxAdres - address(layout, maxAdres) > HexLayout::BytesPerLine) {
            if (y + 2 * h < layout.bottomEdge)
                y += h;
            else
                scroll = 1;
        }
        break;
    }
    snap(layout, maxAdres);
    return scroll;
}

int HexCursor::pageLines(const HexLayout& layout) {
    const int textBottom = layout.textBottom();
    const int lastWholeRow =
        textBottom > layout.topMargin ? (textBottom - 1 - layout.topMargin) / layout.charHeight : 0;
    return std::max(lastWholeRow, 0) + 1;
}

int HexCursor::place(const HexLayout& layout, int maxAdres, int address, int topLine) {
    const int highest = std::max(maxAdres - 1, 0);
    const int target = std::clamp(address, 0, highest);
    const int line = target / HexLayout::BytesPerLine;
    const int lines = pageLines(layout);
    int top = std::clamp(topLine, 0, std::max(layout.lastLine, 0));
    if (line < top)
        top = line;
    else if (line > top + lines - 1)
        top = line - lines + 1;
    // The caller has not scrolled yet, so the frame is placed under a copy with the new top line;
    // snap() would otherwise limit the row by the old one.
    HexLayout scrolled = layout;
    scrolled.topLine = top;
    moveTo(scrolled, maxAdres, target % HexLayout::BytesPerLine, line - top);
    return top;
}

int HexCursor::goTo(const HexLayout& layout, int maxAdres, int address) {
    return place(layout, maxAdres, address, layout.topLine);
}

int HexCursor::page(const HexLayout& layout, int maxAdres, PageKey key) {
    const int from = address(layout, maxAdres);
    const int lines = pageLines(layout);
    const int step = lines * HexLayout::BytesPerLine;
    const int lastImageLine = std::max(maxAdres / HexLayout::BytesPerLine - 1, 0);
    // The lowest top line that still fills the view, unless the view already stands lower.
    const int fullTop = std::max(lastImageLine - lines + 1, 0);
    switch (key) {
    // With less than a page above, the cursor goes to the first line in the same column: 35
    // becomes 3. A negative top line is clamped in place().
    case PageKey::PageUp:
        return place(layout, maxAdres, from >= step ? from - step : from % HexLayout::BytesPerLine,
                     layout.topLine - lines);
    case PageKey::PageDown: {
        const int lastLineStart = lastImageLine * HexLayout::BytesPerLine;
        const int to = std::min(from + step, lastLineStart + from % HexLayout::BytesPerLine);
        return place(layout, maxAdres, to,
                     std::min(layout.topLine + lines, std::max(fullTop, layout.topLine)));
    }
    case PageKey::First:
        return place(layout, maxAdres, 0, 0);
    case PageKey::Last:
        return place(layout, maxAdres, maxAdres - 1, layout.topLine);
    case PageKey::LineStart:
        return place(layout, maxAdres, from - from % HexLayout::BytesPerLine, layout.topLine);
    case PageKey::LineEnd:
        return place(layout, maxAdres, from - from % HexLayout::BytesPerLine + 15, layout.topLine);
    }
    return layout.topLine;
}

int HexCursor::byteAt(const HexLayout& layout, int maxAdres, int px, int py) {
    const int w = layout.charWidth;
    const int L = layout.leftMargin;
    int col = 0;
    if (px >= L + 55 * w)
        col = std::min((px - L - 55 * w) / w, HexLayout::BytesPerLine - 1);
    else if (px > L + 53 * w)
        col = HexLayout::BytesPerLine - 1;
    else if (px >= L + 6 * w)
        col = (px - 6 * w - L) / (3 * w);
    // Above the text the row must be set to -1 outright, as the division would round to 0 just
    // above the margin. Below, it stops at one row past the last whole one.
    const int row = py < layout.topMargin
                        ? -1
                        : std::min((py - layout.topMargin) / layout.charHeight, pageLines(layout));
    const int lastLine = std::max(maxAdres / HexLayout::BytesPerLine - 1, 0);
    const int line = std::clamp(layout.topLine + row, 0, lastLine);
    return std::min(line * HexLayout::BytesPerLine + col, std::max(maxAdres - 1, 0));
}
