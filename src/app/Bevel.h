#pragma once

#include <QWidget>

// A sunken frame or a sunken line along the top edge, as a separator between control groups.
class Bevel : public QWidget {
public:
    enum Shape { Box, TopLine };
    explicit Bevel(Shape shape, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Shape m_shape;
};
