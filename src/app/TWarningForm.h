#pragma once

#include <QDialog>

// Reminder at the end of the work: take the chip out of the programmer.
class TWarningForm : public QDialog {
    Q_OBJECT
public:
    explicit TWarningForm(QWidget* parent = nullptr);
};
