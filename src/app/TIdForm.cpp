/*
 * Builds the fixed-size identification report and centres it on the desktop each time it is shown.
 * The constructor places the picture, the frame, eleven labels and the close button by pixel
 * coordinates and gives some labels a first text. Whoever fills the report reaches the labels
 * through label(), which counts from 1, while the array behind it counts from 0.
 */
#include "app/TIdForm.h"

#include "app/AppTexts.h"
#include "app/Bevel.h"
#include "app/Pictures.h"
#include "ops/IdTexts.h"
#include "view/UiText.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>

TIdForm::TIdForm(QWidget* parent) : QDialog(parent) {
    setObjectName("IdForm");
    SetUiTitle(this, AppTexts::IdCaption);
    // CustomizeWindowHint with the title alone asks for a title bar without a close button; the
    // button below and Esc still end the dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(422, 206);
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor(212, 208, 200));
    setPalette(look);
    setAutoFillBackground(true);

    auto* image = new QLabel(this);
    image->setObjectName("Image1");
    image->setGeometry(9, 9, 45, 46);
    image->setPixmap(Pictures::IdPicture());

    auto* frame = new Bevel(Bevel::Box, this);
    frame->setObjectName("Bevel1");
    frame->setGeometry(64, 8, 353, 156);
    auto* separator = new Bevel(Bevel::TopLine, this);
    separator->setObjectName("Bevel2");
    separator->setGeometry(72, 136, 337, 7);

    QFont plain = font();
    plain.setPixelSize(11);
    plain.setBold(false);

    struct Place {
        int x, y;
    };
    // The first eight places form the left column and the last three, at x 294, the values beside
    // Label4 to Label6.
    constexpr Place places[11] = {{72, 17},  {72, 36},  {72, 52},  {72, 68},  {72, 84},  {72, 100},
                                  {72, 116}, {72, 140}, {294, 68}, {294, 84}, {294, 100}};
    for (int i = 0; i < 11; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        // Left labels end at 72 + 340 = 412 and right ones at 294 + 120 = 414, both inside the
        // frame, which ends at 417. A left label reaches under the right one in its row; the right
        // ones are created later and so lie on top.
        const int width = places[i].x == 294 ? 120 : 340;
        label->setGeometry(places[i].x, places[i].y, width, 16);
        QFont labelFont = plain;
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, Qt::black);
        if (i == 0) {
            labelFont.setBold(true);
            labelFont.setPixelSize(13);
            colours.setColor(QPalette::WindowText, QColor(0, 0, 128));
        } else if (i == 1) {
            labelFont.setPixelSize(13); // the lead-in sentence, as high as the heading
        } else if (i >= 8) {
            labelFont.setBold(true);
            colours.setColor(QPalette::WindowText, Qt::blue);
        }
        label->setFont(labelFont);
        label->setPalette(colours);
        m_labels[static_cast<size_t>(i)] = label;
    }
    // Design texts until the first fill.
    label(1)->setText(QText(IdTexts::IdHeading));
    label(4)->setText(QText(IdTexts::IdMaker));
    label(5)->setText(QText(IdTexts::IdController));
    label(6)->setText(QText(IdTexts::IdVoltage));
    label(11)->setText(QText(IdTexts::Id5V));

    m_close = new QPushButton(this);
    SetUiText(m_close, AppTexts::IdClose);
    m_close->setObjectName("BitBtn1");
    m_close->setGeometry(173, 172, 89, 27);
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

void TIdForm::showEvent(QShowEvent* event) {
    // A dialog with a parent opens over it; this one belongs in the middle of the desktop.
    if (const QScreen* desktop = screen()) {
        QRect frame = frameGeometry();
        // move() takes the corner of the frame, so the rectangle that is centred must be the
        // frame's, title bar included.
        frame.moveCenter(desktop->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}
