#pragma once

#include <QWidget>

// A sunken frame, a sunken line along the top edge, or lines along the top and bottom edges
// (the tool bar), as separators between control groups.
class Bevel : public QWidget {
public:
    enum Shape { Box, TopLine, TopAndBottom };
    explicit Bevel(Shape shape, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Shape m_shape;
};
