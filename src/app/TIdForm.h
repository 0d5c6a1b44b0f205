#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

// The identification report: what the signature bytes say about the chip in the socket.
// Created once and reused; it keeps the texts of the last fill.
class TIdForm : public QDialog {
    Q_OBJECT
public:
    explicit TIdForm(QWidget* parent = nullptr);

    // Label1 to Label11, by their number.
    QLabel* label(int number) const { return m_labels[static_cast<size_t>(number - 1)]; }

protected:
    // Centred on the desktop, wherever the main window stands.
    void showEvent(QShowEvent* event) override;

private:
    std::array<QLabel*, 11> m_labels{};
    QPushButton* m_close = nullptr;
};
