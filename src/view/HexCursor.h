#pragma once

#include "view/HexLayout.h"

enum class CursorKey { Left, Right, Up, Down };

// Keys that move by more than a byte or a line: a page up or down (the column kept), the first
// byte, the last byte, the first and the last byte of the cursor's line.
enum class PageKey { PageUp, PageDown, First, Last, LineStart, LineEnd };

// Frame rectangle of the cursor: left, top, width, height in pixels.
struct CursorFrame {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const CursorFrame&) const = default;
};

// The byte cursor of the hex view, kept as the pixel position of its frame (x, y); 0 in
// either means it has not been placed yet. Every operation takes the layout it runs under and
// the image size, and leaves the cursor on a byte that exists.
class HexCursor {
public:
    int x = 0; // left of the frame
    int y = 0; // top of the frame

    bool placed() const { return x != 0 && y != 0; }

    // A left or middle press at (px, py): the address column selects column 0, the character
    // column column 15, a press below the text the last whole row.
    void click(const HexLayout& layout, int maxAdres, int px, int py);

    // A cursor key. Returns the change of the top line it asks for (-1, 0 or +1); the caller
    // scrolls (within the scroll bar's range) and the frame keeps its place on screen.
    int key(const HexLayout& layout, int maxAdres, CursorKey key);

    // A page key. Returns the top line to scroll to (the caller sets the scroll bar); the frame
    // already stands on its byte for that top line. Works on an unplaced cursor too, from the
    // first byte of the top line.
    int page(const HexLayout& layout, int maxAdres, PageKey key);

    // Puts the frame on `address` (kept within the image) and returns the top line to scroll to:
    // the view scrolls only as far as it must to show that line.
    int goTo(const HexLayout& layout, int maxAdres, int address);

    // Whole lines the view shows at once: the size of a page.
    static int pageLines(const HexLayout& layout);

    // The byte a drag of the mouse points at: in the hex column as a press would take it, in
    // the character column the character's own byte. Above or below the text it is the byte
    // of the line just beyond, so that dragging on scrolls a line at a time.
    static int byteAt(const HexLayout& layout, int maxAdres, int px, int py);

    // Address of the byte under the frame, within 0..maxAdres-1; the first byte of the top line
    // while the cursor is not placed.
    int address(const HexLayout& layout, int maxAdres) const;

    CursorFrame frame(const HexLayout& layout) const;

    // Brings a placed cursor back onto the byte grid and onto a drawn line that exists, after
    // the view was resized, scrolled or given fewer bytes.
    void snap(const HexLayout& layout, int maxAdres);

    // Puts the frame on byte column `column` of screen row `row` (then snaps).
    void moveTo(const HexLayout& layout, int maxAdres, int column, int row);

    int column(const HexLayout& layout) const;
    int row(const HexLayout& layout) const;

private:
    // Puts the frame on `address` with `topLine` at the top, moved no further than needed to
    // show the address's line; returns that top line.
    int place(const HexLayout& layout, int maxAdres, int address, int topLine);
    static int columnLeft(const HexLayout& layout, int column);
    static int lastRow(const HexLayout& layout, int maxAdres);
};
