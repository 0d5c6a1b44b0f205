#pragma once

#include "chip/ChipTable.h"
#include "chip/ProgramState.h"

// The chip selection rules, as the state follows them: the main window calls them from its
// lists, the command line and the tests directly.

// Choosing chip `row`: it becomes CurrentChip, and a chip always programmed at 12 V sets
// ProgVoltage to 12.
void ChooseChip(ProgramState& state, int row);

// An identification read `id`: the chip and voltage it names are selected as the report
// says, then chosen as above. Returns the row now selected: the one named, or `selectedRow`
// when the bytes name none.
int ApplyIdentification(ProgramState& state, int selectedRow, bool autoMode, const IdBuffer& id);
