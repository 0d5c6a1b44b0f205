#pragma once

#include "ProgramState.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QPushButton;

// The three switches of the program. Opens with the values in force; "Сохранить" also writes
// the configuration file and leaves the window open.
class TfmOption : public QDialog {
    Q_OBJECT
public:
    TfmOption(ProgramState& state, std::function<void()> saveConfiguration,
              QWidget* parent = nullptr);

public slots:
    void btOkClick();
    void btSaveClick();
    void btCancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void takeOptions();

    ProgramState& m_state;
    std::function<void()> m_saveConfiguration;
    QCheckBox* m_endMessage = nullptr;
    QCheckBox* m_erase = nullptr;
    QCheckBox* m_readAfterErase = nullptr;
    QCheckBox* m_byteLog = nullptr;
};
