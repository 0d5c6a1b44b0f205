/*
 * Draws the program's pictures with QPainter instead of loading them. Small helpers paint a chip,
 * a sheet and an arrow, and the tool drawings combine them on a 48 by 48 canvas. ToolPicture picks
 * a drawing by index; ToolIcon defers that work to an icon engine and takes the disabled state
 * from DisabledLook. The helpers leave their pen and brush set on the painter, so whatever is
 * drawn next has to set its own. QPixmap needs the GUI application object to exist before any of
 * this is called.
 */
#include "app/Pictures.h"

#include "TarnixVersion.h"
#include "app/AppTexts.h"
#include "app/DeferredIconEngine.h"
#include "view/UiText.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace Pictures {
namespace {

const QColor ChipBody(48, 52, 60);
const QColor PinColour(196, 196, 204);
const QColor Accent(30, 110, 200);
const QColor Green(40, 150, 60);
const QColor Red(200, 50, 40);

// A new QPixmap has undefined contents, so the fill is what keeps the area around a drawing clear.
QPixmap blank(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A DIP package seen from above, pins on the left and right.
void drawChip(QPainter& p, const QRectF& body, int pinsPerSide) {
    p.setPen(Qt::NoPen);
    p.setBrush(PinColour);
    // Each pin takes the middle 0.4 of its slot, with 0.3 free above and below. A body 36 high
    // with 6 pins has a pitch of 6, so the pins are 2.4 high and start 1.8 into the slot. They
    // stick out of the body by 0.16 of its width, and the caller must leave that room on both
    // sides.
    const qreal pitch = body.height() / pinsPerSide;
    const qreal pinLength = body.width() * 0.16;
    for (int i = 0; i < pinsPerSide; ++i) {
        const qreal y = body.top() + pitch * i + pitch * 0.3;
        p.drawRect(QRectF(body.left() - pinLength, y, pinLength, pitch * 0.4));
        p.drawRect(QRectF(body.right(), y, pinLength, pitch * 0.4));
    }
    p.setBrush(ChipBody);
    p.drawRoundedRect(body, 2, 2);
    p.setBrush(QColor(90, 94, 104));
    p.drawEllipse(QPointF(body.center().x(), body.top() + 3), 2.5, 2.5);
}

void drawArrow(QPainter& p, QPointF from, QPointF to, const QColor& colour) {
    p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    const QPointF d = to - from;
    // The lower bound of 1 avoids a division by zero when both ends coincide; unit is then zero
    // and the head shrinks to a point.
    const qreal length = std::max(1.0, std::hypot(d.x(), d.y()));
    const QPointF unit = d / length;
    const QPointF normal(-unit.y(), unit.x());
    QPolygonF head;
    // The tip lies 4 beyond `to` and the base 7 before it, 12 wide. An arrow from x 27 to 36
    // therefore has its tip at 40 and its base at 29.
    head << to + unit * 4 << to - unit * 7 + normal * 6 << to - unit * 7 - normal * 6;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
}

void drawSheet(QPainter& p, const QRectF& r) {
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(QPen(QColor(150, 170, 200), 1.5));
    // Stops short of the bottom edge: a sheet from y 10 to 40 gets lines at 15, 20, 25, 30 and 35.
    for (qreal y = r.top() + 5; y < r.bottom() - 3; y += 5)
        p.drawLine(QPointF(r.left() + 4, y), QPointF(r.right() - 4, y));
}

// Painted from back to front: the opaque back of the folder hides the lower part of the sheet, and
// the front flap then covers the back.
void drawOpen(QPainter& p) {
    // folder with a sheet coming out of it
    drawSheet(p, QRectF(14, 4, 24, 28));
    p.setPen(QPen(QColor(150, 110, 20), 1.5));
    p.setBrush(QColor(240, 200, 80));
    QPainterPath back;
    back.moveTo(4, 16);
    back.lineTo(16, 16);
    back.lineTo(19, 20);
    back.lineTo(40, 20);
    back.lineTo(40, 44);
    back.lineTo(4, 44);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(250, 220, 110));
    QPolygonF front;
    front << QPointF(4, 44) << QPointF(11, 26) << QPointF(46, 26) << QPointF(40, 44);
    p.drawPolygon(front);
}

void drawSave(QPainter& p) {
    // diskette
    p.setPen(QPen(QColor(20, 40, 90), 1.5));
    p.setBrush(QColor(40, 80, 170));
    QPainterPath disk;
    disk.moveTo(6, 6);
    disk.lineTo(36, 6);
    disk.lineTo(42, 12);
    disk.lineTo(42, 42);
    disk.lineTo(6, 42);
    disk.closeSubpath();
    p.drawPath(disk);
    p.setBrush(QColor(210, 215, 225));
    p.drawRect(QRectF(13, 6, 20, 13));
    // The same blue as the body, so this looks like an opening through the light plate.
    p.setBrush(QColor(40, 80, 170));
    p.drawRect(QRectF(26, 8, 5, 9));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(11, 25, 26, 17));
    p.setPen(QPen(QColor(150, 160, 180), 1.5));
    for (int y = 30; y < 42; y += 4)
        p.drawLine(QPointF(14, y), QPointF(34, y));
}

void drawRead(QPainter& p) {
    drawChip(p, QRectF(6, 6, 18, 36), 6);
    drawSheet(p, QRectF(33, 10, 13, 30));
    // Drawn last, because the head reaches x 40 and overlaps the sheet, which begins at 33.
    drawArrow(p, QPointF(27, 24), QPointF(36, 24), Green);
}

void drawWrite(QPainter& p) {
    drawSheet(p, QRectF(2, 10, 13, 30));
    drawChip(p, QRectF(28, 6, 18, 36), 6);
    drawArrow(p, QPointF(12, 24), QPointF(22, 24), Red);
}

void drawCompare(QPainter& p) {
    drawChip(p, QRectF(5, 8, 13, 32), 5);
    drawSheet(p, QRectF(31, 8, 14, 32));
    p.setPen(QPen(Accent, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(21, 20), QPointF(28, 20));
    p.drawLine(QPointF(21, 28), QPointF(28, 28));
}

void drawIdentify(QPainter& p) {
    drawChip(p, QRectF(8, 6, 20, 36), 6);
    // magnifying glass over the chip
    p.setPen(QPen(QColor(110, 70, 20), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(35, 35), QPointF(44, 44));
    p.setPen(QPen(QColor(70, 70, 80), 3));
    p.setBrush(QColor(200, 230, 255, 190));
    p.drawEllipse(QPointF(28, 26), 10, 10);
    p.setPen(QPen(Accent, 1));
    QFont font;
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(18, 16, 20, 20), Qt::AlignCenter, "ID");
}

void drawBlankCheck(QPainter& p) {
    // a chip whose cells all read FF, and a tick
    drawChip(p, QRectF(8, 6, 20, 36), 6);
    p.setPen(QPen(QColor(230, 230, 235), 1));
    QFont font;
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(8, 12, 20, 12), Qt::AlignCenter, "FF");
    p.drawText(QRectF(8, 26, 20, 12), Qt::AlignCenter, "FF");
    p.setPen(QPen(Green, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPolygonF tick;
    tick << QPointF(31, 28) << QPointF(37, 36) << QPointF(46, 16);
    p.drawPolyline(tick);
}

void drawConveyor(QPainter& p) {
    // a chip going round: one after another
    drawChip(p, QRectF(15, 12, 18, 26), 4);
    p.setPen(QPen(Red, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // drawArc takes sixteenths of a degree, counterclockwise from three o'clock. The arcs run from
    // 30 to 150 degrees over the top and from 210 to 330 below, leaving gaps at the sides for the
    // arrowheads.
    p.drawArc(QRectF(5, 4, 38, 40), 30 * 16, 120 * 16);
    p.drawArc(QRectF(5, 4, 38, 40), 210 * 16, 120 * 16);
    p.setBrush(Red);
    p.setPen(Qt::NoPen);
    QPolygonF top;
    top << QPointF(5, 14) << QPointF(12, 17) << QPointF(4, 22);
    p.drawPolygon(top);
    QPolygonF bottom;
    // The first head turned half a circle about the centre (24, 24): (5, 14) becomes (43, 34).
    bottom << QPointF(43, 34) << QPointF(36, 31) << QPointF(44, 26);
    p.drawPolygon(bottom);
}

} // namespace

QPixmap ToolPicture(int index) {
    QPixmap pixmap = blank(48, 48);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (index) {
    case 0:
        drawOpen(p);
        break;
    case 1:
        drawSave(p);
        break;
    case 2:
        drawRead(p);
        break;
    case 3:
        drawWrite(p);
        break;
    case 4:
        drawCompare(p);
        break;
    case 6:
        drawBlankCheck(p);
        break;
    case 7:
        drawConveyor(p);
        break;
    // Index 5 has no case of its own and comes here, as does any other number not listed, so the
    // result is never an empty picture.
    default:
        drawIdentify(p);
        break;
    }
    return pixmap;
}

QPixmap DisabledLook(const QPixmap& picture) {
    // In this format a pixel is one QRgb whose colour is not multiplied by alpha, so the loop can
    // change grey and alpha independently.
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y)); // pixel() per pixel is slow
        for (int x = 0; x < image.width(); ++x) {
            // Black becomes 128 and white stays 255, so the result fits a byte. An opaque pixel
            // drops to alpha 170, and a transparent one stays transparent.
            const int grey = 128 + qGray(line[x]) / 2; // lighter and without colour
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 2 / 3);
        }
    }
    return QPixmap::fromImage(image);
}

// The lambdas hold their own copy of index, since they run after this function has returned.
QIcon ToolIcon(int index) {
    // Drawn for the first paint, once the window is on the screen; the disabled look when the
    // button is first shown disabled.
    return QIcon(new DeferredIconEngine(
        [index] {
            const QPixmap picture = ToolPicture(index);
            QIcon icon;
            icon.addPixmap(picture, QIcon::Normal);
            icon.addPixmap(picture, QIcon::Active);
            return icon;
        },
        [index] { return DisabledLook(ToolPicture(index)); }));
}

QPixmap IdPicture() {
    QPixmap pixmap = blank(45, 46);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    drawChip(p, QRectF(11, 4, 20, 38), 6);
    p.setPen(QPen(QColor(255, 210, 60), 1));
    QFont font;
    font.setPixelSize(16);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(11, 4, 20, 38), Qt::AlignCenter, "?");
    return pixmap;
}

QPixmap AboutPicture() {
    // Not made by blank(): the gradient below covers the whole pixmap.
    QPixmap pixmap(588, 230);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 230);
    sky.setColorAt(0, QColor(16, 40, 84));
    sky.setColorAt(1, QColor(44, 96, 160));
    p.fillRect(pixmap.rect(), sky);

    // circuit traces in the background
    p.setPen(QPen(QColor(90, 140, 210, 90), 2));
    for (int i = 0; i < 9; ++i) {
        const int y = 20 + i * 24;
        // A trace runs level, drops 12 over a width of 30, and runs level again to x 580. The bend
        // shifts by 0, 20 or 40 in turn; for i = 4 it goes from (440, 116) to (470, 128).
        p.drawLine(330, y, 420 + (i % 3) * 20, y);
        p.drawLine(420 + (i % 3) * 20, y, 450 + (i % 3) * 20, y + 12);
        p.drawLine(450 + (i % 3) * 20, y + 12, 580, y + 12);
        p.setBrush(QColor(120, 170, 230, 120));
        p.drawEllipse(QPointF(580 - (i % 4) * 30, y + 12), 3, 3);
    }
    // After the traces, so that the chip covers those passing behind it.
    drawChip(p, QRectF(470, 40, 56, 150), 10);

    QFont title;
    title.setFamily("DejaVu Sans");
    title.setPixelSize(56);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(250, 250, 255));
    p.drawText(QRect(40, 22, 400, 70), Qt::AlignLeft | Qt::AlignVCenter, "Tarnix");

    QFont line;
    line.setFamily("DejaVu Sans");
    line.setPixelSize(15);
    p.setFont(line);
    p.setPen(QColor(210, 225, 245));
    p.drawText(QRect(44, 92, 400, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QText(AppTexts::AboutTitle));
    p.drawText(QRect(44, 114, 400, 22), Qt::AlignLeft | Qt::AlignVCenter,
               "AT89C1051/2051/4051, AT90S1200(A), AT90S2313");
    // arg() replaces a numbered marker in the text with the version, so translations have to keep
    // that marker.
    p.setPen(QColor(170, 195, 230));
    p.drawText(QRect(150, 164, 280, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QText(AppTexts::AboutVersion).arg(QString::fromUtf8(TarnixVersion)));
    return pixmap;
}

QPixmap AboutButtonPicture() {
    QPixmap pixmap = blank(79, 34);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(0, 0, 0, 34);
    face.setColorAt(0, QColor(235, 240, 250));
    face.setColorAt(1, QColor(180, 195, 220));
    p.setPen(QPen(QColor(20, 40, 84), 1.5));
    p.setBrush(face);
    // Inset by 1 so that the outline, 1.5 wide and centred on the edge, is not cut off by the
    // pixmap's border.
    p.drawRoundedRect(QRectF(1, 1, 77, 32), 6, 6);
    p.setPen(QPen(Green, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPolygonF tick;
    tick << QPointF(14, 17) << QPointF(21, 24) << QPointF(32, 10);
    p.drawPolyline(tick);
    QFont font;
    font.setFamily("DejaVu Sans");
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(20, 40, 84));
    p.drawText(QRectF(36, 0, 38, 34), Qt::AlignCenter, "OK");
    return pixmap;
}

QIcon AppIcon() {
    QPixmap pixmap = blank(48, 48);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    drawChip(p, QRectF(14, 4, 20, 40), 6);
    return QIcon(pixmap);
}

} // namespace Pictures
