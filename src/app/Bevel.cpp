/*
 * Draws separators two pixels thick from the palette's dark and light colours, the dark line above
 * or outside the light one.
 */
#include "app/Bevel.h"

#include <QPainter>

Bevel::Bevel(Shape shape, QWidget* parent) : QWidget(parent), m_shape(shape) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Bevel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    if (m_shape != Box) {
        p.setPen(shadow);
        p.drawLine(0, 0, width() - 1, 0);
        p.setPen(light);
        p.drawLine(0, 1, width() - 1, 1);
        if (m_shape == TopAndBottom) {
            p.setPen(shadow);
            p.drawLine(0, height() - 2, width() - 1, height() - 2);
            p.setPen(light);
            p.drawLine(0, height() - 1, width() - 1, height() - 1);
        }
        return;
    }
    // In a 10 by 10 widget the dark frame covers pixels 0 to 8 and the light one 1 to 9, as
    // drawRect reaches one pixel past the rectangle's size.
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    p.setPen(shadow);
    p.drawRect(outer.adjusted(0, 0, -1, -1));
    p.setPen(light);
    p.drawRect(outer.adjusted(1, 1, 0, 0));
}
