#include "Bevel.h"

#include <QPainter>

Bevel::Bevel(Shape shape, QWidget* parent) : QWidget(parent), m_shape(shape) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Bevel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    if (m_shape == TopLine) {
        p.setPen(shadow);
        p.drawLine(0, 0, width() - 1, 0);
        p.setPen(light);
        p.drawLine(0, 1, width() - 1, 1);
        return;
    }
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    p.setPen(shadow);
    p.drawRect(outer.adjusted(0, 0, -1, -1));
    p.setPen(light);
    p.drawRect(outer.adjusted(1, 1, 0, 0));
}
