#pragma once

#include <QDialog>

// The about window: one picture, no frame, closed by the picture button on it.
class TfmVersion : public QDialog {
    Q_OBJECT
public:
    explicit TfmVersion(QWidget* parent = nullptr);

public slots:
    void SpeedButton1Click();
};
