#pragma once

#include "chip/ChipTable.h"
#include "chip/ProgramState.h"

class QCheckBox;
class QComboBox;
class TIdForm;

// The main window's controls an identification reads and selects.
struct ChipControls {
    QComboBox* cbChipName;
    QComboBox* cbUPP;
    QCheckBox* cbAuto;
};

// Fills the report from the identification buffer and selects the chip and voltage it found,
// in the lists and in CurrentChip and ProgVoltage. Selecting from here runs no change handler;
// the caller runs the chip-selection handler afterwards. Showing the report is the caller's.
void FillIdReport(TIdForm& form, const ChipControls& controls, ProgramState& state,
                  const IdBuffer& id);
