#pragma once

#include "HexLayout.h"

enum class CursorKey { Left, Right, Up, Down };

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
    static int columnLeft(const HexLayout& layout, int column);
    static int lastRow(const HexLayout& layout, int maxAdres);
};
