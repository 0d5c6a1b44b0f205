#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QPixmap>

#include <functional>

// An icon made the first time it is drawn or measured, for a picture that is asked for early
// and seldom shown. When a maker of the disabled look is given, that look is made apart, the
// first time it is wanted: most buttons are never shown disabled.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make,
                                std::function<QPixmap()> makeDisabled = {});

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;

private:
    QIcon& icon();
    // The icon that draws `mode`, and the mode to ask it for.
    std::pair<QIcon&, QIcon::Mode> iconFor(QIcon::Mode mode);

    std::function<QIcon()> m_make;
    std::function<QPixmap()> m_makeDisabled;
    QIcon m_icon;
    QIcon m_disabled;
    bool m_made = false;
};
