/*
 * Delays loading of the two toolbar extension icons and leaves the others to the base style.
 */
#include "app/AppStyle.h"

#include "app/DeferredIconEngine.h"

#include <QPointer>

QIcon AppStyle::standardIcon(StandardPixmap picture, const QStyleOption* option,
                             const QWidget* widget) const {
    if (picture != SP_ToolBarHorizontalExtensionButton &&
        picture != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(picture, option, widget);
    // The icon may outlive the style, so the guarded pointer then yields an empty icon.
    return QIcon(new DeferredIconEngine([style = QPointer<const AppStyle>(this), picture] {
        return style ? style->QProxyStyle::standardIcon(picture, nullptr, nullptr) : QIcon();
    }));
}
