#include "app/TWarningForm.h"

#include "app/AppTexts.h"
#include "view/UiText.h"

#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

// Qt's own OK picture, taken from its resources: the style's standard icon first looks for
// "dialog-ok" in the icon theme, a thousand failed file look-ups on a desktop without one.
QIcon okIcon(const QStyle& style) {
    const QString file =
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-ok-%1.png");
    if (!QFile::exists(file.arg(16)))
        return style.standardIcon(QStyle::SP_DialogOkButton);
    QIcon icon;
    for (const int size : {16, 32, 128})
        icon.addFile(file.arg(size), QSize(size, size));
    return icon;
}

} // namespace

TWarningForm::TWarningForm(QWidget* parent) : QDialog(parent) {
    setObjectName("WarningForm");
    SetUiTitle(this, AppTexts::WarningCaption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(541, 231);

    // The reminder is one sentence on three lines.
    const QStringList texts = QText(AppTexts::Warning).split(QLatin1Char('\n'));
    struct Line {
        const char* name;
        QString text;
        int top, height, pixels;
    };
    const Line lines[] = {{"Label1", texts.value(0), 4, 72, 64},
                          {"Label2", texts.value(1), 78, 44, 37},
                          {"Label3", texts.value(2), 122, 44, 37}};
    for (const Line& line : lines) {
        auto* label = new QLabel(line.text, this);
        label->setObjectName(line.name);
        QFont look("Times New Roman");
        look.setStyleHint(QFont::Serif);
        look.setBold(true);
        // The designed heights assume a narrow serif face; a wider one is made smaller
        // until the line fits.
        int pixels = line.pixels;
        do {
            look.setPixelSize(pixels--);
        } while (pixels > 8 && QFontMetrics(look).horizontalAdvance(line.text) > width() - 12);
        label->setFont(look);
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, Qt::red);
        label->setPalette(colours);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(0, line.top, width(), line.height);
    }

    auto* ok = new QPushButton(this);
    SetUiText(ok, AppTexts::WarningOk);
    ok->setObjectName("BitBtn1");
    ok->setIcon(okIcon(*style()));
    ok->setIconSize(QSize(20, 20));
    QFont buttonFont = ok->font();
    buttonFont.setPixelSize(24);
    ok->setFont(buttonFont);
    ok->setGeometry((width() - 140) / 2, 182, 140, 38);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
