#pragma once

#include "HexCursor.h"
#include "HexLayout.h"
#include "MemoryImage.h"

#include <QFont>
#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QAction;
class QLineEdit;
class QMenu;
class QScrollBar;

// The hex view of one memory image: 16 bytes a line as address, hex and characters, a byte
// with mark 0 in red. The owner reads and writes Buffer and Marks directly (index = address)
// and calls update()/repaint() afterwards; the view does not notice such changes itself. The
// commands reach the same bytes through MemoryImage.
//
// Children, found by objectName: "HorzBar", "VertBar" (QScrollBar), "EditBox" (QLineEdit,
// hidden unless a byte is being edited), "PopupMenu" (QMenu) with the action "FontItem".
//
// Keys while the focus is in the view: the arrows and keypad 2, 4, 6, 8 move the cursor a byte
// or a line; PageUp and PageDown a page; Ctrl+Home and Ctrl+End to the first and last byte;
// Enter or Backspace opens the edit box; Ctrl+G asks for an address to go to.
class THexDump : public QWidget, public MemoryImage {
    Q_OBJECT

public:
    enum class ScrollStyle { None, Horizontal, Vertical, Both };

    // Answers the font dialog: the chosen font, or nothing when cancelled.
    using FontChooser = std::function<std::optional<QFont>(const QFont& current)>;
    // Answers the go-to-address window: the address typed, or nothing when cancelled.
    using AddressAsker = std::function<std::optional<int>(int current)>;

    static constexpr int BufferSize = ImageSize + 1; // indexes 0..ImageSize-1 hold the image

    explicit THexDump(QWidget* parent = nullptr);
    ~THexDump() override;

    std::array<uint8_t, BufferSize> Buffer{};
    std::array<uint8_t, BufferSize> Marks{};

    // Number of bytes shown; kept within 16..ImageSize (callers pass a multiple of 16).
    int MaxAdres() const { return m_maxAdres; }
    void setMaxAdres(int value);

    // MemoryImage
    std::span<uint8_t> bytes() override { return {Buffer.data(), ImageSize}; }
    std::span<uint8_t> marks() override { return {Marks.data(), ImageSize}; }
    int sizeLimit() const override { return m_maxAdres; }
    void showChanged() override { repaint(); }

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

    // Replaces the font dialog (the application routes it through its prompts; tests script it).
    // The default is QFontDialog restricted to fixed-pitch fonts.
    void setFontChooser(FontChooser chooser) { m_fontChooser = std::move(chooser); }
    // Replaces the go-to-address window of Ctrl+G (tests script it). The default is
    // GoToAddressDialog.
    void setAddressAsker(AddressAsker asker) { m_addressAsker = std::move(asker); }

    QScrollBar* horzBar() const { return m_horzBar; }
    QScrollBar* vertBar() const { return m_vertBar; }
    QLineEdit* editBox() const { return m_editBox; }
    QMenu* popupMenu() const { return m_popupMenu; }

    // Geometry as drawn now (pixel metrics, edges, top line); for the owner and for tests.
    const HexLayout& layout() const { return m_layout; }

signals:
    // The owner's cursor notification (OnCursorMove): after a click places the cursor, after
    // every key press while the focus is in the view, and after the edit box closes.
    void cursorMoved(int address);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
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
    void goToAddress();
    void showTopLine(int topLine);
    void notifyCursor();
    bool isInView(const QWidget* widget) const;
    void rebuildGlyphs();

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

    // Every cell pre-drawn once per font: two-digit hex and character cells, black and red.
    QImage m_hexGlyphs;
    QImage m_charGlyphs;
    int m_fontAscent = 0;
    qreal m_glyphRatio = 1.0;
};
