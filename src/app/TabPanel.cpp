/*
 * Places a tab bar along the top of a plain widget, paints the tab frame beneath it and passes on
 * the bar's index changes.
 */
#include "app/TabPanel.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

TabPanel::TabPanel(QWidget* parent) : QWidget(parent), m_tabs(new QTabBar(this)) {
    m_tabs->setObjectName("TabControl1Tabs");
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    connect(m_tabs, &QTabBar::currentChanged, this, &TabPanel::currentChanged);
}

int TabPanel::currentIndex() const {
    return m_tabs->currentIndex();
}

void TabPanel::resizeEvent(QResizeEvent*) {
    m_tabs->setGeometry(2, 0, width() - 4, m_tabs->sizeHint().height());
}

void TabPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    // The frame starts on the tab bar's last pixel row, so the two overlap by one pixel and join
    // without a gap.
    frame.rect = rect().adjusted(0, m_tabs->sizeHint().height() - 1, 0, 0);
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarRect = m_tabs->geometry();
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this);
}
