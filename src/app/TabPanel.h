#pragma once

#include <QWidget>

class QTabBar;

// A tab control: a row of tabs over a framed page that holds the controls of every tab;
// the owner shows and hides them when the tab changes.
class TabPanel : public QWidget {
    Q_OBJECT
public:
    explicit TabPanel(QWidget* parent = nullptr);

    QTabBar* tabBar() const { return m_tabs; }
    int currentIndex() const;

signals:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTabBar* m_tabs;
};
