/*
 * Keeps the selected chip and programming voltage in step, whether the user picks a row or a
 * signature read does.
 */
#include "ops/ChipSelection.h"

#include "chip/VoltageRules.h"
#include "ops/IdReport.h"

void ChooseChip(ProgramState& state, int row) {
    if (row < 0 || row >= ChipCount)
        return;
    state.CurrentChip = row;
    if (const std::optional<VoltageChoice> forced = VoltageAfterChipChoice(row))
        state.ProgVoltage = forced->voltage;
}

int ApplyIdentification(ProgramState& state, int selectedRow, bool autoMode, const IdBuffer& id) {
    const IdReport report = MakeIdReport(id, autoMode, state.ProgVoltage);
    const int row = report.selectRow.value_or(selectedRow);
    if (report.voltageChoice)
        state.ProgVoltage = report.voltageChoice->voltage;
    // Comes after the report's voltage is stored, so a voltage the chip forces wins.
    ChooseChip(state, row);
    return row;
}
