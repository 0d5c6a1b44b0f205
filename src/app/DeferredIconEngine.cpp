/*
 * Puts off making an icon until something asks for it, then keeps it for later calls. Drawing goes
 * through iconFor, which picks the ordinary or the disabled icon; measuring uses the ordinary one
 * alone.
 */
#include "app/DeferredIconEngine.h"

DeferredIconEngine::DeferredIconEngine(std::function<QIcon()> make,
                                       std::function<QPixmap()> makeDisabled)
    : m_make(std::move(make)), m_makeDisabled(std::move(makeDisabled)) {}

QIcon& DeferredIconEngine::icon() {
    // The flag, not a null test, records the call, so a maker that returns a null icon is still
    // run once.
    if (!m_made) {
        m_icon = m_make();
        m_made = true;
    }
    return m_icon;
}

std::pair<QIcon&, QIcon::Mode> DeferredIconEngine::iconFor(QIcon::Mode mode) {
    if (mode != QIcon::Disabled || !m_makeDisabled)
        return {icon(), mode};
    // The picture already has the disabled look, so it is asked for as Normal; Disabled would make
    // Qt grey it again.
    if (m_disabled.isNull())
        m_disabled = QIcon(m_makeDisabled());
    return {m_disabled, QIcon::Normal};
}

void DeferredIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                               QIcon::State state) {
    auto [drawn, drawnMode] = iconFor(mode);
    drawn.paint(painter, rect, Qt::AlignCenter, drawnMode, state);
}

QPixmap DeferredIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    auto [drawn, drawnMode] = iconFor(mode);
    return drawn.pixmap(size, drawnMode, state);
}

// The disabled look made apart has the sizes of the icon: measuring does not make it.
QSize DeferredIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return icon().actualSize(size, m_makeDisabled ? QIcon::Normal : mode, state);
}

QList<QSize> DeferredIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state) {
    return icon().availableSizes(m_makeDisabled ? QIcon::Normal : mode, state);
}

QIconEngine* DeferredIconEngine::clone() const {
    // The copy takes the makers and the icons made so far; one not made yet is made separately by
    // each.
    return new DeferredIconEngine(*this);
}
