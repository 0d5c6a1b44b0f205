#pragma once

#include <QWidget>

// A horizontal progress gauge: a navy bar on white with the percentage written in bold on
// top. The position always stays within minimum..maximum. The gauge repaints at once when
// the percentage it shows changes, so progress stays visible while the program is busy.
class TGauge : public QWidget {
    Q_OBJECT
public:
    explicit TGauge(QWidget* parent = nullptr);

    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int position() const { return m_position; }
    int percentDone() const;

    // A maximum below the minimum is raised to the minimum.
    void setRange(int minimum, int maximum);
    void setPosition(int position);

    // How often the gauge has painted itself; for tests.
    int paintCount() const { return m_paints; }

    // The gauge's arithmetic, on its own for tests.
    static int clampPosition(int minimum, int maximum, int position);
    // Whole percent of the range covered; an empty range counts as nothing done.
    static int percentOf(int minimum, int maximum, int position);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void changed(int oldPercent);

    int m_minimum = 0;
    int m_maximum = 100;
    int m_position = 0;
    int m_paints = 0;
};
