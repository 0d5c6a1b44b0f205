#pragma once

#include <array>

// Horizontal extent of one text cell: the text starts at left and is clipped to [left, right).
struct CellSpan {
    int left = 0;
    int right = 0;

    bool empty() const { return right <= left; }
    bool operator==(const CellSpan&) const = default;
};

// The cells of one line from left to right. A view too narrow for a whole line cuts the last
// hex cell at the right edge and then shows no characters at all.
struct LineCells {
    CellSpan address;
    std::array<CellSpan, 16> hex{};
    int hexCount = 0;
    bool hexCut = false;
    std::array<CellSpan, 16> chars{};
    int charCount = 0;
};

// Where the lines of the view go, in pixels, for one font and one view size. No widgets here:
// the view fills the numbers in and paints what this says.
class HexLayout {
public:
    static constexpr int BytesPerLine = 16;

    int leftMargin = 4;
    int topMargin = 4;
    int charWidth = 8;
    int charHeight = 16;
    int rightEdge = 0; // text area ends here (exclusive)
    int bottomEdge = 0;
    int topLine = 0;   // line number at the top, the vertical scroll bar's position
    int lastLine = 15; // the vertical scroll bar's maximum

    // The text area of a view of the given size; the scroll bars take 17 pixels plus frame.
    void setViewSize(int width, int height, bool vertBarVisible, bool horzBarVisible);

    int topAddr() const { return topLine * BytesPerLine; }

    // Cell positions of every line (they do not depend on the line).
    LineCells lineCells() const;

    // Lines drawn from the top: all that start inside the text area, up to the last line.
    int drawnLines() const;
    int rowTop(int row) const { return topMargin + row * charHeight; }
    // Bottom of a drawn row: a row reaching past the bottom edge is cut there.
    int rowBottom(int row) const;
    // Clicks at or below this select the last whole row instead of the row under them.
    int textBottom() const;
    // Top of the strip below the last line that must be wiped white, or -1 when the lines
    // reach the bottom edge.
    int wipeTop() const;
};
