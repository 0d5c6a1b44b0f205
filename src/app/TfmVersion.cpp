/*
 * Shows a picture as the whole dialog and closes it with an accepted result when the button laid
 * over the picture is clicked.
 */
#include "app/TfmVersion.h"

#include "app/AppTexts.h"
#include "app/Pictures.h"
#include "view/UiText.h"

#include <QLabel>
#include <QToolButton>

TfmVersion::TfmVersion(QWidget* parent) : QDialog(parent) {
    setObjectName("fmVersion");
    SetUiTitle(this, AppTexts::AboutCaption);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    const QPixmap picture = Pictures::AboutPicture();
    // The window takes its size from the picture, while the button below has a fixed place on it.
    setFixedSize(picture.size());

    auto* image = new QLabel(this);
    image->setObjectName("Image1");
    image->setPixmap(picture);
    image->setGeometry(0, 0, picture.width(), picture.height());

    // Created after the label, so it is stacked above it and receives the clicks.
    auto* button = new QToolButton(this);
    button->setObjectName("SpeedButton1");
    button->setGeometry(56, 158, 79, 34);
    button->setIcon(QIcon(Pictures::AboutButtonPicture()));
    button->setIconSize(QSize(79, 34));
    button->setAutoRaise(true);
    button->setStyleSheet("QToolButton { border: none; padding: 0; }");
    connect(button, &QToolButton::clicked, this, &TfmVersion::SpeedButton1Click);
}

void TfmVersion::SpeedButton1Click() {
    accept();
}
