#pragma once

#include <QProxyStyle>

// The system's style, but the menu bar's overflow arrow is read when it is first shown: the
// menu bar asks for it as it is made, and reading it loads every image format plugin, though
// the arrow shows only when the menus do not fit.
class AppStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap picture, const QStyleOption* option,
                       const QWidget* widget) const override;
};
