/*
 * Turns an identification buffer into a report, writes its texts to the form's labels 1 to 11, and
 * carries the chip and voltage found over to the lists and the program state. The report is made
 * first, from the voltage as it stood before this call changes it.
 */
#include "app/FillIdReport.h"

#include "app/TIdForm.h"
#include "ops/IdReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

void FillIdReport(TIdForm& form, const ChipControls& controls, ProgramState& state,
                  const IdBuffer& id) {
    const IdReport report = MakeIdReport(id, controls.cbAuto->isChecked(), state.ProgVoltage);

    form.label(1)->setText(QString::fromStdString(report.heading));
    for (int i = 0; i < 6; ++i)
        form.label(2 + i)->setText(QString::fromStdString(report.lines[static_cast<size_t>(i)]));
    form.label(8)->setText(QString::fromStdString(report.adapter));
    for (int number = 9; number <= 11; ++number)
        form.label(number)->setVisible(report.valuesVisible);
    if (report.valuesVisible) {
        form.label(9)->setText(QString::fromStdString(report.maker));
        form.label(10)->setText(QString::fromStdString(report.controller));
        form.label(11)->setText(QString::fromStdString(report.voltage));
    }

    // Both lists stay silent until the function returns, so setCurrentIndex starts no slot while
    // the state is half updated.
    const QSignalBlocker chipQuiet(controls.cbChipName);
    const QSignalBlocker uppQuiet(controls.cbUPP);
    if (report.selectRow)
        controls.cbChipName->setCurrentIndex(*report.selectRow);
    if (report.voltageChoice) {
        const VoltageChoice& choice = *report.voltageChoice;
        state.ProgVoltage = choice.voltage;
        controls.cbUPP->setCurrentIndex(choice.uppIndex);
        if (choice.uppEnabled == UppEnabled::Enable)
            controls.cbUPP->setEnabled(true);
        else if (choice.uppEnabled == UppEnabled::Disable)
            controls.cbUPP->setEnabled(false);
    }
    // Read back even when the report selects no row; -1, no selection, leaves CurrentChip as it
    // was.
    if (controls.cbChipName->currentIndex() >= 0)
        state.CurrentChip = controls.cbChipName->currentIndex();
}
