#pragma once

#include "chip/ProgramState.h"
#include "config/ProductionSettings.h"

#include <QDialog>

#include <functional>

class Prompts;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The switches of the program, the serial number written at each programming and the
// programming log. Opens with the values in force; "Сохранить" also writes the configuration
// file and leaves the window open. OK and "Сохранить" refuse serial number settings that
// could not be used, with a message, and take nothing then.
class TfmOption : public QDialog {
    Q_OBJECT
public:
    TfmOption(ProgramState& state, ProductionSettings& production, Prompts& prompts,
              std::function<void()> saveConfiguration, QWidget* parent = nullptr);

public slots:
    void btOkClick();
    void btSaveClick();
    void btCancelClick();
    void btLogBrowseClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildSerialGroup();
    QWidget* buildLogGroup();
    void FormShow();
    // False, after telling the user why, when the serial number settings cannot be used.
    bool takeOptions();
    void enableSerialFields();

    ProgramState& m_state;
    ProductionSettings& m_production;
    Prompts& m_prompts;
    std::function<void()> m_saveConfiguration;
    QCheckBox* m_endMessage = nullptr;
    QCheckBox* m_erase = nullptr;
    QCheckBox* m_readAfterErase = nullptr;
    QCheckBox* m_byteLog = nullptr;

    QCheckBox* m_serialOn = nullptr;
    QComboBox* m_serialMemory = nullptr;
    QLineEdit* m_serialAddress = nullptr;
    QSpinBox* m_serialLength = nullptr;
    QComboBox* m_serialFormat = nullptr;
    QLineEdit* m_serialNext = nullptr;
    QLineEdit* m_serialStep = nullptr;
    QLineEdit* m_logFile = nullptr;
};
