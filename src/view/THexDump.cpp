#include "view/THexDump.h"

#include "view/GoToAddressDialog.h"
#include "view/ParseHexByte.h"
#include "view/UiText.h"
#include "view/ViewTexts.h"

#include <QApplication>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <optional>

namespace {

const QColor FrameGray(128, 128, 128);
const QColor MarkRed(255, 0, 0);

QString hexText(int value, int digits) {
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

// The eight keys that move the cursor: arrows, and the keypad digits 2, 4, 6, 8 with NumLock.
// Shift, Ctrl and Alt make no difference.
std::optional<CursorKey> cursorKeyOf(int key, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    switch (key) {
    case Qt::Key_Left:
        return CursorKey::Left;
    case Qt::Key_Right:
        return CursorKey::Right;
    case Qt::Key_Up:
        return CursorKey::Up;
    case Qt::Key_Down:
        return CursorKey::Down;
    case Qt::Key_4:
        return keypad ? std::optional(CursorKey::Left) : std::nullopt;
    case Qt::Key_6:
        return keypad ? std::optional(CursorKey::Right) : std::nullopt;
    case Qt::Key_8:
        return keypad ? std::optional(CursorKey::Up) : std::nullopt;
    case Qt::Key_2:
        return keypad ? std::optional(CursorKey::Down) : std::nullopt;
    default:
        return std::nullopt;
    }
}

// The keys that move by more than a byte. PageUp and PageDown take any modifier, as the
// cursor keys do; Home and End go along the line, with Ctrl along the memory.
std::optional<PageKey> pageKeyOf(int key, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    switch (key) {
    case Qt::Key_PageUp:
        return PageKey::PageUp;
    case Qt::Key_PageDown:
        return PageKey::PageDown;
    case Qt::Key_Home:
        return ctrl ? PageKey::First : PageKey::LineStart;
    case Qt::Key_End:
        return ctrl ? PageKey::Last : PageKey::LineEnd;
    default:
        return std::nullopt;
    }
}

bool isShift(Qt::KeyboardModifiers modifiers) {
    return modifiers.testFlag(Qt::ShiftModifier);
}

bool isGoToKey(int key, Qt::KeyboardModifiers modifiers) {
    return key == Qt::Key_G && modifiers.testFlag(Qt::ControlModifier);
}

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

std::optional<QFont> askFixedPitchFont(const QFont& current, QWidget* parent) {
    bool ok = false;
    const QFont chosen =
        QFontDialog::getFont(&ok, current, parent, QString(), QFontDialog::MonospacedFonts);
    if (!ok)
        return std::nullopt;
    return chosen;
}

} // namespace

THexDump::THexDump(ImageEditor& editor, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_image(editor.image()) {
    m_horzBar = new QScrollBar(Qt::Horizontal, this);
    m_horzBar->setObjectName(QStringLiteral("HorzBar"));
    m_vertBar = new QScrollBar(Qt::Vertical, this);
    m_vertBar->setObjectName(QStringLiteral("VertBar"));
    m_vertBar->setRange(0, 15);
    m_vertBar->setSingleStep(1);
    m_vertBar->setPageStep(1);
    connect(m_vertBar, &QScrollBar::valueChanged, this, &THexDump::onVertBarChange);

    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("PopupMenu"));
    m_fontItem = m_popupMenu->addAction(QString());
    SetUiText(m_fontItem, ViewTexts::FontItem);
    m_fontItem->setObjectName(QStringLiteral("FontItem"));
    connect(m_fontItem, &QAction::triggered, this, &THexDump::fontItemClick);

    // FixedSys rarely exists outside Windows; the hints make the fallback a monospace face.
    QFont font(QStringLiteral("FixedSys"));
    font.setPixelSize(16);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    applyFont(font);

    // Until the owner sets MaxAdres the view shows 16 lines, as the scroll bar range says.
    m_layout.topLine = 0;
    m_layout.lastLine = 15;

    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::PreventContextMenu); // our own menu opens on the press
    setAttribute(Qt::WA_OpaquePaintEvent);        // every pixel is painted

    m_followKey = m_image.follow([this](ImageChange change) { imageChanged(change); });
    connect(qApp, &QApplication::focusChanged, this, &THexDump::onFocusChanged);
    placeScrollBars();
    updateLayout();
}

THexDump::~THexDump() {
    m_image.unfollow(m_followKey);
    // Children going away may move the focus; the view must not hear of it any more.
    if (qApp != nullptr) {
        disconnect(qApp, nullptr, this, nullptr);
        setKeysActive(false);
    }
}

void THexDump::setMaxAdres(int value) {
    m_image.setSizeLimit(value);
}

void THexDump::imageChanged(ImageChange change) {
    if (change != ImageChange::Size) {
        repaint(); // now: a command may hold the event loop for a while yet
        return;
    }
    // Fewer than 16 bytes would leave the scroll bar without a line, more than ImageSize would
    // let the cursor run past the image.
    m_maxAdres = std::clamp(m_image.sizeLimit(), 16, ImageSize);
    m_layout.lastLine = m_maxAdres / HexLayout::BytesPerLine - 1;
    m_vertBar->setMaximum(m_layout.lastLine); // moves the position down to it, which scrolls
    m_layout.topLine = m_vertBar->value();
    m_cursor.snap(m_layout, m_maxAdres);
    if (const auto selected = selection(); selected && selected->last >= m_maxAdres)
        setSelection(std::nullopt); // the bytes it held are no longer the chip's
    update();
}

void THexDump::setScrollBars(ScrollStyle value) {
    m_scrollBars = value;
    placeScrollBars();
    updateLayout();
    update();
}

void THexDump::setFontName(const QString& name) {
    m_fontName = name;
    if (name.isEmpty())
        return;
    QFont font = m_font;
    font.setFamily(name);
    applyFont(font);
}

void THexDump::setFontSize(int points) {
    m_fontSize = points;
    if (points <= 0)
        return; // no size to give the font
    QFont font = m_font;
    font.setPointSize(points);
    applyFont(font);
}

int THexDump::CursorAddr() const {
    return m_cursor.address(m_layout, m_maxAdres);
}

bool THexDump::editing() const {
    return m_editBox != nullptr && m_editBox->isVisible();
}

void THexDump::applyFont(const QFont& font) {
    // The cursor, and an open edit box, stay on their bytes when the grid changes size.
    const bool placed = m_cursor.placed();
    const int column = placed ? std::clamp(m_cursor.column(m_layout), 0, 15) : 0;
    const int row = placed ? std::max(m_cursor.row(m_layout), 0) : 0;
    const bool boxOpen = editing();
    HexCursor box;
    box.x = boxOpen ? m_editBox->x() : 0;
    box.y = boxOpen ? m_editBox->y() : 0;
    const int boxColumn = std::clamp(box.column(m_layout), 0, 15);
    const int boxRow = std::max(box.row(m_layout), 0);

    m_font = font;
    const QFontMetrics metrics(m_font, this);
    m_layout.charWidth = std::max(metrics.horizontalAdvance(QLatin1Char('0')), 1);
    m_layout.charHeight = std::max(metrics.height(), 1);
    m_fontAscent = metrics.ascent();
    m_glyphs.clear();

    if (placed)
        m_cursor.moveTo(m_layout, m_maxAdres, column, row);
    if (boxOpen) {
        box.moveTo(m_layout, m_maxAdres, boxColumn, boxRow);
        const CursorFrame frame = box.frame(m_layout);
        m_editBox->setFont(m_font);
        m_editBox->setGeometry(frame.x, frame.y, frame.width, frame.height);
    }
    update();
}

void THexDump::placeScrollBars() {
    const bool vert = m_scrollBars == ScrollStyle::Vertical || m_scrollBars == ScrollStyle::Both;
    const bool horz = m_scrollBars == ScrollStyle::Horizontal || m_scrollBars == ScrollStyle::Both;
    const int w = width();
    const int h = height();
    m_vertBar->setGeometry(w - 19, 2, 17, std::max(horz ? h - 20 : h - 4, 0));
    m_horzBar->setGeometry(2, h - 19, std::max(vert ? w - 20 : w - 4, 0), 17);
    m_vertBar->setVisible(vert);
    m_horzBar->setVisible(horz);
}

void THexDump::updateLayout() {
    const bool vert = m_scrollBars == ScrollStyle::Vertical || m_scrollBars == ScrollStyle::Both;
    const bool horz = m_scrollBars == ScrollStyle::Horizontal || m_scrollBars == ScrollStyle::Both;
    m_layout.setViewSize(width(), height(), vert, horz);
    m_cursor.snap(m_layout, m_maxAdres);
}

void THexDump::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeScrollBars();
    updateLayout();
}

const QImage& THexDump::glyph(bool character, int value, bool red, bool selected) {
    const int kind = (character ? 4 : 0) + (selected ? 2 : 0) + (red ? 1 : 0);
    QImage& picture = m_glyphs[kind * 256 + value];
    if (picture.isNull()) {
        const int w = m_layout.charWidth;
        picture = QImage(QSize(character ? w : 2 * w, m_layout.charHeight) * m_glyphRatio,
                         QImage::Format_RGB32);
        picture.setDevicePixelRatio(m_glyphRatio);
        // A selected cell is drawn in the palette's selection colours; a red mark stays red.
        const QColor back =
            selected ? palette().color(QPalette::Active, QPalette::Highlight) : QColor(Qt::white);
        const QColor text = red ? MarkRed
                            : selected
                                ? palette().color(QPalette::Active, QPalette::HighlightedText)
                                : QColor(Qt::black);
        picture.fill(back);
        QPainter painter(&picture);
        painter.setFont(m_font);
        painter.setPen(text);
        const QString shown = !character                       ? hexText(value, 2)
                              : value >= 0x20 && value <= 0x7F ? QString(QChar(value))
                                                               : QStringLiteral(".");
        painter.drawText(QPoint(0, m_fontAscent), shown);
    }
    return picture;
}

void THexDump::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const qreal ratio = painter.device()->devicePixelRatioF();
    if (ratio != m_glyphRatio) {
        m_glyphRatio = ratio;
        m_glyphs.clear();
    }

    const int W = width();
    const int H = height();
    const QRect dirty = event->rect();

    // Background: the text area and whatever the scroll bars leave uncovered.
    painter.fillRect(dirty, Qt::white);

    // Sunken frame: gray then black on the top and left, white on the bottom and right.
    painter.fillRect(0, 0, W, 1, FrameGray);
    painter.fillRect(0, 0, 1, H, FrameGray);
    painter.fillRect(2, 1, W - 2, 1, Qt::black);
    painter.fillRect(1, 1, 1, H - 2, Qt::black);
    painter.fillRect(0, H - 1, W - 1, 1, Qt::white);
    painter.fillRect(W - 1, 1, 1, H - 1, Qt::white);

    const int w = m_layout.charWidth;
    const int h = m_layout.charHeight;
    const LineCells cells = m_layout.lineCells();
    const int lines = m_layout.drawnLines();
    const std::span<const uint8_t> bytes = m_image.bytes();
    const std::span<const uint8_t> marks = m_image.marks();
    const QFontMetrics metrics(m_font, this);
    const bool addressFits = metrics.horizontalAdvance(QStringLiteral("0000")) <= 4 * w;
    painter.setFont(m_font);
    painter.setPen(Qt::black);
    const std::optional<ByteRange> selected = selection();
    const QColor selectedBack = palette().color(QPalette::Active, QPalette::Highlight);
    auto isSelected = [&](int address) {
        return selected && address >= selected->first && address <= selected->last;
    };

    auto blit = [&](bool character, const CellSpan& cell, int glyphWidth, int value, bool red,
                    bool inSelection, int top, int height) {
        if (cell.empty())
            return;
        const int width = std::min(glyphWidth, cell.right - cell.left);
        painter.drawImage(QRect(cell.left, top, width, height),
                          glyph(character, value, red, inSelection),
                          QRect(QPoint(0, 0), QSize(width, height) * ratio));
    };

    for (int row = 0; row < lines; ++row) {
        const int top = m_layout.rowTop(row);
        const int bottom = m_layout.rowBottom(row);
        if (bottom <= top || bottom <= dirty.top() || top > dirty.bottom())
            continue;
        const int height = bottom - top;
        const int addr = (m_layout.topLine + row) * HexLayout::BytesPerLine;

        const QString address = hexText(addr, 4);
        if (addressFits && height == h) {
            painter.drawText(QPoint(cells.address.left, top + m_fontAscent), address);
        } else {
            painter.save();
            painter.setClipRect(
                QRect(cells.address.left, top, cells.address.right - cells.address.left, height));
            painter.drawText(QPoint(cells.address.left, top + m_fontAscent), address);
            painter.restore();
        }

        for (int i = 0; i < cells.hexCount; ++i) {
            const size_t index = static_cast<size_t>(addr) + static_cast<size_t>(i);
            const CellSpan& cell = cells.hex[static_cast<size_t>(i)];
            const bool inSelection = isSelected(addr + i);
            blit(false, cell, 2 * w, bytes[index], marks[index] == 0, inSelection, top, height);
            // The blank between two selected bytes belongs to the selection.
            if (inSelection && i + 1 < cells.hexCount && isSelected(addr + i + 1) && !cell.empty())
                painter.fillRect(cell.left + 2 * w, top, w, height, selectedBack);
        }
        for (int i = 0; i < cells.charCount; ++i) {
            const size_t index = static_cast<size_t>(addr) + static_cast<size_t>(i);
            blit(true, cells.chars[static_cast<size_t>(i)], w, bytes[index], marks[index] == 0,
                 isSelected(addr + i), top, height);
        }
    }

    if (m_cursorShown && m_cursor.placed()) {
        const CursorFrame frame = m_cursor.frame(m_layout);
        painter.fillRect(frame.x, frame.y, frame.width, 1, Qt::black);
        painter.fillRect(frame.x, frame.y + frame.height - 1, frame.width, 1, Qt::black);
        painter.fillRect(frame.x, frame.y, 1, frame.height, Qt::black);
        painter.fillRect(frame.x + frame.width - 1, frame.y, 1, frame.height, Qt::black);
    }
}

void THexDump::onVertBarChange(int position) {
    eraseCursor();
    m_layout.topLine = position;
    m_cursor.snap(m_layout, m_maxAdres);
    update();
}

void THexDump::drawCursor() {
    if (!m_cursor.placed())
        return;
    m_cursorShown = true;
    const CursorFrame frame = m_cursor.frame(m_layout);
    update(frame.x, frame.y, frame.width, frame.height);
}

void THexDump::eraseCursor() {
    if (!m_cursor.placed())
        return;
    m_cursorShown = false;
    const CursorFrame frame = m_cursor.frame(m_layout);
    update(frame.x, frame.y, frame.width, frame.height);
}

void THexDump::notifyCursor() {
    emit cursorMoved(CursorAddr());
}

bool THexDump::isInView(const QWidget* widget) const {
    return widget != nullptr && (widget == this || isAncestorOf(widget));
}

void THexDump::onFocusChanged(QWidget* old, QWidget* now) {
    const bool wasIn = isInView(old);
    const bool isIn = isInView(now);
    if (!wasIn && isIn)
        viewEnter();
    else if (wasIn && !isIn)
        viewExit();
}

void THexDump::viewEnter() {
    setKeysActive(true);
    drawCursor();
}

void THexDump::viewExit() {
    setKeysActive(false);
    if (m_cursorShown)
        eraseCursor();
}

void THexDump::setKeysActive(bool active) {
    // The filter sits on the application so that the cursor keys are ours before the focused
    // child (the edit box, a scroll bar) or any shortcut sees them.
    if (active && !m_keysActive)
        qApp->installEventFilter(this);
    else if (!active && m_keysActive)
        qApp->removeEventFilter(this);
    m_keysActive = active;
}

bool THexDump::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return QWidget::eventFilter(watched, event);
    // A key event is first delivered to the focus widget, then handed up its parents; take it
    // once, on that first delivery, and only while the focus is in this view.
    auto* target = qobject_cast<QWidget*>(watched);
    if (target == nullptr || target != QApplication::focusWidget() || !isInView(target))
        return QWidget::eventFilter(watched, event);

    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const std::optional<CursorKey> key = cursorKeyOf(keyEvent->key(), keyEvent->modifiers());
    const std::optional<PageKey> page = pageKeyOf(keyEvent->key(), keyEvent->modifiers());
    const bool boxKey =
        target == m_editBox && (isEnter(keyEvent->key()) || keyEvent->key() == Qt::Key_Escape);
    // Not while a byte is being edited: the window would take the focus from the box.
    const bool goToKey = isGoToKey(keyEvent->key(), keyEvent->modifiers()) && !editing();

    if (type == QEvent::ShortcutOverride) {
        // Keep the window's shortcuts off the keys the view handles itself.
        if (key || page || goToKey || boxKey) {
            event->accept();
            return true;
        }
        return false;
    }

    const int from = CursorAddr();
    if (key) {
        eraseCursor();
        const int scroll = m_cursor.key(m_layout, m_maxAdres, *key);
        if (scroll != 0)
            m_vertBar->setValue(m_vertBar->value() + scroll);
        drawCursor();
    } else if (page) {
        pageKey(*page);
    }
    // Only a cursor already placed moves: before the first click the keys select nothing.
    if ((key || page) && m_cursor.placed())
        selectAfterMove(isShift(keyEvent->modifiers()), from);
    notifyCursor(); // after every key press, moved or not

    if (key || page)
        return true;
    if (goToKey) {
        goToAddress();
        return true;
    }
    if (boxKey) {
        closeEditBox(isEnter(keyEvent->key()));
        return true;
    }
    return false;
}

void THexDump::showTopLine(int topLine) {
    // The scroll bar moves the view; the cursor already stands where it belongs for that line.
    if (topLine != m_vertBar->value())
        m_vertBar->setValue(topLine);
}

void THexDump::pageKey(PageKey key) {
    eraseCursor();
    showTopLine(m_cursor.page(m_layout, m_maxAdres, key));
    drawCursor();
}

void THexDump::goToAddress() {
    const int current = CursorAddr();
    const std::optional<int> address =
        m_addressAsker ? m_addressAsker(current) : GoToAddressDialog::ask(current, this);
    if (!address)
        return;
    moveCursorTo(*address);
}

void THexDump::placeCursor(int address) {
    eraseCursor();
    showTopLine(m_cursor.goTo(m_layout, m_maxAdres, address));
    setFocus(Qt::OtherFocusReason);
    if (m_editBox != nullptr)
        m_editBox->hide(); // a byte half typed is dropped, as a click drops it
    drawCursor();
}

void THexDump::moveCursorTo(int address) {
    placeCursor(address);
    setSelection(std::nullopt);
    notifyCursor();
}

std::optional<ByteRange> THexDump::selection() const {
    if (!m_selection)
        return std::nullopt;
    const auto [anchor, reach] = *m_selection;
    return ByteRange{std::min(anchor, reach), std::max(anchor, reach)};
}

void THexDump::select(ByteRange range) {
    const int highest = m_maxAdres - 1;
    const int first = std::clamp(std::min(range.first, range.last), 0, highest);
    const int last = std::clamp(std::max(range.first, range.last), 0, highest);
    placeCursor(first);
    setSelection(std::pair(last, first));
    notifyCursor();
}

void THexDump::clearSelection() {
    setSelection(std::nullopt);
}

void THexDump::selectAfterMove(bool extend, int from) {
    if (!extend) {
        setSelection(std::nullopt);
        return;
    }
    const int anchor = m_selection ? m_selection->first : from;
    setSelection(std::pair(anchor, CursorAddr()));
}

void THexDump::setSelection(std::optional<std::pair<int, int>> selection) {
    if (selection == m_selection)
        return;
    m_selection = selection;
    update();
    emit selectionChanged();
}

void THexDump::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (m_keysActive && m_cursorShown && (isEnter(key) || key == Qt::Key_Backspace)) {
        eraseCursor();
        if (!editing())
            openEditBox();
        return;
    }
    QWidget::keyPressEvent(event);
}

void THexDump::openEditBox() {
    if (m_editBox == nullptr) {
        // Made on the first edit: most runs never edit a byte, and its style sheet costs.
        m_editBox = new QLineEdit(this);
        m_editBox->setObjectName(QStringLiteral("EditBox"));
        m_editBox->setFrame(false);
        m_editBox->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid black; padding: "
                                                "0px; margin: 0px; background: white; }"));
        // Where a box made with the view would be: under the scroll bars, and next after the
        // view for Tab.
        m_editBox->lower();
        setTabOrder(this, m_editBox);
    }
    const CursorFrame frame = m_cursor.frame(m_layout);
    m_editBox->setFont(m_font);
    m_editBox->setGeometry(frame.x, frame.y, frame.width, frame.height);
    m_editBox->setText(hexText(m_image.bytes()[static_cast<size_t>(CursorAddr())], 2));
    m_editBox->show();
    m_editBox->setFocus(Qt::OtherFocusReason);
    m_editBox->selectAll(); // typing replaces the value
}

void THexDump::closeEditBox(bool store) {
    if (store) {
        // At the cursor as it is now: the arrow keys may have moved it while the box was open.
        if (const auto value = ParseHexByte(m_editBox->text().toStdString()))
            m_editor.write(CursorAddr(), std::span(&*value, 1));
    }
    setFocus(Qt::OtherFocusReason); // before hiding, so the focus does not wander off the view
    m_editBox->hide();
    drawCursor();
    notifyCursor();
    update();
}

void THexDump::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        if (m_cursorShown)
            eraseCursor();
        m_popupMenu->popup(mapToGlobal(pos));
        return;
    }
    if (editing())
        m_editBox->hide(); // what was typed is dropped
    if (m_cursorShown)
        eraseCursor();
    const int from = CursorAddr();
    const bool wasPlaced = m_cursor.placed();
    m_cursor.click(m_layout, m_maxAdres, pos.x(), pos.y());
    notifyCursor();
    drawCursor();
    setKeysActive(true);

    // Shift and a press reach the selection to the byte pressed; a plain press drops it, and a
    // drag from there selects anew.
    if (isShift(event->modifiers()) && wasPlaced) {
        selectAfterMove(true, from);
        m_dragFrom = m_selection->first;
    } else {
        setSelection(std::nullopt);
        m_dragFrom = HexCursor::byteAt(m_layout, m_maxAdres, pos.x(), pos.y());
    }
    if (event->button() != Qt::LeftButton)
        m_dragFrom.reset();
}

void THexDump::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragFrom || !event->buttons().testFlag(Qt::LeftButton))
        return;
    const QPoint pos = event->position().toPoint();
    const int address = HexCursor::byteAt(m_layout, m_maxAdres, pos.x(), pos.y());
    if (!m_selection && address == *m_dragFrom)
        return; // still on the byte pressed: a click, not a drag
    if (m_selection && address == m_selection->second && address == CursorAddr())
        return;
    placeCursor(address);
    setSelection(std::pair(*m_dragFrom, address));
    notifyCursor();
}

void THexDump::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_dragFrom.reset();
}

void THexDump::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        m_glyphs.clear(); // the selection's colours are drawn into the cells
    QWidget::changeEvent(event);
}

void THexDump::wheelEvent(QWheelEvent* event) {
    // The wheel over the text scrolls as the scroll bar would.
    QCoreApplication::sendEvent(m_vertBar, event);
}

void THexDump::fontItemClick() {
    const std::optional<QFont> chosen =
        m_fontChooser ? m_fontChooser(m_font) : askFixedPitchFont(m_font, this);
    if (!chosen)
        return;
    applyFont(*chosen);
    m_fontName = chosen->family();
    m_fontSize = chosen->pointSize() > 0 ? chosen->pointSize() : QFontInfo(*chosen).pointSize();
    update();
}
