#include "app/TGauge.h"

#include <QPainter>

#include <algorithm>

namespace {
const QColor Navy(0, 0, 128);
}

TGauge::TGauge(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int TGauge::clampPosition(int minimum, int maximum, int position) {
    return std::clamp(position, minimum, std::max(minimum, maximum));
}

int TGauge::percentOf(int minimum, int maximum, int position) {
    if (maximum <= minimum)
        return 0;
    // 64-bit: a 20 KB range times 100 is far from overflow, but a caller's range need not be.
    return static_cast<int>(static_cast<long long>(position - minimum) * 100 /
                            (static_cast<long long>(maximum) - minimum));
}

int TGauge::percentDone() const {
    return percentOf(m_minimum, m_maximum, m_position);
}

void TGauge::setRange(int minimum, int maximum) {
    const int before = percentDone();
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
    m_position = clampPosition(m_minimum, m_maximum, m_position);
    changed(before);
}

void TGauge::setPosition(int position) {
    const int before = percentDone();
    m_position = clampPosition(m_minimum, m_maximum, position);
    changed(before);
}

void TGauge::changed(int oldPercent) {
    // Painting now, not later: during a transfer no paint event would come for a while.
    if (percentDone() != oldPercent && isVisible())
        repaint();
}

void TGauge::paintEvent(QPaintEvent*) {
    ++m_paints;
    QPainter painter(this);
    const QRect whole = rect();
    painter.fillRect(whole, Qt::white);
    const int percent = percentDone();
    const int barWidth = whole.width() * percent / 100;
    painter.fillRect(QRect(whole.left(), whole.top(), barWidth, whole.height()), Navy);

    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    const QString text = QString::number(percent) + QLatin1Char('%');
    // The text is white over the bar and black beside it.
    painter.setPen(Qt::black);
    painter.drawText(whole, Qt::AlignCenter, text);
    painter.setClipRect(QRect(whole.left(), whole.top(), barWidth, whole.height()));
    painter.setPen(Qt::white);
    painter.drawText(whole, Qt::AlignCenter, text);
}
