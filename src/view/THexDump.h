#pragma once

#include "chip/ImageEditor.h"
#include "view/HexCursor.h"
#include "view/HexLayout.h"

#include <QFont>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

class QAction;
class QLineEdit;
class QMenu;
class QScrollBar;

// The hex view of one memory image: 16 bytes a line as address, hex and characters, a byte
// with mark 0 in red, the selected bytes in the palette's selection colours. The image and its
// editor belong to the owner and must outlive the view; the view follows the image (repaints
// when told of new contents, takes its size limit) and stores a byte typed into it through the
// editor, which tells the image's other followers.
//
// Children, found by objectName: "HorzBar", "VertBar" (QScrollBar), "EditBox" (QLineEdit,
// made when a byte is first edited, hidden unless one is being edited), "PopupMenu" (QMenu)
// with the action "FontItem".
//
// Keys while the focus is in the view: the arrows and keypad 2, 4, 6, 8 move the cursor a byte
// or a line; PageUp and PageDown a page; Home and End to the first and last byte of the line,
// with Ctrl of the memory; with Shift each of them also selects from where the selection began
// (or the cursor stood) to where the cursor goes, and without Shift drops the selection. Enter
// or Backspace opens the edit box; Ctrl+G asks for an address to go to. A drag with the left
// button selects.
class THexDump : public QWidget {
    Q_OBJECT

public:
    enum class ScrollStyle { None, Horizontal, Vertical, Both };

    // Answers the font dialog: the chosen font, or nothing when cancelled.
    using FontChooser = std::function<std::optional<QFont>(const QFont& current)>;
    // Answers the go-to-address window: the address typed, or nothing when cancelled.
    using AddressAsker = std::function<std::optional<int>(int current)>;

    explicit THexDump(ImageEditor& editor, QWidget* parent = nullptr);
    ~THexDump() override;

    // The image shown, and the editor its bytes are changed through.
    ImageBuffer& image() const { return m_image; }
    ImageEditor& editor() const { return m_editor; }

    // Number of bytes shown: the image's size limit kept within 16..ImageSize (callers pass a
    // multiple of 16). Until the image's size is set (here or on the image) the view shows
    // 16 lines and takes MaxAdres as 128.
    int MaxAdres() const { return m_maxAdres; }
    // Sets the image's size limit, which the view then shows.
    void setMaxAdres(int value);

    ScrollStyle ScrollBars() const { return m_scrollBars; }
    void setScrollBars(ScrollStyle value);

    // Last assigned face name and size in points; they also set the view font.
    QString FontName() const { return m_fontName; }
    void setFontName(const QString& name);
    int FontSize() const { return m_fontSize; }
    void setFontSize(int points);

    // The font actually used for drawing.
    QFont viewFont() const { return m_font; }

    // Address of the byte under the cursor, always within 0..MaxAdres()-1. Before the cursor
    // has been placed this is the first byte of the top line.
    int CursorAddr() const;
    bool cursorPlaced() const { return m_cursor.placed(); }
    bool cursorShown() const { return m_cursorShown; }

    // The selected bytes, first to last, while there is a selection.
    std::optional<ByteRange> selection() const;
    // Selects the range (kept within the memory) and puts the cursor on its first byte,
    // scrolled into view.
    void select(ByteRange range);
    void clearSelection();
    // Puts the cursor on `address` (kept within the memory), scrolled into view, and drops the
    // selection.
    void moveCursorTo(int address);
    // Asks for an address and puts the cursor there (Ctrl+G).
    void goToAddress();

    // Replaces the font dialog (the application routes it through its prompts; tests script it).
    // The default is QFontDialog restricted to fixed-pitch fonts.
    void setFontChooser(FontChooser chooser) { m_fontChooser = std::move(chooser); }
    // Replaces the go-to-address window of Ctrl+G (tests script it). The default is
    // GoToAddressDialog.
    void setAddressAsker(AddressAsker asker) { m_addressAsker = std::move(asker); }

    QScrollBar* horzBar() const { return m_horzBar; }
    QScrollBar* vertBar() const { return m_vertBar; }
    // Null until a byte is first edited.
    QLineEdit* editBox() const { return m_editBox; }
    // A byte is being edited: the edit box is open.
    bool editing() const;
    QMenu* popupMenu() const { return m_popupMenu; }

    // Geometry as drawn now (pixel metrics, edges, top line); for the owner and for tests.
    const HexLayout& layout() const { return m_layout; }

signals:
    // The owner's cursor notification (OnCursorMove): after a click places the cursor, after
    // every key press while the focus is in the view, and after the edit box closes.
    void cursorMoved(int address);
    // The selection was made, changed or dropped.
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void imageChanged(ImageChange change);
    void applyFont(const QFont& font);
    void updateLayout();
    void placeScrollBars();
    void onVertBarChange(int position);
    void onFocusChanged(QWidget* old, QWidget* now);
    void viewEnter();
    void viewExit();
    void setKeysActive(bool active);
    void drawCursor();
    void eraseCursor();
    void openEditBox();
    void closeEditBox(bool store);
    void fontItemClick();
    void pageKey(PageKey key);
    void placeCursor(int address);
    // After the cursor moved from `from`: with Shift the selection reaches the cursor's byte,
    // without it there is none.
    void selectAfterMove(bool extend, int from);
    void setSelection(std::optional<std::pair<int, int>> selection);
    void showTopLine(int topLine);
    void notifyCursor();
    bool isInView(const QWidget* widget) const;
    // The picture of one cell: a byte's two hex digits or its character, black or red, plain or
    // selected; drawn the first time it is shown, then copied.
    const QImage& glyph(bool character, int value, bool red, bool selected);

    ImageEditor& m_editor;
    ImageBuffer& m_image;
    int m_followKey = 0;
    // Where the selection began and where it reaches now; kept as addresses, so scrolling
    // does not move it.
    std::optional<std::pair<int, int>> m_selection;
    // The byte a left-button drag began on, while the button is held.
    std::optional<int> m_dragFrom;
    HexLayout m_layout;
    HexCursor m_cursor;
    int m_maxAdres = 128;
    ScrollStyle m_scrollBars = ScrollStyle::Both;
    QString m_fontName;
    int m_fontSize = 0;
    QFont m_font;
    bool m_cursorShown = false;
    bool m_keysActive = false;

    QScrollBar* m_horzBar = nullptr;
    QScrollBar* m_vertBar = nullptr;
    QLineEdit* m_editBox = nullptr;
    QMenu* m_popupMenu = nullptr;
    QAction* m_fontItem = nullptr;
    FontChooser m_fontChooser;
    AddressAsker m_addressAsker;

    // The cells drawn so far for this font, by kind (hex then character cells, plain then
    // selected, each black then red) and value: a screen shows few of the 2,048.
    std::unordered_map<int, QImage> m_glyphs;
    int m_fontAscent = 0;
    qreal m_glyphRatio = 1.0;
};
